/*
 * Merges polled buttons and press/release calls into one lift value and hands it to the controller
 * every frame. That includes 0 when nothing is held, so a lift set elsewhere is overwritten while
 * the panel runs.
 */
#include "platform/kits/helicopter/HelicopterControlPanel.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/kits/helicopter/HelicopterController.h"
#include "platform/ui/Button.h"

namespace platform {

namespace {
bool Held(const Ref<Button>& button) {
    const Button* b = button.get();
    // A button disabled or made non-interactable under the finger counts as released.
    return b && b->isActiveAndEnabled() && b->interactable && b->isPressed();
}
}  // namespace

float HelicopterControlPanel::lift() const {
    const bool up = upHeld_ || Held(upButton);
    const bool down = downHeld_ || Held(downButton);
    return (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f);
}

void HelicopterControlPanel::Update() {
    if (HelicopterController* c = controller.get()) c->SetLift(lift());
}

void HelicopterControlPanel::OnDisable() {
    upHeld_ = downHeld_ = false;
    // Update no longer runs once disabled, so the controller would otherwise keep the last lift it
    // was given.
    if (HelicopterController* c = controller.get()) c->SetLift(0);
}

}  // namespace platform

using platform::HelicopterControlPanel;
MECHA_COMPONENT(HelicopterControlPanel) {
    t.Field("controller", &HelicopterControlPanel::controller);
    t.Field("upButton", &HelicopterControlPanel::upButton);
    t.Field("downButton", &HelicopterControlPanel::downButton);
    t.Op("PressUp", &HelicopterControlPanel::PressUp);
    t.Op("ReleaseUp", &HelicopterControlPanel::ReleaseUp);
    t.Op("PressDown", &HelicopterControlPanel::PressDown);
    t.Op("ReleaseDown", &HelicopterControlPanel::ReleaseDown);
    // Hands the lift over before the flight model's next step.
    t.Priority(-20);
}
