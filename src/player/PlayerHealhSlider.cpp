/*
 * Passes health values on to a UI slider. SetHealth leaves healthValue as it is, so that field
 * only matters for what Start shows.
 */
#include "player/PlayerHealhSlider.h"

#include "platform/core/Registry.h"
#include "platform/ui/Slider.h"

namespace game {

void PlayerHealhSlider::Start() { healthSlider->SetValue(healthValue); }

void PlayerHealhSlider::SetHealth(float health) { healthSlider->SetValue(health); }

MECHA_COMPONENT(PlayerHealhSlider) {
    t.Field("healthValue", &PlayerHealhSlider::healthValue);
    t.Field("healthSlider", &PlayerHealhSlider::healthSlider);
    t.Op("SetHealth", &PlayerHealhSlider::SetHealth);
}

}  // namespace game
