/*
 * Pays for completed rewarded videos and runs the panel that announces it. Start subscribes to the
 * ads system's completion event and keeps the token that OnDestroy needs to unsubscribe. Between
 * the two, a completion leads to onRewardedVideoCompleted, which adds the coins before it touches
 * any view. The button's state is read from the ads system on each enable or explicit check.
 */
#include "ads/Rewardevideomultiply.h"

#include "menus/VehicleSelection.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/kits/ads/AdsSdk.h"
#include "platform/ui/Button.h"

namespace game {

using platform::AdsSdk;

namespace {

// Child `index` of a panel, bounded.
ObjectRef PartOf(const ObjectRef& panel, int index) {
    platform::Transform& t = panel.Checked().transform();
    // With one child, index 1 is refused here (1 >= 1), with an error that names the panel.
    if (index >= t.childCount())
        throw platform::MissingReference(panel->Path() + " has no child " + std::to_string(index));
    return t.GetChild(index)->gameObject();
}

}  // namespace

void Rewardevideomultiply::Start() {
    // The listener holds a Ref instead of a bare this, and does nothing once get() gives null.
    const platform::Ref<Rewardevideomultiply> self(this);
    completedToken_ = engine().System<AdsSdk>().rewardedVideoCompleted.Subscribe([self](int) {
        if (Rewardevideomultiply* r = self.get())
            r->engine().Guard(r, "onRewardedVideoCompleted", [r] { r->onRewardedVideoCompleted(); });
    });
}

void Rewardevideomultiply::OnDestroy() {
    // Zero means Start never subscribed. The token is zeroed again below, so a second call ends
    // here.
    if (completedToken_ == 0) return;
    if (auto* sdk = engine().FindSystem<AdsSdk>()) sdk->rewardedVideoCompleted.Unsubscribe(completedToken_);
    completedToken_ = 0;
}

void Rewardevideomultiply::OnEnable() { CheckRewardedVideo(); }

void Rewardevideomultiply::CheckRewardedVideo() {
    // Readiness is sampled at this moment; a later change shows only after another check.
    doublerewardbtn->interactable = engine().System<AdsSdk>().IsRewardedVideoReady(kPlacement);
}

void Rewardevideomultiply::ShowRewardVideo() { engine().System<AdsSdk>().ShowRewardedVideo(kPlacement); }

void Rewardevideomultiply::onRewardedVideoCompleted() {
    AddGolds(kRewardCoins);
    Steps steps;
    steps.Run("Coin", [] {
        if (VehicleSelection* v = VehicleSelection::instance.get()) v->UpdateCoins();
    });
    steps.Shown("rewardedwatchpanel", rewardedwatchpanel, true).Finish();
}

void Rewardevideomultiply::ShowRewardPanel() {
    Steps()
        .Shown("rewardedwatchpanel", rewardedwatchpanel, true)
        .Run("rewardedwatchpanel", [&] { SetShown(PartOf(rewardedwatchpanel, 1), true); })
        .Finish();
}

// Hides both parts by their own flags as well as the panel, which is why ShowRewardPanel has to
// turn part 1 back on after a close.
void Rewardevideomultiply::closePanel() {
    Steps()
        .Run("rewardedwatchpanel", [&] { SetShown(PartOf(rewardedwatchpanel, 0), false); })
        .Run("rewardedwatchpanel", [&] { SetShown(PartOf(rewardedwatchpanel, 1), false); })
        .Shown("rewardedwatchpanel", rewardedwatchpanel, false)
        .Finish();
}

MECHA_COMPONENT(Rewardevideomultiply) {
    t.Field("rewardedwatchpanel", &Rewardevideomultiply::rewardedwatchpanel);
    t.Field("doublerewardbtn", &Rewardevideomultiply::doublerewardbtn);
    t.Op("CheckRewardedVideo", &Rewardevideomultiply::CheckRewardedVideo);
    t.Op("ShowRewardVideo", &Rewardevideomultiply::ShowRewardVideo);
    t.Op("onRewardedVideoCompleted", &Rewardevideomultiply::onRewardedVideoCompleted);
    t.Op("ShowRewardPanel", &Rewardevideomultiply::ShowRewardPanel);
    t.Op("closePanel", &Rewardevideomultiply::closePanel);
}

}  // namespace game
