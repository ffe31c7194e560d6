#pragma once
// The rules of the daily rewards: a cycle of 14 days, one claim per day.
//
//   - With no claim yet, day 1 can be claimed at once.
//   - After claiming day d, day d + 1 becomes claimable 24 h later and stays
//     claimable until 48 h after that claim.
//   - A claim missed for 48 h restarts the cycle: day 1 is claimable at once.
//   - After day 14 the cycle starts again: day 1 comes 24 h later as above.
//
// The claim state lives in the saved-progress store (Prefs) under keys of the
// kit's own, which no game key starts with:
//   "DailyRewards.LastClaimedDay"  int, 1..14 (0 or absent: no claim yet)
//   "DailyRewards.LastClaimTime"   string, UTC seconds in decimal (a string
//                                  because the store's ints are 32-bit)
//
// Saved state that cannot be right is repaired when it is read, with one
// warning each: a day outside 0..14 or a day without a readable time restarts
// the cycle; a claim time ahead of the clock (the device clock went back, or
// the value was edited) counts from now, so the next day waits a full 24 h
// and no reward comes early.
#include <cstdint>

#include "platform/kits/rewards/RewardClock.h"

namespace platform {

enum class RewardDayState { Claimed, Claimable, Locked };

const char* RewardDayStateName(RewardDayState state);

struct DailyRewardStatus {
    std::int64_t checkedAt = 0;        // clock time of the check
    int lastClaimedDay = 0;            // of the running cycle; 0 when it starts afresh
    int claimableDay = 0;              // 1..14, 0 when nothing can be claimed now
    int nextDay = 1;                   // the day the next claim gives
    std::int64_t secondsUntilClaimable = 0;  // 0 when claimableDay is set
    // Seconds until the passing of time alone changes this status (a day
    // becomes claimable, or its window closes); -1 when it never does.
    std::int64_t secondsUntilChange = -1;
    // The claimable day continues a running cycle: the previous claim was at
    // least 24 and less than 48 hours ago (so the day is 2..14).
    bool continuesCycle = false;

    RewardDayState DayState(int day) const;
};

class DailyRewardCycle {
public:
    static constexpr int kDays = 14;
    static constexpr std::int64_t kClaimDelaySeconds = 24 * 3600;
    static constexpr std::int64_t kMissedAfterSeconds = 48 * 3600;
    static constexpr const char* kLastClaimedDayKey = "DailyRewards.LastClaimedDay";
    static constexpr const char* kLastClaimTimeKey = "DailyRewards.LastClaimTime";

    explicit DailyRewardCycle(const RewardClock& clock) : clock_(&clock) {}
    void SetClock(const RewardClock& clock) { clock_ = &clock; }

    // Reads (and if need be repairs) the saved state and says where the cycle stands.
    DailyRewardStatus Check() const;
    // Claims the claimable day and saves the claim. Returns the day, or 0
    // (saving nothing) when no day can be claimed now.
    int Claim() const;

private:
    const RewardClock* clock_;
};

}  // namespace platform
