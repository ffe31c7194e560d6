/*
 * Exempts the listed sources from the listener volume, so muting through AudioOnOff leaves them
 * playing. The list is applied once, at Start.
 */
#include "menus/IgnoreAudioListener.h"

#include "common/ComponentOf.h"
#include "platform/core/Registry.h"

namespace game {

void IgnoreAudioListener::Start() {
    ForEachListed(ignorelistner, "ignorelistner",
                  [](const platform::Ref<platform::AudioSource>& source) { source->ignoreListenerVolume = true; });
}

MECHA_COMPONENT(IgnoreAudioListener) { t.Field("ignorelistner", &IgnoreAudioListener::ignorelistner); }

}  // namespace game
