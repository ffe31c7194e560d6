/*
 * Flies a shot step by step and ends it in one explosion. FixedUpdate ages it, turns it towards
 * its target, checks the stretch ahead and then moves it. The path check and both contact
 * callbacks lead through Hit to ExplodeAt, while Explode and the end of the lifetime reach it
 * without a struck collider. The exploded_ flag is shared by all these routes, so whichever comes
 * first wins.
 */
#include "platform/kits/weapons/Projectile.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/kits/weapons/DamageRecord.h"
#include "platform/kits/weapons/WeaponHits.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

MECHA_COMPONENT(Projectile) {
    t.Field("speed", &Projectile::speed);
    t.Field("turnRate", &Projectile::turnRate);
    t.Field("lifetime", &Projectile::lifetime);
    t.Field("damage", &Projectile::damage);
    t.Field("areaDamage", &Projectile::areaDamage);
    t.Field("explosionRadius", &Projectile::explosionRadius);
    t.Field("explosionTemplate", &Projectile::explosionTemplate);
    t.Field("explosionLifetime", &Projectile::explosionLifetime);
    t.Field("hitTriggers", &Projectile::hitTriggers);
    t.Field("steerOnly", &Projectile::steerOnly);
    t.Field("target", &Projectile::target);
    t.Field("source", &Projectile::source);
    t.Op("Explode", &Projectile::Explode);
}

bool Projectile::IsFriendly(const GameObject& object) const {
    const GameObject* src = source.get();
    // Without a source nothing is friendly.
    return src && SameLine(object, *src);
}

bool Projectile::IsOwn(const Collider& c) const {
    return BelongsTo(c, gameObject()) || BelongsTo(c, source.get());
}

Vector3 Projectile::AimPoint(GameObject& aim) const {
    // The middle of the target's volume: a model's origin is often at its feet.
    if (const Collider* c = aim.GetComponentInChildren<Collider>()) return c->bounds().center();
    return aim.transform().position();
}

void Projectile::FixedUpdate() {
    if (exploded_) return;
    const float dt = engine().time().fixedDeltaTime;
    age_ += dt;
    if (age_ >= lifetime && !steerOnly) {
        Explode();
        return;
    }

    Transform& tr = *transform();
    const Vector3 position = tr.position();
    Quaternion rotation = tr.rotation();
    GameObject* aim = target.get();
    // An inactive target is kept, not cleared: the shot flies straight and homes again if the
    // target becomes active.
    if (aim && aim->activeInHierarchy()) {
        const Vector3 to = AimPoint(*aim) - position;
        // At the aim point itself there is no direction to look along, so the heading stays.
        if (glm::length(to) > math::kEpsilon)
            rotation = math::RotateTowards(rotation, math::LookRotation(to), turnRate * dt);
    }
    const Vector3 direction = rotation * math::kForward;
    // At speed 40 and a step of 0.02 seconds this is 0.8 metres, which is also the length of the
    // ray below.
    const float distance = speed * dt;

    // The stretch this step covers: the first collider on it ends the flight.
    if (!steerOnly) {
        const QueryTriggers triggers = hitTriggers ? QueryTriggers::Collide : QueryTriggers::Ignore;
        for (const RaycastHit& hit :
             engine().System<PhysicsWorld>().RaycastAll(position, direction, distance, ~0, triggers)) {
            // Own colliders are passed over rather than ending the search, so something behind
            // them on the same stretch is still hit.
            if (!hit.collider || IsOwn(*hit.collider)) continue;
            tr.SetPositionAndRotation(hit.point, rotation);
            Hit(*hit.collider, hit.point);
            return;
        }
    }

    Rigidbody* body = GetComponent<Rigidbody>();
    if (body && !body->isKinematic) {
        tr.SetRotation(rotation);
        // Only the velocity is set here; moving the transform too would cover the step's distance
        // twice.
        body->velocity = direction * speed;
    } else {
        tr.SetPositionAndRotation(position + direction * distance, rotation);
    }
}

void Projectile::OnTriggerEnter(Collider& other) {
    // A contact may still arrive after the path check has ended the flight, hence the exploded_
    // test.
    if (steerOnly || exploded_ || (other.isTrigger && !hitTriggers) || IsOwn(other)) return;
    Hit(other, other.ClosestPoint(transform()->position()));
}

void Projectile::OnCollisionEnter(const Collision& collision) {
    Collider* other = collision.collider;
    if (steerOnly || exploded_ || !other || IsOwn(*other)) return;
    if (other->isTrigger && !hitTriggers) return;
    // A collision without contact points explodes at the projectile's own position.
    Hit(*other, collision.contacts.empty() ? transform()->position() : collision.contacts.front().point);
}

void Projectile::Explode() {
    if (!exploded_) ExplodeAt(transform()->position(), nullptr);
}

void Projectile::Hit(Collider& collider, const Vector3& point) { ExplodeAt(point, &collider); }

void Projectile::ExplodeAt(const Vector3& point, Collider* direct) {
    // Set before damage is delivered, so a receiver that calls Explode or causes another contact
    // cannot set off a second explosion.
    exploded_ = true;
    DamageRecord record;
    record.amount = damage;
    record.source = source;
    record.point = point;
    DeliverExplosion(record, direct, areaDamage, explosionRadius, hitTriggers, gameObject());

    Engine& eng = engine();
    if (GameObject* fx = explosionTemplate.get()) {
        GameObject* boom = eng.Instantiate(*fx, point, transform()->rotation());
        if (explosionLifetime > 0) eng.Destroy(boom, explosionLifetime);
    }
    // Comes last because the steps above still use this object and its rotation.
    eng.Destroy(gameObject());
}

}  // namespace platform
