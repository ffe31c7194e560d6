/*
 * Deactivates its object after a delay that OnEnable schedules anew on each activation, so the
 * object can be shown and hidden repeatedly.
 */
#include "level/hidecoineffect.h"

#include "platform/core/Registry.h"

namespace game {

void hidecoineffect::OnEnable() { Invoke("hidecoin", time); }

void hidecoineffect::hidecoin() { gameObject()->SetActive(false); }

MECHA_COMPONENT(hidecoineffect) {
    t.Field("cashtext", &hidecoineffect::cashtext);
    t.Field("time", &hidecoineffect::time);
    t.Op("hidecoin", &hidecoineffect::hidecoin);
}

}  // namespace game
