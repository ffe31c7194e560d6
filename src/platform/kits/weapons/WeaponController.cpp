/*
 * Gates each shot on cooldown and ammunition, then sends it out as a spawned projectile or a ray.
 * Fire is the entry point: it spends the cooldown and a round, resolves the muzzle and the firing
 * object, and hands both to ShootProjectile or ShootRay. The ray path delivers damage itself and
 * records the last hit, while the projectile path passes the firing object on to the copy.
 */
#include "platform/kits/weapons/WeaponController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/kits/weapons/DamageRecord.h"
#include "platform/kits/weapons/Projectile.h"
#include "platform/kits/weapons/WeaponHits.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

MECHA_COMPONENT(WeaponController) {
    t.Field("fireInterval", &WeaponController::fireInterval);
    t.Field("ammo", &WeaponController::ammo);
    t.Field("muzzle", &WeaponController::muzzle);
    t.Field("projectile", &WeaponController::projectile);
    t.Field("range", &WeaponController::range);
    t.Field("damage", &WeaponController::damage);
    t.Field("hitTriggers", &WeaponController::hitTriggers);
    t.Field("hitEffect", &WeaponController::hitEffect);
    t.Field("hitEffectLifetime", &WeaponController::hitEffectLifetime);
    t.Field("shooter", &WeaponController::shooter);
    t.Op("Fire", &WeaponController::Fire);
}

bool WeaponController::canFire() const {
    // Exactly zero blocks firing. A negative count passes here and is not decremented in Fire, so
    // -1 stays -1.
    if (ammo == 0) return false;
    return !hasFired_ || engine().time().time >= nextShot_;
}

bool WeaponController::Fire() {
    if (!canFire()) return false;
    hasFired_ = true;
    // Counted from this shot, not from the previous nextShot_, so a late request earns no catch-up
    // shots: firing at 10.1 with 0.25 allows the next at 10.35.
    nextShot_ = engine().time().time + fireInterval;
    if (ammo > 0) --ammo;

    const Transform& from = muzzle ? *muzzle : *transform();
    GameObject* firedBy = shooter ? shooter.get() : gameObject();
    if (projectile) ShootProjectile(from, firedBy);
    else ShootRay(from, firedBy);
    if (auto* audio = GetComponent<AudioSource>(); audio && audio->clip) audio->PlayOneShot(audio->clip);
    ++shotsFired_;
    return true;
}

void WeaponController::ShootProjectile(const Transform& from, GameObject* firedBy) {
    GameObject* shot = engine().Instantiate(*projectile, from.position(), from.rotation());
    for (Projectile* p : shot->GetComponentsInChildren<Projectile>(true)) p->source = firedBy;
}

void WeaponController::ShootRay(const Transform& from, GameObject* firedBy) {
    // Cleared first so a miss reports null; lastHitPoint_ keeps its old value.
    lastHit_ = nullptr;
    const Vector3 origin = from.position();
    const Vector3 direction = from.forward();
    const QueryTriggers triggers = hitTriggers ? QueryTriggers::Collide : QueryTriggers::Ignore;
    for (const RaycastHit& hit : engine().System<PhysicsWorld>().RaycastAll(origin, direction, range, ~0, triggers)) {
        // Skipped colliders do not stop the ray. The first accepted hit ends the loop, so this
        // relies on hits arriving nearest first.
        if (!hit.collider || BelongsTo(*hit.collider, firedBy) || BelongsTo(*hit.collider, gameObject())) continue;
        lastHit_ = hit.gameObject;
        lastHitPoint_ = hit.point;
        DamageRecord record;
        record.amount = damage;
        record.source = firedBy;
        record.point = hit.point;
        DamageRecord::Deliver(*hit.collider->gameObject(), record);
        if (GameObject* fx = hitEffect.get()) {
            // A zero normal gives no direction to look along, so the effect then faces back along
            // the ray.
            const Vector3 facing = glm::length(hit.normal) > math::kEpsilon ? hit.normal : -direction;
            GameObject* spark = engine().Instantiate(*fx, hit.point, math::LookRotation(facing));
            if (hitEffectLifetime > 0) engine().Destroy(spark, hitEffectLifetime);
        }
        return;
    }
}

}  // namespace platform
