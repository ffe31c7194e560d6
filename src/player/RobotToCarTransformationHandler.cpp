/*
 * Switches two body objects as a pair and registers both methods by name, which is how a clip
 * reaches them.
 */
#include "player/RobotToCarTransformationHandler.h"

#include "platform/core/Registry.h"

namespace game {

void RobotToCarTransformationHandler::DisableRobot() {
    // Both references are followed directly, so both must be set before either operation is
    // called.
    robotBody1->SetActive(false);
    robotBody2->SetActive(false);
}

void RobotToCarTransformationHandler::EnableRobot() {
    robotBody1->SetActive(true);
    robotBody2->SetActive(true);
}

MECHA_COMPONENT(RobotToCarTransformationHandler) {
    t.Field("robotBody1", &RobotToCarTransformationHandler::robotBody1);
    t.Field("robotBody2", &RobotToCarTransformationHandler::robotBody2);
    t.Op("DisableRobot", &RobotToCarTransformationHandler::DisableRobot);
    t.Op("EnableRobot", &RobotToCarTransformationHandler::EnableRobot);
}

}  // namespace game
