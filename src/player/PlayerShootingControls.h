#pragma once
// The robot form's attack controller. Its presence on the form in play marks
// the robot: only the robot plays a death animation and leaves an explosion.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
}

namespace game {

class PlayerShootingControls : public platform::Behaviour {
public:
    platform::Ref<platform::Animator> anim;  // the robot's animation; layer 1 is the attack layer
};

}  // namespace game
