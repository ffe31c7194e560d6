/*
 * Turns a button press into a flag that Update uses up, so several presses before one frame move
 * the index a single step.
 */
#include "player/weaponswitch.h"

#include "platform/core/Registry.h"

namespace game {

void weaponswitch::Start() { SelectWeapon(); }

void weaponswitch::Update() {
    if (!tru) return;
    tru = false;
    const int previous = selectedweapon;
    // With 14 children the limit is 2, so the index runs 0, 1, 2, 0. With 12 or fewer it stays at
    // 0.
    if (selectedweapon < transform()->childCount() - kNeverChosen)
        ++selectedweapon;
    else
        selectedweapon = 0;
    if (selectedweapon != previous) SelectWeapon();
}

void weaponswitch::SwitchWeapon() { tru = true; }

void weaponswitch::SelectWeapon() {
    int i = 0;
    for (platform::Transform* weapon : transform()->children()) weapon->gameObject()->SetActive(i++ == selectedweapon);
}

MECHA_COMPONENT(weaponswitch) {
    t.Field("selectedweapon", &weaponswitch::selectedweapon);
    t.Field("tru", &weaponswitch::tru);
    t.Op("SwitchWeapon", &weaponswitch::SwitchWeapon);
    t.Op("SelectWeapon", &weaponswitch::SelectWeapon);
}

}  // namespace game
