/*
 * Turns fire input into calls on a weapon found among the children. Fire and pointfireUp only set
 * and clear `fire`; Update does the shooting, once per frame while the flag is set.
 */
#include "enemies/TankMover_Formula.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/kits/weapons/WeaponController.h"

namespace game {

void TankMover_Formula::Start() { weapon = gameObject()->GetComponentInChildren<platform::WeaponController>(); }

void TankMover_Formula::Update() {
    // True only in the frame of the press, so holding this button does not repeat.
    if (platform::Input::GetButtonDown("Fire1")) weapon->Fire();
    if (fire) weapon->Fire();
}

void TankMover_Formula::Fire() {
    // Only the press depends on being active; a release is accepted regardless, so the flag can be
    // cleared on an inactive object.
    if (gameObject()->activeInHierarchy()) fire = true;
}

void TankMover_Formula::pointfireUp() { fire = false; }

MECHA_COMPONENT(TankMover_Formula) {
    t.Field("weapon", &TankMover_Formula::weapon);
    t.Field("fire", &TankMover_Formula::fire);
    t.Op("Fire", &TankMover_Formula::Fire);
    t.Op("pointfireUp", &TankMover_Formula::pointfireUp);
}

}  // namespace game
