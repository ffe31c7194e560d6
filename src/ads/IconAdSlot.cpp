/*
 * Places the icon at once if the SDK is up, or subscribes to its initialised event and places it
 * then. waiting_ is non-zero while that subscription is held, which prevents a second one.
 */
#include "ads/IconAdSlot.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace game {

void IconAdSlot::OnEnable() {
    auto& sdk = engine().System<platform::AdsSdk>();
    if (sdk.isInitialized()) {
        Show();
        return;
    }
    // The callback holds a bare this, so OnDisable and OnDestroy must both drop the subscription
    // before the slot goes away.
    if (!waiting_)
        waiting_ = sdk.initializedEvent.Subscribe([this] {
            // Unsubscribes first, so the slot is filled at most once per wait.
            StopWaiting();
            if (isActiveAndEnabled()) Show();
        });
}

void IconAdSlot::Show() {
    engine().System<platform::AdsSdk>().ShowIconAd(gameObject(), animationType, isAnimationInfinite,
                                                   static_cast<int>(placement));
}

void IconAdSlot::StopWaiting() {
    if (!waiting_) return;
    if (auto* sdk = engine().FindSystem<platform::AdsSdk>()) sdk->initializedEvent.Unsubscribe(waiting_);
    waiting_ = 0;
}

void IconAdSlot::OnDisable() {
    StopWaiting();
    // Without the SDK no icon was ever placed here.
    if (auto* sdk = engine().FindSystem<platform::AdsSdk>()) sdk->DestroyIconAd(gameObject());
}

void IconAdSlot::OnDestroy() { StopWaiting(); }

MECHA_COMPONENT(IconAdSlot) {
    t.Field("placement", &IconAdSlot::placement);
    t.Field("animationType", &IconAdSlot::animationType);
    t.Field("isAnimationInfinite", &IconAdSlot::isAnimationInfinite);
}

}  // namespace game
