/*
 * Copies the saved music volume to the AudioSource on its own object, which must hold one.
 */
#include "menus/musicVolumeAdjustScript.h"

#include "common/ComponentOf.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"

namespace game {

void musicVolumeAdjustScript::Awake() {
    pPms = &ComponentOf<playerPreferenceManagerScript>(playerPreference);
    // Read once, on creation: a volume saved later does not reach this source through this class.
    ComponentOf<platform::AudioSource>(gameObject()).volume = pPms->getMusicSensitivity();
}

MECHA_COMPONENT(musicVolumeAdjustScript) {
    t.Field("playerPreference", &musicVolumeAdjustScript::playerPreference);
    t.Field("pPms", &musicVolumeAdjustScript::pPms);
}

}  // namespace game
