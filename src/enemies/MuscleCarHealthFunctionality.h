#pragma once
// Health of an armed car (and, by its flags, of robot enemies and tower
// guns). Killed, it explodes, hides its health bar, switches its collision
// volumes off, stops its driver and shooter (unless it is a robot enemy),
// plays the blast sound and is removed 2.5 s later. A car tagged "Vehicle" is
// replaced by its wreck at once instead. It pays no points and counts no kill.
//
// Dead is set before any death step, so two lethal hits in one frame leave
// one wreck or one explosion; a failing step is logged once and the rest of
// the death still runs.
#include "enemies/KillSteps.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
class BoxCollider;
}  // namespace platform

namespace game {

class MuscleCarHealthFunctionality : public platform::Behaviour {
public:
    static constexpr float blastLifetime = 1.5f;
    static constexpr float removeDelay = 2.5f;
    static constexpr float blastVolume = 0.7f;

    float EnemyHealth = 0;
    platform::Ref<platform::GameObject> HealthCanvas;
    platform::Ref<platform::GameObject> BlastObject;
    platform::Ref<platform::GameObject> BlastLocation;
    bool TowerGun = false;
    bool RobotEnemy = false;
    platform::Ref<platform::BoxCollider> TriggerCollider;
    platform::Ref<platform::BoxCollider> BodyCollider;
    platform::Ref<platform::GameObject> DestructionObjectB;
    platform::Ref<platform::GameObject> DestroyedCar;
    platform::Ref<platform::AudioSource> audioSource;
    platform::Ref<platform::AudioClip> BlastSound;
    float LowPitch = 0.8f;
    float HighPitch = 1.2f;
    bool Dead = false;
    bool once = false;

    void Awake() override;

    void ReduceEnemyHealth(float damage);
    void PlayExplosionSound();
    void KillEnemy();

private:
    void WreckVehicle();
    kill::StepLog steps_;
};

}  // namespace game
