#pragma once
// The car's on-screen controls: a canvas with steering buttons (left and
// right), a brake and the gas pedal. The CarController reads it each step
// through steer(), throttle() and braking(); with the canvas hidden its
// controls let go and it reads as untouched.
//
// Create() builds the standard layout: the steering pair at the bottom left,
// the brake and the gas pedal at the bottom right, on a canvas that scales
// from 1280 x 720.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/kits/vehicle/GasPedal.h"
#include "platform/kits/vehicle/HoldButton.h"

namespace platform {

class Engine;

class CarControlCanvas : public Behaviour {
public:
    Ref<HoldButton> steerLeftButton;
    Ref<HoldButton> steerRightButton;
    Ref<HoldButton> brakeButton;
    Ref<GasPedal> gasPedal;

    // -1 (left) .. 1 (right); both held cancel out.
    float steer() const;
    // 0..1, from the gas pedal.
    float throttle() const;
    bool braking() const;

    // A new control canvas at the root of the running scene, named `name`,
    // with its buttons as children "SteerLeft", "SteerRight", "Brake", "Gas".
    static CarControlCanvas* Create(Engine& engine, const std::string& name = "CarControls");

private:
    bool Held(const Ref<HoldButton>& button) const;
};

}  // namespace platform
