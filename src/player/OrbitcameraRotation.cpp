/*
 * Orbits a camera sideways around a target while the pointer is held or the screen is touched.
 */
#include "player/OrbitcameraRotation.h"

#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace game {

void OrbitcameraRotation::Update() {
    using platform::Input;
    if (!Input::GetMouseButton(0) && Input::touchCount() == 0) return;
    // Not scaled by frame time, because the axis already measures motion: 2 units at speed 3 turn
    // the camera 6 degrees.
    cameraObj->transform()->RotateAround(target->transform().position(), platform::math::kUp,
                                         Input::GetAxis("Mouse X") * speed);
}

MECHA_COMPONENT(OrbitcameraRotation) {
    t.Field("cameraObj", &OrbitcameraRotation::cameraObj);
    t.Field("target", &OrbitcameraRotation::target);
    t.Field("speed", &OrbitcameraRotation::speed);
}

}  // namespace game
