#pragma once
// The robot's landing intro: the landing model falls into the level. A body
// on the default layer (0) entering its trigger volume sets the animation
// bool "land"; the landing clip ends by calling landingsuccess, which leaves
// a ground impact effect under child 3 (at world height -0.02, removed after
// 1.5 s), puts the playable robot in the model's place and switches the
// model off. Bodies on other layers (triggers, the player's own volumes) are
// passed through, and so is any contact before its first frame.
//
// In the gameplay scene the playable robot is the rig's own robot, which the
// game manager, the cameras and the enemies already know, so it is handed
// over rather than copied: with `dropHeight` above 0 and `player` an object
// of the scene, before its first frame (after the game manager placed the
// robot at the level's start) the model takes the robot's place `dropHeight`
// above it and the robot is switched off until the landing ends; then the
// robot is put where the model landed and switched on. A robot that is no
// longer the form in play when the model lands (the player changed form
// meanwhile) is left as it is, and a level begun as another form (a beast
// level) drops no model at all. A `player` that is a template is copied.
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
    float dropHeight = 0;                         // metres above the robot's start; 0: falls from where it is

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void landingsuccess();

private:
    bool started_ = false;    // its first frame has begun: contacts count from then on
    bool handsOver_ = false;  // the player is the scene's robot, switched off until the landing
};

}  // namespace game
