/*
 * Logs each click and plays the clip on a source assigned from outside, which must be set before
 * PlaySound runs.
 */
#include "menus/soundclick.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace game {

void soundclick::PlaySound() {
    engine().log().Info("sound");
    source->PlayOneShot(click);
}

MECHA_COMPONENT(soundclick) {
    t.Field("source", &soundclick::source);
    t.Field("click", &soundclick::click);
    t.Op("PlaySound", &soundclick::PlaySound);
}

}  // namespace game
