#pragma once
// Health of a breakable vehicle (the city's traffic cars): takes integer
// damage and, when its health reaches zero, turns the car into a wreck.
//
// - ApplyDamage(amount) lowers `health` by `amount` (never below 0). A
//   negative amount is a fault in the caller: it is logged and ignored.
// - At zero the car is wrecked, exactly once:
//     1. every component named in `disableOnWreck` on this object and its
//        children is disabled (the driving part: the car's AI, its engine sound),
//     2. the objects of `hideOnWreck` are deactivated (the intact bodywork)
//        and `wreck` (a child holding the burnt-out model) is activated,
//     3. a copy of `explosionTemplate` is spawned at the car, removed after
//        `explosionLifetime` seconds (0 keeps it),
//     4. with `wreckTemplate` set, a copy of it takes the car's place and the
//        car object itself is removed,
//     5. the "OnWrecked" message goes to every component of this object
//        (a game component reacts by registering an "OnWrecked" operation)
//        and `onWrecked` is called.
// - Once wrecked, further damage is ignored.
// - When the damage arrived as a weapon hit, `lastAttacker` names the object
//   that fired (see DamageRecord).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {

class DamageManager : public Behaviour {
public:
    int health = 100;     // current health; at creation at most maxHealth
    int maxHealth = 100;
    std::vector<std::string> disableOnWreck;     // component type names
    std::vector<Ref<GameObject>> hideOnWreck;
    Ref<GameObject> wreck;                       // a child switched on at the wreck
    Ref<GameObject> wreckTemplate;               // or a template put in the car's place
    Ref<GameObject> explosionTemplate;
    float explosionLifetime = 3.0f;
    Ref<GameObject> lastAttacker;

    // Called once, after the wreck steps above. Not copied with the object.
    std::function<void(DamageManager&)> onWrecked;

    void ApplyDamage(int amount);
    bool isWrecked() const { return wrecked_; }
    // The spawned wreck copy, when `wreckTemplate` was used.
    GameObject* wreckInstance() const { return wreckInstance_.get(); }

    void Awake() override;

private:
    void Wreck();

    bool wrecked_ = false;
    Ref<GameObject> wreckInstance_;
};

}  // namespace platform
