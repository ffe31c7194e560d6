/*
 * Connects the claim cycle to a window and to the game's reward hooks. Opening, claiming, resuming
 * and the passing of time lead to RunCheck, which stores a fresh status, announces a day that
 * continues the cycle and redraws an open window. Between checks, Update only redraws the
 * countdown from the stored status. The window is made lazily by panel(), so a component whose
 * window is not needed does not build one.
 */
#include "platform/kits/rewards/DailyRewards.h"

#include <algorithm>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/kits/Settings.h"
#include "platform/ui/Button.h"

namespace platform {

// clock_ is declared before cycle_ and so is initialised first; cycle_ keeps a pointer to the
// clock it is given here.
DailyRewards::DailyRewards() : clock_(std::make_shared<SystemRewardClock>()), cycle_(*clock_) {}

// A null clock selects the system clock. The cycle must be repointed straight after the swap,
// since the previous clock may be destroyed with its last owner. The stored status stays as it was
// until the next check.
void DailyRewards::SetClock(std::shared_ptr<RewardClock> clock) {
    clock_ = clock ? std::move(clock) : std::make_shared<SystemRewardClock>();
    cycle_.SetClock(*clock_);
}

// Returns the bound window while its root exists and makes a new one if the root has been
// destroyed. Bind writes to panel_ only on success, so a failed choice leaves nothing half bound
// for the next.
DailyRewardsPanel& DailyRewards::panel() {
    if (panelBuilt_ && panel_.root) return panel_;
    panelBuilt_ = true;
    std::string name = panelTemplate.empty() ? Settings::GetString(kPanelTemplateSetting) : panelTemplate;
    bool bound = false;
    if (GameObject* own = panelObject.get()) {
        std::string error;
        bound = DailyRewardsPanel::Bind(*own, panel_, error);
        if (!bound)
            engine().log().Error("daily rewards: window " + own->Path() + ": " + error + "; using " +
                                 (name.empty() ? "the built-in window" : "the window template '" + name + "'"));
    }
    if (!bound && !name.empty()) {
        try {
            auto& original = engine().System<Assets>().Get<GameObject>("prefab", name);
            GameObject* copy = engine().Instantiate(original, &gameObject()->transform(), false);
            copy->SetActive(false);
            std::string error;
            bound = DailyRewardsPanel::Bind(*copy, panel_, error);
            if (!bound) {
                engine().log().Error("daily rewards: window template '" + name + "': " + error +
                                     "; using the built-in window");
                // The rejected copy is removed at once, so it does not stay as a child beside the
                // built-in window.
                engine().DestroyImmediate(copy);
            }
        } catch (const std::exception& e) {
            engine().log().Error("daily rewards: window template '" + name + "': " + e.what() +
                                 "; using the built-in window");
        }
    }
    if (!bound) panel_ = DailyRewardsPanel::Build(*gameObject(), sortingOrder);
    // Day cells and the claim button share one action that carries no day number. Show enables
    // only the claimable cell, so the cell pressed and the day claimed match.
    for (auto& cell : panel_.days)
        if (Button* b = cell.button.get()) b->onClick.AddListener([this] { Claim(); });
    if (Button* b = panel_.claimButton.get()) b->onClick.AddListener([this] { Claim(); });
    if (Button* b = panel_.closeButton.get()) b->onClick.AddListener([this] { ClosePanel(); });
    return panel_;
}

bool DailyRewards::isPanelOpen() const {
    GameObject* root = panel_.root.get();
    return root && root->activeSelf();
}

void DailyRewards::OpenPanel() {
    // The root is activated before the check because RunCheck redraws only an open window.
    panel().root->SetActive(true);
    RunCheck();
}

void DailyRewards::ClosePanel() {
    message_.clear();
    // Goes through panel_ rather than panel(), so closing does not build a window that was not
    // there.
    if (GameObject* root = panel_.root.get()) root->SetActive(false);
}

// The cycle has saved the claim before the hooks run, so a hook that calls Claim again straight
// away gets day 0 and is not paid twice. status_ is refreshed only after the hooks, and message_
// is set before that last check so its redraw includes it.
void DailyRewards::Claim() {
    int day = cycle_.Claim();
    if (day == 0) {
        RunCheck();
        return;
    }
    engine().log().Info("daily rewards: day " + std::to_string(day) + " claimed");
    Notify(claimOperation, onClaimed, day, "claim");
    message_ = "Day " + std::to_string(day) + " reward claimed!";
    panel().root->SetActive(true);
    RunCheck();
}

void DailyRewards::Refresh() { RunCheck(); }

void DailyRewards::OnApplicationPause(bool paused) {
    if (!paused) RunCheck();
}

void DailyRewards::Start() {
    RunCheck();
    if (openOnClaimable && status_.claimableDay != 0 && !isPanelOpen()) {
        panel().root->SetActive(true);
        // The status is fresh from the check above, so a redraw is enough; another RunCheck would
        // announce the same claimable day again.
        Redraw();
    }
}

void DailyRewards::Update() {
    if (!isPanelOpen()) return;
    std::int64_t now = clock_->Now();
    // A status checked at 1000 with 60 s until change is checked again from 1060 on. The value -1
    // marks a status that time does not alter.
    if (status_.secondsUntilChange >= 0 && now >= status_.checkedAt + status_.secondsUntilChange) {
        RunCheck();
        return;
    }
    if (now != shownAt_) Redraw();  // the countdown, once a second
}

void DailyRewards::RunCheck() {
    status_ = cycle_.Check();
    // Nothing records that a day was announced, so each check made while it stays claimable raises
    // the hook again. Listeners must accept repeats.
    if (status_.continuesCycle) Notify(claimableOperation, onClaimableDay, status_.claimableDay, "claimable-day");
    if (isPanelOpen()) Redraw();
}

void DailyRewards::Redraw() {
    // The countdown is lowered in a copy: 100 s at the check shows as 70 s after 30 s. Writing it
    // back to status_ would subtract the same time again on the next redraw, as the passed time
    // counts from checkedAt.
    DailyRewardStatus shown = status_;
    shownAt_ = clock_->Now();
    if (shown.claimableDay == 0) {
        std::int64_t passed = shownAt_ - status_.checkedAt;
        shown.secondsUntilClaimable = std::max<std::int64_t>(0, shown.secondsUntilClaimable - passed);
    }
    panel_.Show(shown, message_);
}

// Reaches the scene target first, then the code listener; either may be absent. An empty operation
// skips the target and its warnings. `what` labels the messages and also limits the
// nothing-was-paid warning to claims.
void DailyRewards::Notify(const std::string& operation, const std::function<void(int)>& listener, int day,
                          const char* what) {
    if (!operation.empty()) {
        if (GameObject* target = rewardTarget.get()) {
            int received = 0;
            engine().Guard(this, operation.c_str(), [&] { received = target->SendMessage(operation, Value{day}); });
            if (received == 0)
                engine().log().Warning("daily rewards: no component of '" + target->Path() + "' has the " + what +
                                       " hook '" + operation + "' (day " + std::to_string(day) + ")");
        } else if (!listener && std::string(what) == "claim") {
            engine().log().Warning("daily rewards: day " + std::to_string(day) +
                                   " claimed with no reward target or listener set; nothing was paid");
        }
    }
    if (listener) engine().Guard(this, what, [&] { listener(day); });
}

}  // namespace platform

using platform::DailyRewards;
// These strings are the names by which the fields and operations are known outside the code, so
// renaming one affects whatever refers to it.
MECHA_COMPONENT(DailyRewards) {
    t.Field("rewardTarget", &DailyRewards::rewardTarget);
    t.Field("claimOperation", &DailyRewards::claimOperation);
    t.Field("claimableOperation", &DailyRewards::claimableOperation);
    t.Field("openOnClaimable", &DailyRewards::openOnClaimable);
    t.Field("sortingOrder", &DailyRewards::sortingOrder);
    t.Field("panelTemplate", &DailyRewards::panelTemplate);
    t.Field("panelObject", &DailyRewards::panelObject);
    t.Op("OpenPanel", &DailyRewards::OpenPanel);
    t.Op("ClosePanel", &DailyRewards::ClosePanel);
    t.Op("Claim", &DailyRewards::Claim);
    t.Op("Refresh", &DailyRewards::Refresh);
    t.Op("OnApplicationPause", &DailyRewards::OnApplicationPause);
}
