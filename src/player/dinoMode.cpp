/*
 * Forwards two flags to the game manager, whose instance must already exist when the object is
 * activated with either set.
 */
#include "player/dinoMode.h"

#include "level/GameManager.h"
#include "platform/core/Registry.h"

namespace game {

void dinoMode::OnEnable() {
    if (dinomode) GameManager::instance->DinoRobot();
    if (helimode) GameManager::instance->HeliMode();
}

MECHA_COMPONENT(dinoMode) {
    t.Field("dinomode", &dinoMode::dinomode);
    t.Field("helimode", &dinoMode::helimode);
}

}  // namespace game
