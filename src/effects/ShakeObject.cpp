/*
 * Adds a random step to the object's position late in each frame until the timer set by
 * ShakeCamera has run below zero.
 */
#include "effects/ShakeObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace game {

void ShakeObject::ShakeCamera(float shakePower, float shakeDuration) {
    shakeAmount = shakePower;
    shakeTimer = shakeDuration;
}

void ShakeObject::LateUpdate() {
    // A timer of exactly 0 still takes one step; with the default shakeAmount of 0 that step has
    // no length.
    if (shakeTimer < 0 || platform::Time::deltaTime() <= 0) return;
    const platform::Vector2 step = engine().random().insideUnitCircle() * shakeAmount;
    platform::Transform& t = *transform();
    t.SetPosition(t.position() + platform::Vector3{step.x, step.y, 0});
    shakeTimer -= platform::Time::deltaTime();
}

MECHA_COMPONENT(ShakeObject) {
    t.Field("shakeTimer", &ShakeObject::shakeTimer);
    t.Field("shakeAmount", &ShakeObject::shakeAmount);
    t.Priority(200);  // after the follow camera's LateUpdate
}

}  // namespace game
