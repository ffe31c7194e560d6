/*
 * Takes damage for cars, tower guns and robot enemies and runs one of two deaths.
 * ReduceEnemyHealth sets `Dead` first, then either swaps a "Vehicle" for its wreck through
 * WreckVehicle, or explodes, shuts the object down and leaves the delayed removal to KillEnemy.
 * Awake has to run before the blast sound, since it fetches the source that plays it.
 */
#include "enemies/MuscleCarHealthFunctionality.h"

#include "enemies/EnemyCarAI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Renderer.h"

namespace game {

namespace {
constexpr const char* kVehicleTag = "Vehicle";
}

void MuscleCarHealthFunctionality::Awake() {
    // A "Vehicle" dies through WreckVehicle, which plays no sound, so it needs no source. For the
    // others the component found here replaces whatever the field held.
    if (!CompareTag(kVehicleTag)) audioSource = GetComponent<platform::AudioSource>();
}

void MuscleCarHealthFunctionality::ReduceEnemyHealth(float damage) {
    // Health stays where the lethal hit left it: 20 health and a hit of 50 leave -30, and later
    // hits change nothing.
    if (Dead) return;
    EnemyHealth -= damage;
    if (EnemyHealth > 0) return;
    Dead = true;
    if (CompareTag(kVehicleTag)) {
        WreckVehicle();
        return;
    }
    steps_.Run(*this, "BlastObject", [&] {
        // A tower gun explodes at its own pose, so its BlastLocation may stay unset. For the rest
        // it is read inside the step, where an unset one is logged.
        const platform::Transform& at = TowerGun ? *transform() : BlastLocation->transform();
        kill::SpawnFor(BlastObject, at.position(), at.rotation(), blastLifetime);
    });
    steps_.Run(*this, "HealthCanvas", [&] { HealthCanvas->SetActive(false); });
    steps_.Run(*this, "TriggerCollider", [&] { TriggerCollider->SetEnabled(false); });
    steps_.Run(*this, "BodyCollider", [&] { BodyCollider->SetEnabled(false); });
    // The driver is optional: an object without EnemyCarAI passes through unchanged.
    if (!RobotEnemy)
        if (auto* driver = GetComponent<EnemyCarAI>()) driver->SetEnabled(false);
    // `Dead` already limits this to one pass. `once` is a registered field too, and if it is true
    // beforehand both the sound and the removal are skipped.
    if (!once) {
        steps_.Run(*this, "blast sound", [&] { PlayExplosionSound(); });
        KillEnemy();
        once = true;
    }
}

void MuscleCarHealthFunctionality::WreckVehicle() {
    if (auto* box = GetComponent<platform::BoxCollider>()) box->SetEnabled(false);
    if (auto* obstacle = GetComponent<platform::NavMeshObstacle>()) obstacle->SetEnabled(false);
    // This object may be a child, and destroying it leaves its root in place. The root's renderer
    // is therefore switched off, and the wreck takes the root's pose.
    platform::Transform& root = *transform()->root();
    if (auto* mesh = root.gameObject()->GetComponent<platform::Renderer>()) mesh->SetEnabled(false);
    steps_.Run(*this, "DestroyedCar", [&] { kill::Spawn(DestroyedCar, root.position(), root.rotation()); });
    platform::Destroy(gameObject());
}

void MuscleCarHealthFunctionality::PlayExplosionSound() {
    platform::AudioSource& source = *audioSource;
    source.volume = blastVolume;
    // A fresh pitch for each blast, between 0.8 and 1.2 with the default limits. Volume and pitch
    // are set before playing and stay on the source afterwards.
    source.pitch = engine().random().Range(LowPitch, HighPitch);
    source.PlayOneShot(BlastSound);
}

void MuscleCarHealthFunctionality::KillEnemy() {
    if (RobotEnemy) steps_.Run(*this, "DestructionObjectB", [&] { DestructionObjectB->SetActive(false); });
    // The source sits on this object, so the delay gives the blast sound 2.5 s to play; the blast
    // effect is gone after 1.5 s.
    platform::Destroy(gameObject(), removeDelay);
}

MECHA_COMPONENT(MuscleCarHealthFunctionality) {
    t.Field("EnemyHealth", &MuscleCarHealthFunctionality::EnemyHealth);
    t.Field("HealthCanvas", &MuscleCarHealthFunctionality::HealthCanvas);
    t.Field("BlastObject", &MuscleCarHealthFunctionality::BlastObject);
    t.Field("BlastLocation", &MuscleCarHealthFunctionality::BlastLocation);
    t.Field("TowerGun", &MuscleCarHealthFunctionality::TowerGun);
    t.Field("RobotEnemy", &MuscleCarHealthFunctionality::RobotEnemy);
    t.Field("TriggerCollider", &MuscleCarHealthFunctionality::TriggerCollider);
    t.Field("BodyCollider", &MuscleCarHealthFunctionality::BodyCollider);
    t.Field("DestructionObjectB", &MuscleCarHealthFunctionality::DestructionObjectB);
    t.Field("DestroyedCar", &MuscleCarHealthFunctionality::DestroyedCar);
    t.Field("audioSource", &MuscleCarHealthFunctionality::audioSource);
    t.Field("BlastSound", &MuscleCarHealthFunctionality::BlastSound);
    t.Field("LowPitch", &MuscleCarHealthFunctionality::LowPitch);
    t.Field("HighPitch", &MuscleCarHealthFunctionality::HighPitch);
    t.Field("Dead", &MuscleCarHealthFunctionality::Dead);
    t.Field("once", &MuscleCarHealthFunctionality::once);
    t.Op("ReduceEnemyHealth", &MuscleCarHealthFunctionality::ReduceEnemyHealth);
    t.Op("PlayExplosionSound", &MuscleCarHealthFunctionality::PlayExplosionSound);
    t.Op("KillEnemy", &MuscleCarHealthFunctionality::KillEnemy);
}

}  // namespace game
