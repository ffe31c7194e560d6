/*
 * Sets listener volume and time scale to 0 by static calls; pausing twice changes nothing more.
 */
#include "menus/pause.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace game {

void pause::PauseButton() {
    platform::AudioListener::SetVolume(0);
    platform::Time::SetTimeScale(0);
}

MECHA_COMPONENT(pause) { t.Op("PauseButton", &pause::PauseButton); }

}  // namespace game
