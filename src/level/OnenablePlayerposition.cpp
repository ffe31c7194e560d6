/*
 * On each activation it copies the position and rotation of playerposition to GameManager's
 * activePlayer, so both references must be set by then.
 */
#include "level/OnenablePlayerposition.h"

#include "level/GameManager.h"
#include "platform/core/Registry.h"

namespace game {

void OnenablePlayerposition::OnEnable() {
    const platform::Transform& target = *playerposition;
    GameManager::instance->activePlayer->transform().SetPositionAndRotation(target.position(), target.rotation());
}

MECHA_COMPONENT(OnenablePlayerposition) { t.Field("playerposition", &OnenablePlayerposition::playerposition); }

}  // namespace game
