#pragma once
// The jump attack's volume: anything tagged "Enemy" gets a hit effect, and an
// enemy robot takes 1000; a traffic car takes 1000 through its damage manager.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class jumpattack : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> effect;  // hit effect at the target

    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
