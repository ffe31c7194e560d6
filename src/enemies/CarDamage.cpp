/*
 * Runs a car through death and recovery. Start builds two material lists from the renderer, the
 * car's own look and the burnt one; ReduceEnemyHealth swaps in the burnt list when health runs
 * out, and the delayed ChangePosition puts everything back. The dead flag spans that time, so
 * further hits lower health but start no second death.
 */
#include "enemies/CarDamage.h"

#include <algorithm>

#include "level/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"

namespace game {

using platform::MissingReference;

namespace {

platform::Renderer& RendererOf(const platform::Behaviour& b) {
    auto* r = b.GetComponent<platform::Renderer>();
    if (!r) throw MissingReference("no renderer on " + b.gameObject()->Path());
    return *r;
}

}  // namespace

void CarDamage::Awake() { volume_ = gameObject()->AddComponent<platform::BoxCollider>(); }

void CarDamage::Start() {
    Invoke("SetTrigger", triggerDelay);
    steps_.Run(*this, "materials", [&] {
        tempMaterial = RendererOf(*this).sharedMaterials;
        // Starting from a copy leaves the slots past the burnt ones, or the whole list when
        // damageMat is empty, with their own materials.
        carMaterials = tempMaterial;
        if (damageMat.empty()) {
            steps_.Warn(*this, "damageMat", "no burnt material assigned; the car keeps its look when it burns");
            return;
        }
        // Keeps fill_n inside the list: a renderer with 2 slots gets min(3, 2) = 2 burnt ones, and
        // one with 5 keeps its last two.
        const int slots = std::min<int>(burntSlots, static_cast<int>(carMaterials.size()));
        if (slots < burntSlots)
            steps_.Warn(*this, "materials",
                        "the renderer has " + std::to_string(carMaterials.size()) + " material slots, " +
                            std::to_string(burntSlots) + " expected; only those burn");
        std::fill_n(carMaterials.begin(), slots, damageMat[0]);
    });
}

void CarDamage::SetTrigger() {
    if (volume_) volume_->isTrigger = true;
}

void CarDamage::SetKinematic(bool kinematic) {
    steps_.Run(*this, "rigid body", [&] {
        auto* rb = gameObject()->GetComponentInParent<platform::Rigidbody>();
        if (!rb) throw MissingReference("no rigid body on " + gameObject()->Path() + " or its parents");
        rb->isKinematic = kinematic;
    });
}

void CarDamage::ShowMaterials(const std::vector<platform::Ref<platform::Material>>& look) {
    steps_.Run(*this, "materials", [&] { RendererOf(*this).sharedMaterials = look; });
}

void CarDamage::ReduceEnemyHealth(float damage) {
    engine().log().Info("Reduce Health Car");
    health -= damage;
    // Exactly 0 counts as killed: 40 health and a hit of 40 end here.
    if (health > 0 || dead) return;
    dead = true;
    SetKinematic(true);
    steps_.Run(*this, "kill report", [&] { kill::Pay(destroyPoints); });
    const platform::Transform& t = *transform();
    steps_.Run(*this, "blast", [&] { kill::SpawnFor(blast, t.position(), t.rotation(), blastLifetime); });
    ShowMaterials(carMaterials);
    Invoke("ChangePosition", recoverDelay);
}

void CarDamage::ChangePosition() {
    ShowMaterials(tempMaterial);
    SetKinematic(false);
    dead = false;
    // Set and not added to, which wipes out the damage taken while burning: -15 becomes 40 again.
    health = fullHealth;
}

MECHA_COMPONENT(CarDamage) {
    t.Field("health", &CarDamage::health);
    t.Field("blast", &CarDamage::blast);
    t.Field("damageMat", &CarDamage::damageMat);
    t.Field("carMaterials", &CarDamage::carMaterials);
    t.Field("tempMaterial", &CarDamage::tempMaterial);
    t.Field("destroyPoints", &CarDamage::destroyPoints);
    t.Field("dead", &CarDamage::dead);
    t.Op("ReduceEnemyHealth", &CarDamage::ReduceEnemyHealth);
    // Invoke asks for SetTrigger and ChangePosition by these strings, so a rename must change both
    // places.
    t.Op("SetTrigger", &CarDamage::SetTrigger);
    t.Op("ChangePosition", &CarDamage::ChangePosition);
}

}  // namespace game
