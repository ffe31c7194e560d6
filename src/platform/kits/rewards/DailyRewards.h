#pragma once
// The daily-rewards kit: the 14-day claim cycle of DailyRewardCycle with its
// own window, calling the game's reward hook on each claim.
//
// On a claim of day d (1..14) the claim is saved first, then the game is paid:
// the operation `claimOperation` ("Updated_Coins" by default) is sent with d
// to every component of `rewardTarget` that has it, and the code listener
// onClaimed(d) runs; then the window opens announcing the reward.
//
// The claim check runs when the component starts (the kit's timer starts),
// when the application resumes (OnApplicationPause(false)), after each claim,
// and on each refresh of the window: opening it, Refresh, and the moment a
// day becomes claimable or its window closes while it is open.
//
// The window is, in this order of choice: `panelObject`, a window the scene
// holds already (inactive, so that components on it, a shade over the other
// canvases say, run as it opens and closes); a copy of `panelTemplate` (or of
// the template the setting names); the window built in code. A window whose
// elements are missing is reported and the next choice is taken. A check that
// finds a claimable day continuing the running cycle (days 2..14, the previous
// claim 24 to 48 hours ago) raises onClaimableDay(d) and sends
// `claimableOperation` (when set) with d to `rewardTarget`. Day 1 of a new or
// restarted cycle raises nothing.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/kits/rewards/DailyRewardCycle.h"
#include "platform/kits/rewards/DailyRewardsPanel.h"
#include "platform/kits/rewards/RewardClock.h"

namespace platform {

class DailyRewards : public Behaviour {
public:
    // The setting naming a template for the window (empty: built in code).
    static constexpr const char* kPanelTemplateSetting = "dailyRewards.panelTemplate";

    Ref<GameObject> rewardTarget;                  // receives the claim hook
    std::string claimOperation = "Updated_Coins";  // called with the claimed day
    std::string claimableOperation;                // called with a claimable day; empty: none
    bool openOnClaimable = false;                  // open the window at start when a day is claimable
    int sortingOrder = 100;                        // of the window's canvas
    std::string panelTemplate;                     // overrides the setting above
    Ref<GameObject> panelObject;                   // a window in the scene; before any template

    std::function<void(int day)> onClaimed;
    std::function<void(int day)> onClaimableDay;

    DailyRewards();

    void SetClock(std::shared_ptr<RewardClock> clock);
    RewardClock& clock() const { return *clock_; }

    void OpenPanel();
    void ClosePanel();
    // Claims the claimable day; with none, only refreshes the window.
    void Claim();
    // Runs the claim check and redraws the window.
    void Refresh();
    void OnApplicationPause(bool paused);

    bool isPanelOpen() const;
    // The outcome of the latest claim check.
    const DailyRewardStatus& status() const { return status_; }
    // The window, built (inactive) on first use.
    DailyRewardsPanel& panel();

    void Start() override;
    void Update() override;

private:
    void RunCheck();
    void Redraw();
    void Notify(const std::string& operation, const std::function<void(int)>& listener, int day, const char* what);

    std::shared_ptr<RewardClock> clock_;
    DailyRewardCycle cycle_;
    DailyRewardStatus status_;
    DailyRewardsPanel panel_;
    bool panelBuilt_ = false;
    std::string message_;  // the announcement of the last claim, while the window stays open
    std::int64_t shownAt_ = 0;
};

}  // namespace platform
