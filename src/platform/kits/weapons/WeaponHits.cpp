/*
 * Decides which colliders count as a shooter's own and spreads an explosion's damage over the
 * rest. DeliverExplosion serves the direct target first, then queries a sphere and filters it
 * through BelongsTo, which builds on SameLine. One visited set runs through both stages, so the
 * direct target does not take splash damage as well.
 */
#include "platform/kits/weapons/WeaponHits.h"

#include <unordered_set>

#include "platform/core/Engine.h"
#include "platform/kits/weapons/DamageRecord.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

// Siblings under one parent are not in the same line.
bool SameLine(const GameObject& a, const GameObject& b) {
    return a.transform().IsChildOf(&b.transform()) || b.transform().IsChildOf(&a.transform());
}

bool BelongsTo(const Collider& collider, const GameObject* owner) {
    if (!owner) return false;
    if (SameLine(*collider.gameObject(), *owner)) return true;
    // Catches a collider that is a sibling of the owner when both sit under the body's object.
    const Rigidbody* body = collider.attachedRigidbody();
    return body && SameLine(*body->gameObject(), *owner);
}

int DeliverExplosion(const DamageRecord& record, Collider* direct, int areaAmount, float radius,
                     bool includeTriggers, const GameObject* self) {
    std::unordered_set<const GameObject*> visited;
    int received = 0;
    if (direct) received += DamageRecord::Deliver(*direct->gameObject(), record, &visited);
    if (radius <= 0 || areaAmount <= 0) return received;

    // Held as references: a receiver may remove what the query returned.
    std::vector<Ref<Collider>> nearby;
    Engine& engine = Engine::Current();
    for (Collider* c : engine.System<PhysicsWorld>().OverlapSphere(
             record.point, radius, ~0, includeTriggers ? QueryTriggers::Collide : QueryTriggers::Ignore))
        nearby.emplace_back(c);

    DamageRecord splash = record;
    splash.amount = areaAmount;
    splash.splash = true;
    const GameObject* source = record.source.get();
    for (const Ref<Collider>& ref : nearby) {
        Collider* c = ref.get();
        // A null reference here is a collider removed by an earlier delivery.
        if (!c || BelongsTo(*c, source) || BelongsTo(*c, self)) continue;
        received += DamageRecord::Deliver(*c->gameObject(), splash, &visited);
    }
    return received;
}

}  // namespace platform
