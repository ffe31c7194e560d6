/*
 * Times out an information panel: enabling it schedules HidePanel, which deactivates the object
 * until something enables it again.
 */
#include "level/hideinfopanel.h"

#include "platform/core/Registry.h"

namespace game {

void hideinfopanel::OnEnable() { Invoke("HidePanel", hidetime); }

void hideinfopanel::HidePanel() { gameObject()->SetActive(false); }

MECHA_COMPONENT(hideinfopanel) {
    t.Field("hidetime", &hideinfopanel::hidetime);
    t.Op("HidePanel", &hideinfopanel::HidePanel);
}

}  // namespace game
