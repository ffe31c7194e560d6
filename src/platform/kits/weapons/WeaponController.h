#pragma once
// A gun that fires one shot per request, at most once per `fireInterval`.
//
// - Fire() shoots when the cooldown has passed and ammunition is left, and
//   returns whether a shot left; a request during the cooldown, or with no
//   ammunition, does nothing (requests are not queued).
// - `ammo` counts the shots left; -1 means unlimited.
// - With `projectile` set, a shot is a copy of it at `muzzle` (this object
//   when unset); every Projectile in the copy is told the firing object.
//   Without one the shot is hitscan: a ray of `range` metres along the
//   muzzle's forward; the first collider on it that is not the shooter's own
//   takes `damage` through "ApplyDamage" (see DamageRecord) and a copy of
//   `hitEffect` is spawned at the hit point, facing out of the surface.
// - The firing object is `shooter`, or this object when unset.
// - An AudioSource on this object plays its clip once per shot.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

class WeaponController : public Behaviour {
public:
    float fireInterval = 0.25f;  // seconds from one shot to the next allowed
    int ammo = -1;
    Ref<Transform> muzzle;
    Ref<GameObject> projectile;
    float range = 100.0f;
    int damage = 10;
    bool hitTriggers = false;
    Ref<GameObject> hitEffect;
    float hitEffectLifetime = 1.0f;
    Ref<GameObject> shooter;

    bool Fire();
    bool canFire() const;
    int shotsFired() const { return shotsFired_; }
    // The last hitscan hit: the object struck (null when the ray hit nothing) and where.
    GameObject* lastHitObject() const { return lastHit_.get(); }
    Vector3 lastHitPoint() const { return lastHitPoint_; }

private:
    void ShootProjectile(const Transform& from, GameObject* firedBy);
    void ShootRay(const Transform& from, GameObject* firedBy);

    double nextShot_ = 0;
    bool hasFired_ = false;
    int shotsFired_ = 0;
    Ref<GameObject> lastHit_;
    Vector3 lastHitPoint_{0};
};

}  // namespace platform
