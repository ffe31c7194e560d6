/*
 * Starts an unscaled-time scale tween and returns its handle, so a caller can still attach a cycle
 * callback.
 */
#include "effects/UiTween.h"

#include "platform/core/GameObject.h"

namespace game::ui_tween {

platform::TweenHandle Squash(platform::GameObject* object, float x, float y, float seconds) {
    // Read now, so depth stays unchanged.
    const float z = object->transform().localScale().z;
    return platform::Tween::ScaleTo(object, {x, y, z}, seconds)
        .SetEase(platform::Ease::OutElastic)
        .SetLoops(platform::LoopType::PingPong)
        .SetIgnoreTimeScale(true);
}

}  // namespace game::ui_tween
