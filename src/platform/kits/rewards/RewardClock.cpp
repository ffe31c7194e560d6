/*
 * Supplies the time from a pinned function when one is set, else from the system clock plus an
 * offset; both settings are shared process-wide.
 */
#include "platform/kits/rewards/RewardClock.h"

#include <chrono>

namespace platform {

namespace {
std::function<std::int64_t()>& Pinned() {
    static std::function<std::int64_t()> pinned;
    return pinned;
}
std::int64_t g_offset = 0;
}  // namespace

void SystemRewardClock::Pin(std::function<std::int64_t()> now) { Pinned() = std::move(now); }

void SystemRewardClock::SetOffset(std::int64_t seconds) { g_offset = seconds; }
std::int64_t SystemRewardClock::offset() { return g_offset; }

std::int64_t SystemRewardClock::Now() const {
    // A pinned time is returned as it is, without the offset.
    if (const auto& pinned = Pinned()) return pinned();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count() + g_offset;
}

}  // namespace platform
