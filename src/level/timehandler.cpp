/*
 * Counts down and restarts at exactly 5, dropping any overshoot: 0.01 left minus a 0.03 frame
 * gives 5, not 4.98.
 */
#include "level/timehandler.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace game {

void timehandler::Update() {
    timeLeft -= platform::Time::deltaTime();
    if (timeLeft < 0) timeLeft = 5;
}

MECHA_COMPONENT(timehandler) { t.Field("timeLeft", &timehandler::timeLeft); }

}  // namespace game
