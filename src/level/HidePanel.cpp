/*
 * Sets the listed panels opposite to its own object, keeping no earlier state: one already hidden
 * also reappears.
 */
#include "level/HidePanel.h"

#include "platform/core/Registry.h"

namespace game {

void HidePanel::OnEnable() {
    for (const auto& panel : _Panel) panel->SetActive(false);
}

void HidePanel::OnDisable() {
    for (const auto& panel : _Panel) panel->SetActive(true);
}

MECHA_COMPONENT(HidePanel) { t.Field("_Panel", &HidePanel::_Panel); }

}  // namespace game
