#pragma once
// Shows an icon ad inside its own object while the object is active; the
// icon is destroyed again when the object is deactivated.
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
};

}  // namespace game
