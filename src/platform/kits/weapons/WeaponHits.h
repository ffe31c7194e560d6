#pragma once
// Who a shot may hit, and how an explosion hands out its damage. Shared by
// the projectile and the weapon controller.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

class Collider;
class GameObject;
struct DamageRecord;

// True when `a` is `b`, one of its children or one of its parents: the
// objects a shooter's own shots leave alone.
bool SameLine(const GameObject& a, const GameObject& b);

// True when the collider, or the rigid body it moves with, is part of
// `owner`'s line (see SameLine). A null owner owns nothing.
bool BelongsTo(const Collider& collider, const GameObject* owner);

// Direct damage to `direct` (when given) and area damage to every other
// object with a collider within `radius` of `record.point`; each object
// (and its parents) receives "ApplyDamage" once, and colliders that belong
// to `record.source` or to `self` are spared. Returns how many components
// received damage.
int DeliverExplosion(const DamageRecord& record, Collider* direct, int areaAmount, float radius,
                     bool includeTriggers, const GameObject* self);

}  // namespace platform
