/*
 * Spawns shots and decides when the next one may leave. Automatic fire and the fire button share
 * one clock, nextShot_, so a shot from either delays the other. Update watches the button and the
 * firing flag, hands a fresh start to StartFiring and catches up on shots that fell due. Fire
 * itself neither checks nor moves that clock, so code calling it directly gets a shot at any time.
 */
#include "platform/kits/weapons/MissileLauncher.h"

#include <algorithm>
#include <limits>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/kits/weapons/Projectile.h"
#include "platform/kits/weapons/WeaponHits.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

namespace {
constexpr float kBuiltInMissileRadius = 0.2f;
// A stalled frame with a tiny interval must not flood the scene with shots.
constexpr int kMaxShotsPerFrame = 8;
}

MECHA_COMPONENT(MissileLauncher) {
    t.Field("targetSeeking", &MissileLauncher::targetSeeking);
    t.Field("firing", &MissileLauncher::firing);
    t.Field("fireInterval", &MissileLauncher::fireInterval);
    t.Field("projectile", &MissileLauncher::projectile);
    t.Field("muzzle", &MissileLauncher::muzzle);
    t.Field("target", &MissileLauncher::target);
    t.Field("targetTag", &MissileLauncher::targetTag);
    t.Field("range", &MissileLauncher::range);
    t.Field("shooter", &MissileLauncher::shooter);
    t.Field("fireButton", &MissileLauncher::fireButton);
    t.Op("StartFiring", &MissileLauncher::StartFiring);
    t.Op("StopFiring", &MissileLauncher::StopFiring);
    t.Op("SetTargetSeeking", &MissileLauncher::SetTargetSeeking);
    t.Op("Fire", &MissileLauncher::Fire);
}

double MissileLauncher::Now() const { return engine().time().time; }

void MissileLauncher::StartFiring() {
    firing = true;
    // Repeated calls while already firing must not restart the rhythm.
    if (wasFiring_) return;
    wasFiring_ = true;
    const double now = Now();
    // A time still in the future survives stopping and restarting. After a shot at 10.0 with
    // interval 0.5, a restart at 10.2 fires nothing here, and Update fires once 10.5 is reached.
    nextShot_ = std::max(nextShot_, now);
    if (now >= nextShot_) {
        Fire();
        nextShot_ = now + std::max(fireInterval, 0.0f);
    }
}

void MissileLauncher::StopFiring() {
    firing = false;
    wasFiring_ = false;
}

void MissileLauncher::Update() {
    if (!fireButton.empty() && Input::GetButtonDown(fireButton)) {
        const double now = Now();
        if (now >= nextShot_) {
            Fire();
            nextShot_ = now + std::max(fireInterval, 0.0f);
        }
    }
    if (!firing) {
        wasFiring_ = false;
        return;
    }
    if (!wasFiring_) {
        StartFiring();  // `firing` was set directly (scene data, automation)
        return;
    }
    const double now = Now();
    // With no interval nextShot_ would never move past now, and the loop below would run to its
    // cap every frame.
    if (fireInterval <= 0) {
        Fire();
        return;
    }
    // Stepping nextShot_ by the interval, not from now, keeps the rhythm. With interval 0.1,
    // nextShot_ 10.0 and now 10.25, three shots leave and nextShot_ ends at 10.3. Testing firing
    // on each pass lets a StopFiring during a shot end the burst.
    for (int shots = 0; firing && now >= nextShot_; ++shots) {
        if (shots == kMaxShotsPerFrame) {
            nextShot_ = now + fireInterval;  // the rest of the backlog is dropped
            break;
        }
        Fire();
        nextShot_ += fireInterval;
    }
}

GameObject* MissileLauncher::FindTarget() const {
    if (GameObject* t = target.get(); t && t->activeInHierarchy()) return t;
    if (targetTag.empty()) return nullptr;
    const GameObject* own = shooter ? shooter.get() : gameObject();
    const Vector3 from = muzzle ? muzzle->position() : transform()->position();
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (GameObject* candidate : engine().FindGameObjectsWithTag(targetTag)) {
        if (SameLine(*candidate, *own)) continue;
        const float d = glm::length(candidate->transform().position() - from);
        // A target exactly at range still counts, and of two equally near ones the first found is
        // kept.
        if (d <= range && d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

GameObject* MissileLauncher::SpawnBuiltInMissile(const Vector3& position, const Quaternion& rotation) {
    Engine& eng = engine();
    GameObject* missile = eng.CreateDetached("Missile");
    missile->transform().SetPositionAndRotation(position, rotation);
    auto* body = missile->AddComponent<Rigidbody>();
    // Being kinematic, the missile is moved by Projectile through its transform, and its trigger
    // sphere reports contacts without pushing anything.
    body->isKinematic = true;
    body->useGravity = false;
    auto* sphere = missile->AddComponent<SphereCollider>();
    sphere->radius = kBuiltInMissileRadius;
    sphere->isTrigger = true;
    missile->AddComponent<Projectile>();
    // Enters the scene only now, with its pose, body, collider and Projectile already set up.
    eng.EnterScene(missile);
    return missile;
}

GameObject* MissileLauncher::Fire() {
    const Transform& from = muzzle ? *muzzle : *transform();
    const Vector3 position = from.position();
    const Quaternion rotation = from.rotation();
    GameObject* shot = projectile ? engine().Instantiate(*projectile, position, rotation)
                                  : SpawnBuiltInMissile(position, rotation);
    // With seeking off, the null written below also replaces a target that the template brought
    // along.
    GameObject* aim = targetSeeking ? FindTarget() : nullptr;
    GameObject* firedBy = shooter ? shooter.get() : gameObject();
    for (Projectile* p : shot->GetComponentsInChildren<Projectile>(true)) {
        p->source = firedBy;
        p->target = aim;
    }
    if (auto* audio = GetComponent<AudioSource>(); audio && audio->clip) audio->PlayOneShot(audio->clip);
    ++shotsFired_;
    return shot;
}

}  // namespace platform
