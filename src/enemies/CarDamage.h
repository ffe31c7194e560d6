#pragma once
// A car (tagged "Car") that burns when killed and recovers. Killed, it stops
// (its body turns kinematic), pays its points, explodes and shows the burnt
// look; 3 s later it has its own look and 40 health again and can be killed
// once more.
//
// The burnt look puts `damageMat[0]` in the renderer's first three material
// slots; a renderer with fewer slots, or no `damageMat`, is logged once and
// burns as far as the data goes.
#include <vector>

#include "enemies/KillSteps.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class Material;
class BoxCollider;
}  // namespace platform

namespace game {

class CarDamage : public platform::Behaviour {
public:
    static constexpr float fullHealth = 40;
    static constexpr float triggerDelay = 2;  // the added volume turns trigger after this
    static constexpr float recoverDelay = 3;
    static constexpr float blastLifetime = 2;
    static constexpr int burntSlots = 3;

    float health = fullHealth;
    platform::Ref<platform::GameObject> blast;
    std::vector<platform::Ref<platform::Material>> damageMat;
    std::vector<platform::Ref<platform::Material>> carMaterials;
    std::vector<platform::Ref<platform::Material>> tempMaterial;
    int destroyPoints = 0;
    bool dead = false;

    void Awake() override;
    void Start() override;

    void ReduceEnemyHealth(float damage);
    void SetTrigger();
    void ChangePosition();

private:
    void SetKinematic(bool kinematic);
    void ShowMaterials(const std::vector<platform::Ref<platform::Material>>& look);
    platform::Ref<platform::BoxCollider> volume_;
    kill::StepLog steps_;
};

}  // namespace game
