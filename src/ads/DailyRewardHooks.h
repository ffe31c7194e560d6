#pragma once
// The game's side of the daily-rewards kit: the contents of each day of the
// 14-day cycle (Updated_Coins, the kit's claim hook) and the small gift of d
// coins when day d >= 2 becomes claimable (ClaimableDay, the kit's
// claimable-day hook).
//
//   day  1..6   200, 300, 400, 500, 600, 750 coins
//   day  7      robot 2
//   day  8..13  900, 1100, 1300, 1500, 1750, 2000 coins
//   day 14      every classic level and every robot
//
// The unlocks are saved here first, and only then are the menu panels
// present refreshed: a reward claimed in a scene without the robot or level
// panel is never lost. The gift is paid once per claimable window, however
// often the kit checks.
#include "platform/core/Behaviour.h"

namespace game {

class DailyRewardHooks : public platform::Behaviour {
public:
    static constexpr int kDays = 14;
    static constexpr int kRobotDay = 7;
    static constexpr int kEverythingDay = 14;

    // The coins of `day`, 0 for the unlock days and any other number.
    static int CoinsOf(int day);

    void Updated_Coins(int day);
    void ClaimableDay(int day);
};

}  // namespace game
