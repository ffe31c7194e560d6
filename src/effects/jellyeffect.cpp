/*
 * Chains two looping tweens: the first one's cycle callback names scaleeffect, so that string must
 * match the name registered below.
 */
#include "effects/jellyeffect.h"

#include "effects/UiTween.h"
#include "platform/core/Registry.h"

namespace game {

void jellyeffect::Start() { ui_tween::Squash(gameObject(), 0.9f, 1.0f, 0.3f).OnCycleComplete("scaleeffect"); }

void jellyeffect::scaleeffect() { ui_tween::Squash(gameObject(), 1.0f, 0.9f, 0.8f); }

MECHA_COMPONENT(jellyeffect) { t.Op("scaleeffect", &jellyeffect::scaleeffect); }

}  // namespace game
