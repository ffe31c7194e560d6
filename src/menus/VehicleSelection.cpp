/*
 * Lets the player browse robots, buy them with coins or receive them as rewards. vIndex is the
 * robot on display and nearly everything works from it: prices, unlock flags, power panels and
 * labels. Methods that change vIndex hide the models, and FixedUpdate then shows the one it points
 * at, so switching robots needs no direct swap. What lasts is in Prefs: one unlock flag for each
 * paid robot, and "VehicleIndex" for the chosen one. Steps that depend on vIndex must come after
 * it is set.
 */
#include "menus/VehicleSelection.h"

#include "common/SavedKeys.h"
#include "common/ComponentOf.h"
#include "platform/core/Registry.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"

namespace game {

using platform::Prefs;

namespace {
constexpr float kFirstHideDelay = 1.0f;
}

// Robot 0 is free and needs no flag. Any other index is checked against the range before a key is
// built from it, so -1 or kRobots counts as locked; a flag counts only when it is exactly 1.
bool VehicleSelection::IsUnlocked(int robot) {
    if (robot == 0) return true;
    return robot > 0 && robot < kRobots && Prefs::GetInt(keys::RobotUnlocked(robot)) == 1;
}

void VehicleSelection::Awake() { instance = this; }

void VehicleSelection::Start() {
    Steps steps;
    steps.Shown("NextBtn", NextBtn, true);
    steps.Run("Coin", [&] { UpdateCoins(); });
    // Each start goes back to robot 0, on screen and in the saved choice. It has to come before
    // RobotPowers, which shows the panel at vIndex.
    vIndex = 0;
    Prefs::SetInt(keys::VehicleIndex, 0);
    steps.Run("robotPowers", [&] { RobotPowers(); });
    // Invoke finds the method by its name, so this string must match the "Waitt" op registered at
    // the end. The models are hidden once after the delay, and FixedUpdate brings the selected one
    // back.
    Invoke("Waitt", kFirstHideDelay);
    steps.Finish();
}

void VehicleSelection::Waitt() { HideVehicles(); }

void VehicleSelection::HideVehicles() { SetAllShown(vehicles, "vehicles", false); }

// Hides all the panels before showing one, so the panel of the previous robot does not stay up.
void VehicleSelection::RobotPowers() {
    Steps()
        .Shown("robotPowers", robotPowers, false)
        .Run("robotPowers", [&] { SetShown(Listed(robotPowers, vIndex, "robotPowers"), true); })
        .Finish();
}

// Reasserts the display on every physics step, so a change to these objects elsewhere lasts only
// until the next one. It shows the selected model but hides no others; that is left to
// HideVehicles.
void VehicleSelection::FixedUpdate() {
    faults_.Run(*this, "FixedUpdate", [&] {
        Steps steps;
        steps.Run("vehicles", [&] { SetShown(Listed(vehicles, vIndex, "vehicles"), true); });
        // While the free robot is on display the lock images, unlock buttons and both dialogues
        // are kept closed.
        if (vIndex == 0) steps.Run("UnLockVehicles", [&] { UnLockVehicles(); });
        steps.Shown("UnlockLable", UnlockLable, false);
        // The labels start at robot 1, as robot 0 is never locked; robot 2 uses label 1.
        if (!IsUnlocked(vIndex))
            steps.Run("UnlockLable", [&] { SetShown(Listed(UnlockLable, vIndex - 1, "UnlockLable"), true); });
        steps.Finish();
    });
}

// Clears the lock display only. The saved flag is written by UnlockedVehicles.
void VehicleSelection::UnLockVehicles() {
    Steps()
        .Shown("vlockImages", vlockImages, false)
        .Shown("unlockBtns", unlockBtns, false)
        .Shown("NoUnlockLevelDialogue", NoUnlockLevelDialogue, false)
        .Shown("unlockDialogue", unlockDialogue, false)
        .Finish();
}

void VehicleSelection::UpdateCoins() {
    totalGOld = TotalGolds();
    const std::string label = CoinLabel(totalGOld);
    ForEachListed(Coin, "Coin", [&](const platform::Ref<platform::Text>& text) { text->text = label; });
}

void VehicleSelection::UnlockedVehicles() {
    if (vIndex >= 0 && vIndex < kRobots) Prefs::SetInt(keys::RobotUnlocked(vIndex), 1);
}

// The range check keeps robot 0 and bad indexes away from the price table. Balance and lock are
// for the caller to check; "yes" in ButtonClick makes its own charge after Buyable.
void VehicleSelection::DecreaseCoin() {
    if (vIndex < 1 || vIndex >= kRobots) return;
    AddGolds(-kPrices[vIndex]);
    UpdateCoins();
}

// Opens a dialogue without charging. A balance equal to the price is enough. For robot 0 or an
// index out of range totalGOld is still refreshed, but no dialogue changes.
void VehicleSelection::UnlockLevelCheck() {
    totalGOld = TotalGolds();
    if (vIndex < 1 || vIndex >= kRobots) return;
    const bool enough = totalGOld >= kPrices[vIndex];
    Steps()
        .Shown("NoUnlockLevelDialogue", NoUnlockLevelDialogue, !enough)
        .Shown("unlockDialogue", unlockDialogue, enough)
        .Finish();
}

// The range tests come first because && stops at the first false, so kPrices is not read with a
// bad index. Needing the robot to be locked is what stops a second "yes" from charging again.
bool VehicleSelection::Buyable() const {
    return vIndex >= 1 && vIndex < kRobots && !IsUnlocked(vIndex) && TotalGolds() >= kPrices[vIndex];
}

// NextBtn is the opposite of the lock images and buttons, so it is hidden while a locked robot is
// on display.
void VehicleSelection::LockDisplay(Steps& steps) {
    const bool locked = !IsUnlocked(vIndex);
    steps.Shown("vlockImages", vlockImages, locked)
        .Shown("unlockBtns", unlockBtns, locked)
        .Shown("NextBtn", NextBtn, !locked);
}

// The second addition and remainder are there because % keeps the sign in C++: left from 0 gives
// -1 % 4 = -1, then 3 % 4 = 3. Right from 3 gives 4 % 4 = 0, and adding 4 still ends at 0.
void VehicleSelection::Browse(int step) {
    Steps steps;
    steps.Run("vehicles", [&] { HideVehicles(); });
    steps.Run("ClickSound", [&] { PlayClick(*this, ClickSound); });
    // Wraps round the four robots, from wherever the scene left vIndex.
    vIndex = ((vIndex + step) % kRobots + kRobots) % kRobots;
    steps.Run("robotPowers", [&] { RobotPowers(); });
    LockDisplay(steps);
    // Passing a locked robot leaves the saved choice at the last unlocked one seen.
    if (IsUnlocked(vIndex)) Prefs::SetInt(keys::VehicleIndex, vIndex);
    steps.Finish();
}

void VehicleSelection::ButtonClick(std::string btnName) {
    if (btnName == "left") {
        Browse(-1);
    } else if (btnName == "right") {
        Browse(+1);
    } else if (btnName == "unlock") {
        Steps steps;
        steps.Run("ClickSound", [&] { PlayClick(*this, ClickSound); });
        steps.Run("UnlockLevelCheck", [&] { UnlockLevelCheck(); });
        steps.Finish();
    } else if (btnName == "yes") {
        Steps steps;
        steps.Run("ClickSound", [&] { PlayClick(*this, ClickSound); });
        // Checked before anything is written, since the flag and the charge below would both
        // change the answer.
        if (!Buyable()) {
            steps.Shown("NoUnlockLevelDialogue", NoUnlockLevelDialogue, true)
                .Shown("unlockDialogue", unlockDialogue, false)
                .Finish();
            return;
        }
        steps.Shown("UnlockLable", UnlockLable, false);
        steps.Run("UnLockVehicles", [&] { UnLockVehicles(); });
        // Flag and charge both use vIndex, so it must not change between them. UpdateCoins runs
        // after the charge because it reads the total again for the labels.
        UnlockedVehicles();
        AddGolds(-kPrices[vIndex]);
        // The robot just bought is the player's choice.
        Prefs::SetInt(keys::VehicleIndex, vIndex);
        steps.Run("Coin", [&] { UpdateCoins(); });
        steps.Shown("NextBtn", NextBtn, true).Shown("unlockDialogue", unlockDialogue, false).Finish();
    } else if (btnName == "no") {
        Steps steps;
        steps.Run("ClickSound", [&] { PlayClick(*this, ClickSound); });
        steps.Shown("NoUnlockLevelDialogue", NoUnlockLevelDialogue, false).Shown("unlockDialogue", unlockDialogue, false);
        steps.Finish();
    }
}

// Gives a robot without taking coins. vIndex is set first because UnlockedVehicles writes the flag
// of the robot it points at, which also puts that robot on display.
void VehicleSelection::GrantRobot(Steps& steps, int robot) {
    vIndex = robot;
    steps.Run("UnLockVehicles", [&] { UnLockVehicles(); });
    UnlockedVehicles();
    steps.Shown("NextBtn", NextBtn, true).Shown("unlockDialogue", unlockDialogue, false);
}

void VehicleSelection::UnlockDailyRewardRobot() {
    Steps steps;
    GrantRobot(steps, 1);
    // Clears the model shown before the reward; the next FixedUpdate shows robot 1.
    steps.Run("vehicles", [&] { HideVehicles(); });
    steps.Finish();
}

void VehicleSelection::UnlockDailyRewardRobot_2() {
    Steps steps;
    GrantRobot(steps, 2);
    steps.Run("vehicles", [&] { HideVehicles(); });
    steps.Finish();
}

void VehicleSelection::UnlockAllVehicle() {
    Steps steps;
    steps.Run("ClickSound", [&] { PlayClick(*this, ClickSound); });
    steps.Shown("UnlockLable", UnlockLable, false);
    // Robot 0 is skipped, as it is always open. Each pass moves vIndex, so the last robot ends up
    // on display.
    for (int robot = 1; robot < kRobots; ++robot) GrantRobot(steps, robot);
    vIndex = kRobots - 1;
    steps.Run("vehicles", [&] { HideVehicles(); });
    steps.Finish();
}

MECHA_COMPONENT(VehicleSelection) {
    t.Field("left", &VehicleSelection::left);
    t.Field("right", &VehicleSelection::right);
    t.Field("vehicles", &VehicleSelection::vehicles);
    t.Field("robotPowers", &VehicleSelection::robotPowers);
    t.Field("vlockImages", &VehicleSelection::vlockImages);
    t.Field("unlockBtns", &VehicleSelection::unlockBtns);
    t.Field("NextBtn", &VehicleSelection::NextBtn);
    t.Field("UnlockLable", &VehicleSelection::UnlockLable);
    t.Field("unlockDialogue", &VehicleSelection::unlockDialogue);
    t.Field("NoUnlockLevelDialogue", &VehicleSelection::NoUnlockLevelDialogue);
    t.Field("Coin", &VehicleSelection::Coin);
    t.Field("vIndex", &VehicleSelection::vIndex);
    t.Field("totalGOld", &VehicleSelection::totalGOld);
    t.Field("ClickSound", &VehicleSelection::ClickSound);

    t.Op("Waitt", &VehicleSelection::Waitt);
    t.Op("HideVehicles", &VehicleSelection::HideVehicles);
    t.Op("RobotPowers", &VehicleSelection::RobotPowers);
    t.Op("UnLockVehicles", &VehicleSelection::UnLockVehicles);
    t.Op("UpdateCoins", &VehicleSelection::UpdateCoins);
    t.Op("UnlockedVehicles", &VehicleSelection::UnlockedVehicles);
    t.Op("DecreaseCoin", &VehicleSelection::DecreaseCoin);
    t.Op("UnlockLevelCheck", &VehicleSelection::UnlockLevelCheck);
    t.Op("ButtonClick", &VehicleSelection::ButtonClick);
    t.Op("UnlockDailyRewardRobot", &VehicleSelection::UnlockDailyRewardRobot);
    t.Op("UnlockDailyRewardRobot_2", &VehicleSelection::UnlockDailyRewardRobot_2);
    t.Op("UnlockAllVehicle", &VehicleSelection::UnlockAllVehicle);
}

}  // namespace game
