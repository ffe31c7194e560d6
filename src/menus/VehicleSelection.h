#pragma once
// The robot selection panel: browse the four robots with left and right,
// see each one's model and powers card, and choose one. Robot 0 is always
// open; robots 1, 2 and 3 cost 10000, 20000 and 30000 coins (or come as
// rewards) and stay open once bought ("v1" .. "v3" = 1).
//
// The robot chosen is saved as "VehicleIndex" for the gameplay scene. Only an
// unlocked robot is ever saved: browsing past a locked one leaves the last
// unlocked choice in place, and buying a robot makes it the choice.
//
// All the panel's buttons go through ButtonClick with the button's name:
// "left", "right", "unlock", "yes", "no". "yes" buys only when the robot on
// show is locked and the coins cover its price; otherwise it shows the
// not-enough notice, so a second tap or a stale dialogue never charges twice.
//
// The model on show is refreshed in two steps: a browse hides every model,
// and the next physics step shows the one of vIndex.
#include <array>
#include <string>
#include <vector>

#include "menus/MenuSteps.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace platform {
class Text;
}

namespace game {

class VehicleSelection : public platform::Behaviour {
public:
    static constexpr int kRobots = 4;
    // The price of each robot; robot 0 is free.
    static constexpr std::array<int, kRobots> kPrices = {0, 10000, 20000, 30000};

    // Last created wins.
    static inline platform::Ref<VehicleSelection> instance;

    ObjectRef left, right;
    ObjectList vehicles;     // the preview model of each robot
    ObjectList robotPowers;  // the powers card of each robot
    ObjectRef vlockImages;
    ObjectRef unlockBtns;
    ObjectRef NextBtn;
    ObjectList UnlockLable;  // price labels of robots 1, 2, 3
    ObjectRef unlockDialogue;
    ObjectRef NoUnlockLevelDialogue;
    std::vector<platform::Ref<platform::Text>> Coin;
    int vIndex = 0;
    int totalGOld = 0;
    platform::Ref<platform::AudioClip> ClickSound;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void Waitt();
    void HideVehicles();
    void RobotPowers();
    void UnLockVehicles();
    void UpdateCoins();
    void UnlockedVehicles();
    void DecreaseCoin();
    void UnlockLevelCheck();
    void ButtonClick(std::string btnName);
    void UnlockDailyRewardRobot();
    void UnlockDailyRewardRobot_2();
    void UnlockAllVehicle();

    // Robot 0 always; robot n when "v<n>" holds 1.
    static bool IsUnlocked(int robot);

private:
    void Browse(int step);
    void LockDisplay(Steps& steps);
    void GrantRobot(Steps& steps, int robot);
    bool Buyable() const;
    FaultOnce faults_;
};

}  // namespace game
