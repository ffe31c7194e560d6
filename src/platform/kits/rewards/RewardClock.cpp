#include "platform/kits/rewards/RewardClock.h"

#include <chrono>

namespace platform {

std::int64_t SystemRewardClock::Now() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace platform
