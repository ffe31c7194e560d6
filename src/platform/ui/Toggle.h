#pragma once
// An on/off switch: a click flips isOn and calls onValueChanged with the new
// state as a bool.
#include "platform/core/Behaviour.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Toggle : public Behaviour, public PointerHandler {
public:
    bool interactable = true;
    UiEvent onValueChanged{ArgType::Bool};

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

    bool Takes(PointerEvent e) const override { return e == PointerEvent::Down || e == PointerEvent::Up || e == PointerEvent::Click; }
    void OnPointerClick(PointerEventData&) override;

private:
    friend struct ToggleFields;
    bool isOn_ = true;
};

}  // namespace platform
