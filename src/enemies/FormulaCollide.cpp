/*
 * Handles two events that share no state: touching an object tagged "streetpool" frees that
 * object's body, and a fire request puts a copy of the bullet at the first spawn point.
 */
#include "enemies/FormulaCollide.h"

#include "enemies/KillSteps.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void FormulaCollide::OnCollisionEnter(const platform::Collision& collision) {
    if (!collision.gameObject->CompareTag("streetpool")) return;
    // A kinematic body ignores collision forces, so the pole stands firm until this switch. A pole
    // without a Rigidbody is left as it is.
    if (auto* body = collision.gameObject->GetComponent<platform::Rigidbody>()) body->isKinematic = false;
}

void FormulaCollide::FireBullet(bool val) {
    isFire = val;
    Firing();
}

void FormulaCollide::Firing() {
    // No StepLog here: an empty list throws MissingReference to the caller.
    const platform::Transform& at = *kill::Element(bullets_spawnPoints, 0, "bullets_spawnPoints");
    platform::Instantiate(*player_Bullet, at.position(), at.rotation());
}

MECHA_COMPONENT(FormulaCollide) {
    t.Field("player_Bullet", &FormulaCollide::player_Bullet);
    t.Field("bullets_spawnPoints", &FormulaCollide::bullets_spawnPoints);
    t.Field("isFire", &FormulaCollide::isFire);
    t.Op("FireBullet", &FormulaCollide::FireBullet);
    t.Op("Firing", &FormulaCollide::Firing);
}

}  // namespace game
