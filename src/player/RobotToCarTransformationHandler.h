#pragma once
// On the robot-car change model: the transformation clip hides the robot's
// body parts while the car shape shows (DisableRobot) and shows them again
// (EnableRobot).
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class RobotToCarTransformationHandler : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> robotBody1;
    platform::Ref<platform::GameObject> robotBody2;

    void DisableRobot();
    void EnableRobot();
};

}  // namespace game
