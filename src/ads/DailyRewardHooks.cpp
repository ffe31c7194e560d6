/*
 * Pays out the daily-reward cycle. Updated_Coins first saves what a day grants, then refreshes
 * whichever menu panels exist, since each is reached through an instance pointer that may be null.
 * ClaimableDay pays its small gift on a separate path and uses a saved mark to pay once per
 * window.
 */
#include "ads/DailyRewardHooks.h"

#include <array>

#include "common/SavedKeys.h"
#include "menus/LevelSelection.h"
#include "menus/MenuSteps.h"
#include "menus/MianmenuUimanager.h"
#include "menus/VehicleSelection.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/kits/rewards/DailyRewardCycle.h"
#include "platform/store/Prefs.h"

namespace game {

using platform::Prefs;

namespace {

// Indexed by day, so slot 0 is a filler, and the zeros at 7 and 14 stand for the unlock days.
// CoinsOf(8) gives 900.
constexpr std::array<int, DailyRewardHooks::kDays + 1> kCoins = {0,   200,  300,  400,  500,  600,  750, 0,
                                                                 900, 1100, 1300, 1500, 1750, 2000, 0};

void RefreshCoinLabels() {
    if (VehicleSelection* v = VehicleSelection::instance.get()) v->UpdateCoins();
}

}  // namespace

int DailyRewardHooks::CoinsOf(int day) { return day >= 1 && day <= kDays ? kCoins[static_cast<std::size_t>(day)] : 0; }

// Nothing here records that a day was paid: each call with a coin day adds its coins again, so it
// must be called once per claim.
void DailyRewardHooks::Updated_Coins(int day) {
    Steps steps;
    if (day == kRobotDay) {
        Prefs::SetInt(keys::RobotUnlocked(2), 1);
        steps.Run("VehicleSelection", [] {
            if (VehicleSelection* v = VehicleSelection::instance.get()) v->UnlockDailyRewardRobot_2();
        });
    } else if (day == kEverythingDay) {
        Prefs::SetInt(keys::UnlockedLevels, LevelSelection::kAllLevelsUnlocked);
        // Starts at 1, so no unlock is written for robot 0.
        for (int robot = 1; robot < VehicleSelection::kRobots; ++robot) Prefs::SetInt(keys::RobotUnlocked(robot), 1);
        steps.Run("levels", [] {
            if (MianmenuUimanager* menu = MianmenuUimanager::instance.get())
                if (LevelSelection* levels = menu->levels.get()) levels->UnlockAllLevels();
        });
        steps.Run("VehicleSelection", [] {
            if (VehicleSelection* v = VehicleSelection::instance.get()) v->UnlockAllVehicle();
        });
        // Every write above is already on disk: the store writes through.
    } else if (const int coins = CoinsOf(day); coins > 0) {
        AddGolds(coins);
        steps.Run("Coin", RefreshCoinLabels);
    } else {
        engine().log().Warning("DailyRewardHooks: no reward for day " + std::to_string(day));
    }
    steps.Finish();
}

// Day 3 after a claim saved as T gives the mark 3@T. A second check finds the same mark and stops;
// a new claim changes T, so the next window gets a different mark.
void DailyRewardHooks::ClaimableDay(int day) {
    if (day < 2 || day > kDays) return;
    // The claim the window opened after names the window.
    const std::string window =
        std::to_string(day) + "@" + Prefs::GetString(platform::DailyRewardCycle::kLastClaimTimeKey);
    if (Prefs::GetString(keys::ClaimableGiftPaid) == window) return;
    Prefs::SetString(keys::ClaimableGiftPaid, window);
    AddGolds(day);
    RefreshCoinLabels();
}

MECHA_COMPONENT(DailyRewardHooks) {
    t.Op("Updated_Coins", &DailyRewardHooks::Updated_Coins);
    t.Op("ClaimableDay", &DailyRewardHooks::ClaimableDay);
}

}  // namespace game
