#pragma once
// What a hit carries: an integer amount of damage and the object that fired.
//
// How a record travels. Operations take a single plain argument, so the
// "ApplyDamage" message carries the amount as an int; the full record is
// readable through DamageRecord::Current() for as long as the message is
// being delivered (and is null at any other time). A receiver therefore
// declares
//
//     t.Op("ApplyDamage", &CarHealth::ApplyDamage);   // void ApplyDamage(int amount)
//
// and, when it cares who fired, reads DamageRecord::Current() inside the call.
// A plain SendMessage("ApplyDamage", 25) from anywhere else still works; it
// simply has no record (Current() is null), which also lets a receiver tell a
// weapon hit from a direct integer call.
//
// Deliveries nest: a receiver that explodes and damages its neighbours from
// inside ApplyDamage sees its own record again once the inner delivery ends.
#include <unordered_set>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

class GameObject;

struct DamageRecord {
    int amount = 0;
    Ref<GameObject> source;  // the object that fired (a launcher, a weapon, a shooter)
    Vector3 point{0};        // where the hit happened, in world space
    bool splash = false;     // true for area damage from an explosion, false for a direct hit

    // The record whose "ApplyDamage" message is being delivered, or null.
    static const DamageRecord* Current();

    // Sends "ApplyDamage" (the amount as int) to `target` and then to each of
    // its parents, with Current() set to `record` throughout. Objects listed
    // in `visited` are skipped (with their parents, which were reached from
    // them already), and every object reached is added, so one explosion can
    // hand each object its damage once however many of its colliders it
    // touched. Returns how many components received the message.
    static int Deliver(GameObject& target, const DamageRecord& record,
                       std::unordered_set<const GameObject*>* visited = nullptr);
};

// The name of the message, as receivers register it.
inline constexpr const char* kApplyDamage = "ApplyDamage";

}  // namespace platform
