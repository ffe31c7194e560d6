/*
 * Pulls the slider's value into the music source on each Update, overriding whatever volume the
 * source was given in between.
 */
#include "menus/Music_Controller.h"

#include "platform/core/Registry.h"

namespace game {

void Music_Controller::Update() { music->volume = volume->value(); }

MECHA_COMPONENT(Music_Controller) {
    t.Field("volume", &Music_Controller::volume);
    t.Field("music", &Music_Controller::music);
    t.Field("value", &Music_Controller::value);
}

}  // namespace game
