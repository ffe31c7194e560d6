/*
 * Takes hits until health is 0 or less, then spawns the blast, reports the kill, leaves the wreck
 * and destroys the object.
 */
#include "enemies/CarDamageNew.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace game {

using platform::Vector3;

void CarDamageNew::ReduceEnemyHealth(float damage) {
    health -= damage;
    if (health > 0) return;
    const platform::Transform& t = *transform();
    steps_.Run(*this, "blast", [&] { kill::Spawn(blast, t.position() + Vector3{0, 1, 0}, kill::kNoRotation); });
    // The blast above may repeat if another hit lands before the object is gone; the points and
    // the wreck may not.
    if (dead) return;
    dead = true;
    steps_.Run(*this, "kill report", [&] { kill::Pay(destroyPoints); });
    steps_.Run(*this, "destroyedCar", [&] { kill::Spawn(destroyedCar, t.position(), t.rotation()); });
    platform::Destroy(gameObject());
}

MECHA_COMPONENT(CarDamageNew) {
    t.Field("health", &CarDamageNew::health);
    t.Field("blast", &CarDamageNew::blast);
    t.Field("destroyedCar", &CarDamageNew::destroyedCar);
    t.Field("destroyPoints", &CarDamageNew::destroyPoints);
    t.Field("dead", &CarDamageNew::dead);
    t.Op("ReduceEnemyHealth", &CarDamageNew::ReduceEnemyHealth);
}

}  // namespace game
