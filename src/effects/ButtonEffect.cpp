/*
 * Tilts the object once, then leaves it to an endless ping-pong tween.
 */
#include "effects/ButtonEffect.h"

#include "platform/core/Registry.h"
#include "platform/tween/Tween.h"

namespace game {

void ButtonEffect::Start() {
    platform::Transform& t = *transform();
    // The tilt comes before the angles are read and the tween is made, so the swing starts from
    // the tilted pose.
    t.Rotate({0, 0, 5});
    const platform::Vector3 e = t.localEulerAngles();
    platform::Tween::RotateTo(gameObject(), {e.x, e.y, -15}, 0, platform::Space::Self)
        .SetSpeed(60)
        .SetEase(platform::Ease::Linear)
        .SetLoops(platform::LoopType::PingPong)
        .SetIgnoreTimeScale(true);
}

MECHA_COMPONENT(ButtonEffect) {}

}  // namespace game
