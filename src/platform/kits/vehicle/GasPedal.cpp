/*
 * Turns a held button into a throttle value that climbs with game time, and scales the pedal's
 * object while it is held. OnDisable puts both back itself rather than leaving it to a later
 * Update.
 */
#include "platform/kits/vehicle/GasPedal.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace platform {

void GasPedal::Awake() { restScale_ = transform()->localScale(); }

void GasPedal::Update() {
    if (!isPressed()) {
        value_ = 0;
    } else {
        // With rampTime 0.25, frames of 0.05 seconds add 0.2 each, so full throttle takes five
        // frames.
        value_ = rampTime > 0 ? math::Clamp01(value_ + Time::deltaTime() / rampTime) : 1.0f;
    }
    const bool pressed = isPressed();
    if (pressed != shownPressed_) {
        transform()->SetLocalScale(pressed ? restScale_ * pressedScale : restScale_);
        shownPressed_ = pressed;
    }
}

void GasPedal::OnDisable() {
    HoldButton::OnDisable();
    value_ = 0;
    if (shownPressed_) transform()->SetLocalScale(restScale_);
    shownPressed_ = false;
}

MECHA_COMPONENT(GasPedal) {
    t.Base<HoldButton>();
    t.Field("rampTime", &GasPedal::rampTime);
    t.Field("pressedScale", &GasPedal::pressedScale);
}

}  // namespace platform
