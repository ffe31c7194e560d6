/*
 * Start schedules the spawns by name, and enemySpawn draws a fresh point for each one, so two
 * copies may use the same point. The names passed to Invoke must match the operations registered
 * at the bottom.
 */
#include "level/SpawnEnemy.h"

#include "common/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/store/Prefs.h"

namespace game {

void SpawnEnemy::Awake() { instance = this; }

void SpawnEnemy::Start() {
    levelvalue = platform::Prefs::GetInt(keys::Level);
    Invoke("enemySpawn", waitTime);
    // SpawnAgain waits waitTime once more. With waitTime at 2, the copies come 2 and 6 seconds
    // after the start.
    if (levelvalue > secondWaveFromLevel) Invoke("SpawnAgain", secondWaveDelay);
}

void SpawnEnemy::SpawnAgain() { Invoke("enemySpawn", waitTime); }

void SpawnEnemy::enemySpawn() {
    const int points = static_cast<int>(LionPosition.size());
    value = engine().random().Range(0, points);
    // Cleared before the empty check, so position reads 0 when there was no point to spawn at and
    // 1 after a spawn.
    position = 0;
    if (points == 0) return;
    const platform::Transform& at = *LionPosition[value];
    platform::Instantiate(*LionPrefab, at.position(), at.rotation());
    position = 1;
}

// Only draws a new value; nothing is spawned here.
void SpawnEnemy::InstntiateNext() { value = engine().random().Range(0, static_cast<int>(LionPosition.size())); }

MECHA_COMPONENT(SpawnEnemy) {
    t.Field("LionPrefab", &SpawnEnemy::LionPrefab);
    t.Field("waitTime", &SpawnEnemy::waitTime);
    t.Field("LionPosition", &SpawnEnemy::LionPosition);
    t.Field("position", &SpawnEnemy::position);
    t.Field("levelvalue", &SpawnEnemy::levelvalue);
    t.Field("value", &SpawnEnemy::value);
    t.Field("count", &SpawnEnemy::count);
    t.Op("enemySpawn", &SpawnEnemy::enemySpawn);
    t.Op("InstntiateNext", &SpawnEnemy::InstntiateNext);
    t.Op("SpawnAgain", &SpawnEnemy::SpawnAgain);
}

}  // namespace game
