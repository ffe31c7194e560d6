/*
 * Turns axes, a button and a key into a world-space move vector, a sprint flag and a buffered
 * jump, refreshed every frame. Jumps from the button and from on-screen controls share one flag
 * and timestamp, which last until they are consumed, expire or the component is disabled.
 */
#include "platform/kits/character/ThirdPersonInput.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace platform {

namespace {
// Forward and right of a view, flattened onto the ground plane.
void GroundAxes(const Transform& view, Vector3& forward, Vector3& right) {
    forward = view.forward();
    if (std::fabs(forward.y) > 0.999f) {
        // Looking straight down (or up): the view's up (or down) points ahead.
        forward = view.up() * (forward.y > 0 ? -1.0f : 1.0f);
    }
    forward.y = 0;
    forward = math::Normalized(forward);
    if (forward == Vector3{0}) forward = math::kForward;
    // A quarter turn of forward on the ground: forward (0, 0, 1) gives right (1, 0, 0).
    right = Vector3{forward.z, 0, -forward.x};
}
}  // namespace

// With a jumpBuffer of 0.15, a press at 10.0 s still counts at 10.1 s but not at 10.2 s.
bool ThirdPersonInput::Fresh() const { return jump_ && engine().time().time - jumpAt_ <= jumpBuffer; }

bool ThirdPersonInput::jumpRequested() const { return Fresh(); }

// Clears the flag even when the press has expired, and reports true only for one still in time.
bool ThirdPersonInput::ConsumeJump() {
    const bool had = Fresh();
    jump_ = false;
    return had;
}

void ThirdPersonInput::Jump() {
    if (!isActiveAndEnabled()) return;
    jump_ = true;
    jumpAt_ = engine().time().time;
}

void ThirdPersonInput::Start() {
    // The key name is resolved once here; Update reads only the resulting code.
    sprintCode_ = KeyCodeFromName(sprintKey);
    if (!sprintKey.empty() && sprintCode_ == KeyCode::None)
        engine().log().Warning("ThirdPersonInput on " + gameObject()->Path() + ": sprintKey \"" + sprintKey +
                               "\" is no key name; sprinting by key is off");
}

void ThirdPersonInput::Update() {
    const float h = horizontalAxis.empty() ? 0.0f : Input::GetAxis(horizontalAxis);
    const float v = verticalAxis.empty() ? 0.0f : Input::GetAxis(verticalAxis);

    const Transform* view = cameraTransform.get();
    if (!view)
        if (Camera* cam = Camera::main()) view = cam->transform();
    Vector3 forward = math::kForward, right = math::kRight;
    if (view) GroundAxes(*view, forward, right);
    // Clamping stops diagonals from being faster: both axes at 1 would give a length of about
    // 1.41, while half-pushed sticks keep their smaller length.
    move_ = math::ClampMagnitude(forward * v + right * h, 1.0f);

    if (!jumpButton.empty() && Input::GetButtonDown(jumpButton)) Jump();
    if (!Fresh()) jump_ = false;
    sprint_ = sprintHeld_ || (sprintCode_ != KeyCode::None && Input::GetKey(sprintCode_));
}

void ThirdPersonInput::OnDisable() {
    move_ = Vector3{0};
    jump_ = false;
    sprint_ = false;
    // The on-screen sprint is let go as well, so it has to be set again after the component is
    // re-enabled.
    sprintHeld_ = false;
}

}  // namespace platform

using platform::ThirdPersonInput;
MECHA_COMPONENT(ThirdPersonInput) {
    t.Field("cameraTransform", &ThirdPersonInput::cameraTransform);
    t.Field("horizontalAxis", &ThirdPersonInput::horizontalAxis);
    t.Field("verticalAxis", &ThirdPersonInput::verticalAxis);
    t.Field("jumpButton", &ThirdPersonInput::jumpButton);
    t.Field("sprintKey", &ThirdPersonInput::sprintKey);
    t.Field("jumpBuffer", &ThirdPersonInput::jumpBuffer);
    t.Op("Jump", &ThirdPersonInput::Jump);
    t.Op("SetSprint", &ThirdPersonInput::SetSprint);
    // Reads input before the motor walks by it in the same frame.
    t.Priority(-20);
}
