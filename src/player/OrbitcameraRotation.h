#pragma once
// Turns a camera around a target: while the primary pointer button (or a
// finger) is held, every frame by "Mouse X" × `speed` degrees about the
// world's vertical axis through the target.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class Camera;
}

namespace game {

class OrbitcameraRotation : public platform::Behaviour {
public:
    platform::Ref<platform::Camera> cameraObj;
    platform::Ref<platform::GameObject> target;
    float speed = 3;  // degrees per unit of horizontal pointer motion

    void Update() override;
};

}  // namespace game
