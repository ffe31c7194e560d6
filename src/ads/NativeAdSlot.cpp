/*
 * Asks the SDK to show a native ad in this object on enable and to hide it on disable, where
 * FindSystem avoids starting an SDK just for that.
 */
#include "ads/NativeAdSlot.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/kits/ads/AdsSdk.h"

namespace game {

void NativeAdSlot::OnEnable() {
    engine().System<platform::AdsSdk>().ShowNativeAd(gameObject(), static_cast<int>(placement));
}

void NativeAdSlot::OnDisable() {
    if (auto* sdk = engine().FindSystem<platform::AdsSdk>()) sdk->HideNativeAd(gameObject());
}

MECHA_COMPONENT(NativeAdSlot) { t.Field("placement", &NativeAdSlot::placement); }

}  // namespace game
