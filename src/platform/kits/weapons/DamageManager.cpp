/*
 * Keeps a vehicle's health within its limits and turns the vehicle into a wreck when the health
 * runs out. Awake repairs the starting values, ApplyDamage does the subtraction, and the hit that
 * brings health to zero runs Wreck in the same call. The wrecked_ flag joins the two: it is set
 * before any wreck step and makes later damage return early.
 */
#include "platform/kits/weapons/DamageManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/kits/weapons/DamageRecord.h"

namespace platform {

MECHA_COMPONENT(DamageManager) {
    t.Field("health", &DamageManager::health);
    t.Field("maxHealth", &DamageManager::maxHealth);
    t.Field("disableOnWreck", &DamageManager::disableOnWreck);
    t.Field("hideOnWreck", &DamageManager::hideOnWreck);
    t.Field("wreck", &DamageManager::wreck);
    t.Field("wreckTemplate", &DamageManager::wreckTemplate);
    t.Field("explosionTemplate", &DamageManager::explosionTemplate);
    t.Field("explosionLifetime", &DamageManager::explosionLifetime);
    t.Op("ApplyDamage", &DamageManager::ApplyDamage);
}

void DamageManager::Awake() {
    // maxHealth is repaired first because the health check below falls back on it.
    if (maxHealth <= 0) {
        engine().log().Warning(Engine::Describe(this) + ": maxHealth " + std::to_string(maxHealth) +
                               " is not positive; using 1");
        maxHealth = 1;
    }
    // A starting health of 150 with maxHealth 100 becomes 100 silently; a health of 0 also becomes
    // 100, but with a warning.
    if (health <= 0 || health > maxHealth) {
        if (health <= 0)
            engine().log().Warning(Engine::Describe(this) + ": starting health " + std::to_string(health) +
                                   " would begin as a wreck; starting at maxHealth " + std::to_string(maxHealth));
        health = maxHealth;
    }
}

void DamageManager::ApplyDamage(int amount) {
    if (wrecked_) return;
    if (amount < 0) {
        engine().log().Warning(Engine::Describe(this) + ": negative damage " + std::to_string(amount) + " ignored");
        return;
    }
    // Damage from a plain call has no record, so the attacker of an earlier hit stays in place.
    if (const DamageRecord* record = DamageRecord::Current()) lastAttacker = record->source;
    // Comparing before subtracting keeps health from going negative: 30 health and 50 damage give
    // exactly 0, which the next check relies on.
    health = amount >= health ? 0 : health - amount;
    if (health == 0) Wreck();
}

void DamageManager::Wreck() {
    // Set first, so damage that comes back to this car during the steps below cannot start a
    // second wreck.
    wrecked_ = true;
    GameObject& car = *gameObject();
    Engine& eng = engine();

    for (const std::string& typeName : disableOnWreck) {
        bool found = false;
        // There is no break after a match, so several components of the same type are all
        // disabled. A name without a match only logs, and the wreck goes on.
        for (Behaviour* b : car.GetComponentsInChildren<Behaviour>(true)) {
            if (b->typeName() != typeName) continue;
            b->SetEnabled(false);
            found = true;
        }
        if (!found)
            eng.log().Warning(Engine::Describe(this) + ": disableOnWreck names " + typeName +
                              ", which is not on the car");
    }
    for (const Ref<GameObject>& part : hideOnWreck)
        if (GameObject* go = part.get()) go->SetActive(false);
    if (GameObject* w = wreck.get()) w->SetActive(true);

    const Vector3 position = car.transform().position();
    const Quaternion rotation = car.transform().rotation();
    if (GameObject* fx = explosionTemplate.get()) {
        GameObject* boom = eng.Instantiate(*fx, position, rotation);
        if (explosionLifetime > 0) eng.Destroy(boom, explosionLifetime);
    }
    if (GameObject* tmpl = wreckTemplate.get()) {
        Transform* parent = car.transform().parent();
        wreckInstance_ = eng.Instantiate(*tmpl, position, rotation, parent);
        eng.Destroy(&car);
    }

    car.SendMessage("OnWrecked");
    if (onWrecked) onWrecked(*this);
}

}  // namespace platform
