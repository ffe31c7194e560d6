/*
 * The saved mode is read once in Awake, and OnEnable then uses it at each activation to pick the
 * objective box, so Awake has to run first. Free mode shows its text and replaces the scene's own
 * points target in Awake.
 */
#include "level/LevelStats.h"

#include "level/GameManager.h"
#include "common/SavedKeys.h"
#include "platform/core/Registry.h"
#include "platform/store/Prefs.h"

namespace game {

void LevelStats::Awake() {
    mode = platform::Prefs::GetInt(keys::mode);
    if (mode == modes::freeMode) {
        GameManager::instance->ActivateObjectiveBox(freemode);
        pointsToWin = freeModeTarget;
    }
}

void LevelStats::OnEnable() {
    // Free mode is left out because Awake has already put up its own text.
    if (showtext && mode != modes::freeMode && !openworld) GameManager::instance->ActivateObjectiveBox(message);
    if (openworld) GameManager::instance->ActivateOpenWorld(message);
}

MECHA_COMPONENT(LevelStats) {
    t.Field("showtext", &LevelStats::showtext);
    t.Field("time", &LevelStats::time);
    t.Field("pointsToWin", &LevelStats::pointsToWin);
    t.Field("message", &LevelStats::message);
    t.Field("freemode", &LevelStats::freemode);
    t.Field("mode", &LevelStats::mode);
    t.Field("openworld", &LevelStats::openworld);
}

}  // namespace game
