#include "ads/IconAdSlot.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace game {

void IconAdSlot::OnEnable() {
    engine().System<platform::AdsSdk>().ShowIconAd(gameObject(), animationType, isAnimationInfinite,
                                                   static_cast<int>(placement));
}

void IconAdSlot::OnDisable() {
    // Without the SDK no icon was ever placed here.
    if (auto* sdk = engine().FindSystem<platform::AdsSdk>()) sdk->DestroyIconAd(gameObject());
}

MECHA_COMPONENT(IconAdSlot) {
    t.Field("placement", &IconAdSlot::placement);
    t.Field("animationType", &IconAdSlot::animationType);
    t.Field("isAnimationInfinite", &IconAdSlot::isAnimationInfinite);
}

}  // namespace game
