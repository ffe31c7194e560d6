#pragma once
// The robot's landing intro: the landing model falls into the level. A body
// on the default layer (0) entering its trigger volume sets the animation
// bool "land"; the landing clip ends by calling landingsuccess, which leaves
// a ground impact effect under child 3 (at world height -0.02, removed after
// 1.5 s), puts the playable robot in the model's place and switches the
// model off. Bodies on other layers (triggers, the player's own volumes) are
// passed through.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
}

namespace game {

class Robot_Landing : public platform::Behaviour {
public:
    static constexpr float kImpactHeight = -0.02f;
    static constexpr float kImpactLifetime = 1.5f;

    platform::Ref<platform::Animator> anim;       // its own, taken before the first frame
    platform::Ref<platform::GameObject> player;   // the playable robot
    platform::Ref<platform::GameObject> effect;   // ground impact

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void landingsuccess();
};

}  // namespace game
