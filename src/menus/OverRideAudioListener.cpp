#include "menus/OverRideAudioListener.h"

#include "common/ComponentOf.h"
#include "platform/core/Registry.h"

namespace game {

void OverRideAudioListener::Awake() {
    // GetChild throws, naming this object, when there is no child.
    Aud = &ComponentOf<platform::AudioSource>(transform()->GetChild(0)->gameObject());
    Aud->ignoreListenerVolume = true;
}

MECHA_COMPONENT(OverRideAudioListener) { t.Field("Aud", &OverRideAudioListener::Aud); }

}  // namespace game
