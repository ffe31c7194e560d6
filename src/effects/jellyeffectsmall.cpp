/*
 * Squashes to 0.2 by 0.4, then the cycle callback finds scaleeffect by its registered name and
 * tweens to 0.4 by 0.4.
 */
#include "effects/jellyeffectsmall.h"

#include "effects/UiTween.h"
#include "platform/core/Registry.h"

namespace game {

void jellyeffectsmall::Start() { ui_tween::Squash(gameObject(), 0.2f, 0.4f, 0.3f).OnCycleComplete("scaleeffect"); }

void jellyeffectsmall::scaleeffect() { ui_tween::Squash(gameObject(), 0.4f, 0.4f, 0.3f); }

MECHA_COMPONENT(jellyeffectsmall) { t.Op("scaleeffect", &jellyeffectsmall::scaleeffect); }

}  // namespace game
