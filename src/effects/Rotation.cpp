/*
 * Turns its object about world Y each frame, whatever the object's own tilt.
 */
#include "effects/Rotation.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace game {

void Rotation::Update() { transform()->Rotate({0, 1, 0}, speed * platform::Time::deltaTime(), platform::Space::World); }

MECHA_COMPONENT(Rotation) {
    t.Field("speed", &Rotation::speed);
}

}  // namespace game
