#pragma once
// Keys and gamepad buttons for the hold-to-fire buttons of a form's canvas
// (the dragon's breath): while its object is active, each key of `keys`
// going down sends the press of the EventTrigger at the same place in
// `triggers`, and coming up sends its release, as a finger on the button
// would. Switched off (a form change) with a key still held, it sends the
// release, so nothing keeps firing behind a hidden canvas.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class EventTrigger;
}

namespace game {

class HoldKeys : public platform::Behaviour {
public:
    std::vector<std::string> keys;  // as KeyCode names them: "F", "JoystickButton5"
    std::vector<platform::Ref<platform::EventTrigger>> triggers;

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    std::vector<bool> held_;
};

}  // namespace game
