#pragma once
// The car's boost button. Held (mouseDown) it widens the chase camera's
// third-person view to 85..100 degrees, presses the gas pedal and shows the
// wind, the flame and the light trails; released (mouseUp) it narrows the
// view back to 50..70, lets go of the pedal and hides them all. Switching
// the boost's object off puts the flame out, the view back and the pedal up,
// and leaves wind and trails as they are.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class noscontroller : public platform::Behaviour {
public:
    static constexpr float kBoostMinFov = 85, kBoostMaxFov = 100;
    static constexpr float kMinFov = 50, kMaxFov = 70;

    // The last one created.
    static inline platform::Ref<noscontroller> instance;

    platform::Ref<platform::GameObject> _chaseCam;  // carries the vehicle kit's CarCamera
    platform::Ref<platform::GameObject> _gas;       // carries the vehicle kit's GasPedal
    platform::Ref<platform::GameObject> _nos;       // boost flame
    platform::Ref<platform::GameObject> _windeffect;
    std::vector<platform::Ref<platform::GameObject>> _trails;

    void Awake() override;
    void OnDisable() override;

    void mouseDown();
    void mouseUp();
};

}  // namespace game
