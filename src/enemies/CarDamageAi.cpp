/*
 * Keeps an enemy car's health, shows it on a bar and carries out its death. OnEnable sets the
 * saved mode and the full mark that the bar divides by, Update refreshes the bar and watches for
 * the end of the level, and ReduceEnemyHealth goes from the hit to the effects, the report and the
 * wreck.
 */
#include "enemies/CarDamageAi.h"

#include "common/SavedKeys.h"
#include "level/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"

namespace game {

using platform::Vector3;

void CarDamageAi::OnEnable() {
    mode = kill::SavedMode();
    // The health at enabling counts as a full bar: starting from 40, a hit of 10 fills it to 30 /
    // 40 = 0.75.
    temphealth = health;
}

void CarDamageAi::ShowHealth() {
    steps_.Run(*this, "healthbar", [&] { healthbar->SetFillAmount(health / temphealth); });
}

void CarDamageAi::Update() {
    ShowHealth();
    if (UIManager::instance->iscomplete) platform::Destroy(gameObject());
}

void CarDamageAi::ReduceEnemyHealth(float damage) {
    health -= damage;
    ShowHealth();
    if (health > 0) return;
    const int k = engine().random().Range(0, effectChoices);
    const platform::Transform& t = *transform();
    const Vector3 at = t.position();
    steps_.Run(*this, "blast", [&] {
        kill::Spawn(kill::Element(blast, 0, "blast"), at + Vector3{0, 1.5f, 0}, kill::kNoRotation);
    });
    steps_.Run(*this, "Effectblast", [&] {
        kill::Spawn(kill::Element(Effectblast, k, "Effectblast"), at + Vector3{0, 4, -2}, kill::kNoRotation);
    });
    // Placed after the effects: another lethal hit before removal shows them again, but the report
    // and the wreck come once.
    if (dead) return;
    dead = true;
    steps_.Run(*this, "kill report", [&] {
        if (carenemy && mode != modes::openWorld) kill::Pay(killPoints);
        else kill::CountKill();
    });
    steps_.Run(*this, "destroyedCar", [&] { kill::Spawn(destroyedCar, at, t.rotation()); });
    platform::Destroy(gameObject());
}

MECHA_COMPONENT(CarDamageAi) {
    t.Field("health", &CarDamageAi::health);
    t.Field("temphealth", &CarDamageAi::temphealth);
    t.Field("healthbar", &CarDamageAi::healthbar);
    t.Field("blast", &CarDamageAi::blast);
    t.Field("Effectblast", &CarDamageAi::Effectblast);
    t.Field("destroyedCar", &CarDamageAi::destroyedCar);
    t.Field("carenemy", &CarDamageAi::carenemy);
    t.Field("mode", &CarDamageAi::mode);
    t.Field("dead", &CarDamageAi::dead);
    t.Op("ReduceEnemyHealth", &CarDamageAi::ReduceEnemyHealth);
}

}  // namespace game
