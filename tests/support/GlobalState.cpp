/*
 * Returns process-wide state to its starting point by replacing the saved-progress store and
 * nulling the game's static instance pointers. The same reset runs on construction and
 * destruction, so a test is shielded from what ran before it and leaves nothing for the next.
 */
#include "support/GlobalState.h"

#include "ads/AdsManager.h"
#include "enemies/EnemyCarAI.h"
#include "level/GameManager.h"
#include "level/LevelCompletedEffects.h"
#include "level/LevelTriggers.h"
#include "level/PointSystem.h"
#include "level/QuestTimer.h"
#include "level/SpawnEnemy.h"
#include "level/TimerUI.h"
#include "level/UIManager.h"
#include "level/Zombie_Respawn.h"
#include "menus/playerPreferenceManagerScript.h"
#include "platform/store/Prefs.h"

namespace testsupport {

ScopedGlobalState::ScopedGlobalState() { Reset(); }
ScopedGlobalState::~ScopedGlobalState() { Reset(); }

// The list is kept by hand. A singleton class missing from it would keep pointing at an object of
// an earlier test's engine after that engine is gone.
void ScopedGlobalState::Reset() {
    platform::Prefs::Use(nullptr);
    game::AdsManager::Instance = nullptr;
    game::EnemyCarAI::instance = nullptr;
    game::GameManager::instance = nullptr;
    game::LevelCompletedEffects::instance = nullptr;
    game::LevelTriggers::Instance = nullptr;
    game::PointSystem::instance = nullptr;
    game::QuestTimer::instance = nullptr;
    game::SpawnEnemy::instance = nullptr;
    game::TimerUI::instance = nullptr;
    game::UIManager::instance = nullptr;
    game::Zombie_Respawn::instance = nullptr;
    game::playerPreferenceManagerScript::instance = nullptr;
}

}  // namespace testsupport
