/*
 * Switches the component's own object on or off through two operations registered by name.
 */
#include "menus/MenuPanel.h"

#include "platform/core/Registry.h"

namespace game {

void MenuPanel::Show() { gameObject()->SetActive(true); }

void MenuPanel::Hide() { gameObject()->SetActive(false); }

MECHA_COMPONENT(MenuPanel) {
    t.Op("Show", &MenuPanel::Show);
    t.Op("Hide", &MenuPanel::Hide);
}

}  // namespace game
