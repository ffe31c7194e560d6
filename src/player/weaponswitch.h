#pragma once
// Weapon cycling: the object's children are its weapons, exactly one of them
// active. SwitchWeapon (the switch button) asks for the next one, applied in
// the next frame: the index runs 0, 1, ... up to (children - 12) and back to 0,
// so the last 11 children are never chosen and stay off.
#include "platform/core/Behaviour.h"

namespace game {

class weaponswitch : public platform::Behaviour {
public:
    static constexpr int kNeverChosen = 12;  // the index wraps after (children - 12)

    int selectedweapon = 0;
    bool tru = false;  // a switch was asked for

    void Start() override;
    void Update() override;

    void SwitchWeapon();
    void SelectWeapon();
};

}  // namespace game
