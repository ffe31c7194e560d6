#include "enemies/EnemyCarAI.h"

#include "level/GameManager.h"
#include "platform/core/Registry.h"

namespace game {

void EnemyCarAI::Awake() {
    if (!instance) instance = this;
}

void EnemyCarAI::SetTarget() { TargetPlayer = &GameManager::instance->activePlayer->transform(); }

MECHA_COMPONENT(EnemyCarAI) {
    t.Field("TargetPlayer", &EnemyCarAI::TargetPlayer);
    t.Op("SetTarget", &EnemyCarAI::SetTarget);
}

}  // namespace game
