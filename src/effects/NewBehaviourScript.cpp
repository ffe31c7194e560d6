/*
 * Moves its object each frame by speed times frame time, so the pace does not depend on the frame
 * rate.
 */
#include "effects/NewBehaviourScript.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace game {

void NewBehaviourScript::Update() { transform()->Translate({speed * platform::Time::deltaTime(), 0, 0}, platform::Space::Self); }

MECHA_COMPONENT(NewBehaviourScript) {
    t.Field("speed", &NewBehaviourScript::speed);
}

}  // namespace game
