/*
 * Works out where a player stands in the reward cycle from two saved values, the last claimed day
 * and its time, and a clock supplied from outside. Check loads and repairs the saved pair, then
 * turns the time elapsed since the claim into a status. Claim runs the same check and saves a new
 * pair only if that status offers a day. No progress is kept in the object itself, so each call
 * starts from Prefs.
 */
#include "platform/kits/rewards/DailyRewardCycle.h"

#include <charconv>
#include <optional>
#include <string>

#include "platform/kits/KitLog.h"
#include "platform/store/Prefs.h"

namespace platform {

namespace {

// The whole text must be a number: "120" parses, while "", "120s" and a value too large for 64
// bits give nullopt.
std::optional<std::int64_t> ParseSeconds(const std::string& text) {
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

void SaveClaim(int day, std::int64_t time) {
    Prefs::SetInt(DailyRewardCycle::kLastClaimedDayKey, day);
    Prefs::SetString(DailyRewardCycle::kLastClaimTimeKey, std::to_string(time));
}

// Resets only the saved pair, so a caller holding the day in a local must set that to 0 as well,
// as Check does.
void Restart(const std::string& why) {
    KitWarning("daily rewards: " + why + "; the cycle starts again at day 1");
    Prefs::SetInt(DailyRewardCycle::kLastClaimedDayKey, 0);
    Prefs::SetString(DailyRewardCycle::kLastClaimTimeKey, "");
}

}  // namespace

const char* RewardDayStateName(RewardDayState state) {
    switch (state) {
        case RewardDayState::Claimed: return "claimed";
        case RewardDayState::Claimable: return "claimable";
        case RewardDayState::Locked: return "locked";
    }
    return "locked";
}

// With days 1 to 5 claimed and 6 claimable, 7 to 14 are locked. While day 1 is awaited after day
// 14, claimableDay is 0 and all fourteen still show as claimed.
RewardDayState DailyRewardStatus::DayState(int day) const {
    if (day == claimableDay) return RewardDayState::Claimable;
    // Once a restarted cycle's day 1 is up, the old cycle's claims no longer show.
    int shownClaimed = claimableDay == 1 ? 0 : lastClaimedDay;
    return day >= 1 && day <= shownClaimed ? RewardDayState::Claimed : RewardDayState::Locked;
}

DailyRewardStatus DailyRewardCycle::Check() const {
    const std::int64_t now = clock_->Now();
    DailyRewardStatus s;
    s.checkedAt = now;

    int day = Prefs::GetInt(kLastClaimedDayKey, 0);
    std::string timeText = Prefs::GetString(kLastClaimTimeKey, "");
    if (day < 0 || day > kDays) {
        Restart("saved " + std::string(kLastClaimedDayKey) + " = " + std::to_string(day) + " is outside 0.." +
                std::to_string(kDays));
        day = 0;
    }
    std::optional<std::int64_t> last;
    if (day > 0) {
        last = ParseSeconds(timeText);
        if (!last) {
            Restart("saved " + std::string(kLastClaimTimeKey) + " = '" + timeText + "' is not a time in seconds");
            day = 0;
        } else if (*last > now) {
            KitWarning("daily rewards: saved " + std::string(kLastClaimTimeKey) + " is " + std::to_string(*last - now) +
                       " s ahead of the clock; the wait for day " + std::to_string(day % kDays + 1) +
                       " counts from now");
            Prefs::SetString(kLastClaimTimeKey, std::to_string(now));
            last = now;
        }
    }

    if (day == 0) {  // a fresh cycle: day 1 at once
        s.claimableDay = s.nextDay = 1;
        return s;
    }
    // Not negative for a time ahead of the clock, because that was pulled back to now above. At 30
    // h (108000 s) the next day is claimable and the status changes in 64800 s.
    const std::int64_t elapsed = now - *last;
    s.lastClaimedDay = day;
    if (elapsed >= kMissedAfterSeconds) {  // missed: the cycle restarts
        s.claimableDay = s.nextDay = 1;
        return s;
    }
    s.nextDay = day == kDays ? 1 : day + 1;
    if (elapsed < kClaimDelaySeconds) {
        s.secondsUntilClaimable = kClaimDelaySeconds - elapsed;
        s.secondsUntilChange = s.secondsUntilClaimable;
        return s;
    }
    s.claimableDay = s.nextDay;
    s.continuesCycle = s.claimableDay != 1;
    // Past 48 h day 1 replaces it; after day 14 the claimable day stays day 1.
    s.secondsUntilChange = s.continuesCycle ? kMissedAfterSeconds - elapsed : -1;
    return s;
}

int DailyRewardCycle::Claim() const {
    DailyRewardStatus s = Check();
    if (s.claimableDay == 0) return 0;
    // Saves the time the check used, not a second clock reading, so the decision and the record
    // agree.
    SaveClaim(s.claimableDay, s.checkedAt);
    return s.claimableDay;
}

}  // namespace platform
