/*
 * Hides its object once: the timer hangs on Start, so a later reactivation does not schedule
 * another hide.
 */
#include "level/hidetimer.h"

#include "platform/core/Registry.h"

namespace game {

void hidetimer::Start() { Invoke("HidegameObject", 2); }

void hidetimer::HidegameObject() { gameObject()->SetActive(false); }

MECHA_COMPONENT(hidetimer) { t.Op("HidegameObject", &hidetimer::HidegameObject); }

}  // namespace game
