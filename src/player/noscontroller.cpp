/*
 * Switches the boost's camera, pedal and effects as one set, with no flag that records whether the
 * boost is on. mouseDown and mouseUp each make the full set of calls for their side, so neither
 * depends on what came before. OnDisable covers a hold that is cut short before its release
 * arrives.
 */
#include "player/noscontroller.h"

#include "menus/ComponentOf.h"
#include "platform/core/Registry.h"
#include "platform/kits/vehicle/CarCamera.h"
#include "platform/kits/vehicle/GasPedal.h"

namespace game {

void noscontroller::Awake() { instance = this; }

void noscontroller::mouseDown() {
    ComponentOf<platform::CarCamera>(_chaseCam).SetFovRange(kBoostMinFov, kBoostMaxFov);
    ComponentOf<platform::GasPedal>(_gas).Press();
    _windeffect->SetActive(true);
    _nos->SetActive(true);
    for (const auto& trail : _trails) trail->SetActive(true);
}

void noscontroller::mouseUp() {
    ComponentOf<platform::CarCamera>(_chaseCam).SetFovRange(kMinFov, kMaxFov);
    ComponentOf<platform::GasPedal>(_gas).Release();
    _windeffect->SetActive(false);
    _nos->SetActive(false);
    for (const auto& trail : _trails) trail->SetActive(false);
}

void noscontroller::OnDisable() {
    // Removal at the end of a scene needs none of this, and the flame may be gone.
    if (!gameObject()->isInScene()) return;
    if (_nos) _nos->SetActive(false);
    // With no instance left, the camera and the pedal are not touched; the flame has already been
    // put out above.
    if (!instance) return;
    // The object and its component are tested separately, so one that is already gone is passed
    // over.
    if (_chaseCam)
        if (auto* camera = _chaseCam->GetComponent<platform::CarCamera>()) camera->SetFovRange(kMinFov, kMaxFov);
    if (_gas)
        if (auto* pedal = _gas->GetComponent<platform::GasPedal>()) pedal->Release();
}

MECHA_COMPONENT(noscontroller) {
    t.Field("_chaseCam", &noscontroller::_chaseCam);
    t.Field("_gas", &noscontroller::_gas);
    t.Field("_nos", &noscontroller::_nos);
    t.Field("_windeffect", &noscontroller::_windeffect);
    t.Field("_trails", &noscontroller::_trails);
    t.Op("mouseDown", &noscontroller::mouseDown);
    t.Op("mouseUp", &noscontroller::mouseUp);
}

}  // namespace game
