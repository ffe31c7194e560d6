#pragma once
// Shows an icon ad inside its own object while the object is active; the
// icon is destroyed again when the object is deactivated.
//
// A slot switched on before the ad SDK is up (the main menu's icons open with
// the menu, the SDK starts with the ad manager's first frame) waits for the
// SDK and fills itself then, if it is still on; otherwise the icons would stay
// empty until the menu opened a second time.
#include "ads/AdPlacement.h"
#include "platform/core/Behaviour.h"
#include "platform/kits/ads/AdsSdk.h"

namespace game {

class IconAdSlot : public platform::Behaviour {
public:
    AdPlacement placement = AdPlacement::Default;
    platform::IconAnimationType animationType = platform::IconAnimationType::None;
    bool isAnimationInfinite = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // True while the slot waits for the SDK to come up.
    bool waitingForSdk() const { return waiting_ != 0; }

private:
    void Show();
    void StopWaiting();
    platform::ListenerToken waiting_ = 0;
};

}  // namespace game
