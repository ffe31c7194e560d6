/*
 * Turns its object about world Z each frame; the minus sign makes a positive speed turn the
 * negative way.
 */
#include "effects/Rotation1.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace game {

void Rotation1::Update() { transform()->Rotate({0, 0, 1}, -speed * platform::Time::deltaTime(), platform::Space::World); }

MECHA_COMPONENT(Rotation1) {
    t.Field("speed", &Rotation1::speed);
}

}  // namespace game
