#include "menus/SfxCheck.h"

#include "common/SavedKeys.h"
#include "common/ComponentOf.h"
#include "platform/core/Registry.h"
#include "platform/store/Prefs.h"

namespace game {

void SfxCheck::Awake() {
    AudioPlayer = &ComponentOf<platform::AudioSource>(gameObject());
    if (platform::Prefs::GetInt(keys::SFXPlayerActive) == 1) {
        AudioPlayer->Play();
    } else {
        // This component decides whether the effect starts: a source set to
        // play on activation must not start it behind its back, whichever of
        // the two was activated first.
        AudioPlayer->playOnAwake = false;
        AudioPlayer->Stop();
    }
}

MECHA_COMPONENT(SfxCheck) { t.Field("AudioPlayer", &SfxCheck::AudioPlayer); }

}  // namespace game
