/*
 * Aims a tank at the player every frame, launches rockets on a timer and carries damage through to
 * the kill. Update and ReduceEnemyHealth meet in `dead`: once it is set no further rocket starts,
 * and later hits stop before the payout. Scene references are used inside `steps_` steps, so an
 * unset one costs that step and the rest goes on.
 */
#include "enemies/EnemyTank.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/ui/Slider.h"

namespace game {

using platform::Transform;

void EnemyTank::Update() {
    platform::GameObject* form = kill::ActivePlayer();
    if (!form || !form->activeInHierarchy()) return;
    const platform::Vector3 target = form->transform().position();
    Transform& self = *transform();
    self.LookAt(target);
    const platform::Vector3 to = target - self.position();
    // Both sides are squared: a maxRange of 400 reaches just under 20 units, and a player exactly
    // 20 away counts as out of range.
    isInRange = glm::dot(to, to) < maxRange;
    if (!isInRange) return;
    const float now = platform::Time::time();
    if (now > nextFireTime) {
        if (!dead)
            steps_.Run(*this, "rocket", [&] {
                const Transform& launcher = kill::Element(WeaponsPivot, 0, "WeaponsPivot")->transform();
                kill::Spawn(rocket, launcher.position(), launcher.rotation());
            });
        // Counted from this frame rather than from the time the shot was due, so a long spell out
        // of range is not followed by a burst. It also moves on when the rocket step failed.
        nextFireTime = now + fireRate;
    }
}

void EnemyTank::ReduceEnemyHealth(float damage) {
    tankHealth -= damage;
    steps_.Run(*this, "healthSlider", [&] { healthSlider->SetValue(tankHealth); });
    // With 30 health, a hit of 50 goes on to the kill and health is reset to 0; a second hit of 50
    // ends here because `dead` is set.
    if (tankHealth > 0 || dead) return;
    dead = true;
    tankHealth = 0;
    steps_.Run(*this, "kill report", [&] { kill::Pay(destroyPoints); });
    const Transform& t = *transform();
    steps_.Run(*this, "blast", [&] { kill::SpawnFor(blast, t.position(), t.rotation(), blastLifetime); });
    steps_.Run(*this, "mini-map marker", [&] { kill::RemoveMarker(*gameObject()); });
    steps_.Run(*this, "destroyedMesh", [&] { kill::Spawn(destroyedMesh, t.position(), t.rotation()); });
    // Last, because the steps above still read this object's pose and marker.
    platform::Destroy(gameObject());
}

MECHA_COMPONENT(EnemyTank) {
    t.Field("rocket", &EnemyTank::rocket);
    t.Field("WeaponsPivot", &EnemyTank::WeaponsPivot);
    t.Field("maxRange", &EnemyTank::maxRange);
    t.Field("tankHealth", &EnemyTank::tankHealth);
    t.Field("healthSlider", &EnemyTank::healthSlider);
    t.Field("blast", &EnemyTank::blast);
    t.Field("destroyedMesh", &EnemyTank::destroyedMesh);
    t.Field("fireRate", &EnemyTank::fireRate);
    t.Field("nextFireTime", &EnemyTank::nextFireTime);
    t.Field("destroyPoints", &EnemyTank::destroyPoints);
    t.Field("dead", &EnemyTank::dead);
    t.Field("isInRange", &EnemyTank::isInRange);
    t.Op("ReduceEnemyHealth", &EnemyTank::ReduceEnemyHealth);
}

}  // namespace game
