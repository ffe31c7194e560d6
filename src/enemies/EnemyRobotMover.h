#pragma once
// An enemy robot's idle variety: the animator's "Idle" blend parameter glides
// toward the idle variant `random` at 0.01 a frame, holds it for 8 s, and a
// new variant is drawn. Also carries the robot's animation controller and
// the clip event that stops the robot's walking.
#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
}

namespace game {

class EnemyRobotMover : public platform::Behaviour {
public:
    static constexpr float idleStep = 0.01f;  // per frame
    static constexpr float holdSeconds = 8;

    platform::Ref<platform::Animator> animator;
    int maxIdleAnim = 0;
    int random = 0;

    void Start() override;

    // Clip event: switches the robot's path-finding agent off.
    void DisableThings();

    platform::Coroutine IdleVariety();
};

}  // namespace game
