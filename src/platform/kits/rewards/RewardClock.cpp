#include "platform/kits/rewards/RewardClock.h"

#include <chrono>

namespace platform {

namespace {
std::function<std::int64_t()>& Pinned() {
    static std::function<std::int64_t()> pinned;
    return pinned;
}
}  // namespace

void SystemRewardClock::Pin(std::function<std::int64_t()> now) { Pinned() = std::move(now); }

std::int64_t SystemRewardClock::Now() const {
    if (const auto& pinned = Pinned()) return pinned();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace platform
