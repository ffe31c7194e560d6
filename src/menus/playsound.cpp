/*
 * Plays ClickSound once on the AudioSource of its own object, so that object must hold one.
 */
#include "menus/playsound.h"

#include "common/ComponentOf.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"

namespace game {

void playsound::Soundplay() { ComponentOf<platform::AudioSource>(gameObject()).PlayOneShot(ClickSound); }

MECHA_COMPONENT(playsound) {
    t.Field("ClickSound", &playsound::ClickSound);
    t.Op("Soundplay", &playsound::Soundplay);
}

}  // namespace game
