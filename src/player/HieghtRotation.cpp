/*
 * Compares the object's height with a limit every frame and drives the animator from it. Exactly
 * 11 does nothing, and coming down does not disable the animator.
 */
#include "player/HieghtRotation.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace game {

void HieghtRotation::Update() {
    if (transform()->position().y <= kAirHeight) return;
    engine().log().Info("EnterIn");
    anim->SetEnabled(true);
    anim->SetTrigger("air");
}

MECHA_COMPONENT(HieghtRotation) { t.Field("anim", &HieghtRotation::anim); }

}  // namespace game
