#pragma once
// Shows a native ad inside its own object while the object is active; the ad
// is hidden again when the object is deactivated.
#include "ads/AdPlacement.h"
#include "platform/core/Behaviour.h"

namespace game {

class NativeAdSlot : public platform::Behaviour {
public:
    AdPlacement placement = AdPlacement::Default;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
