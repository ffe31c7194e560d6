/*
 * Waits spawnTime seconds and then creates one enemy where this object stands. Awake finds the
 * GameManager that supplies the templates. After that either OnEnable or, for a kill-base enabler,
 * Update starts the SpawnEnemy coroutine.
 */
#include "level/EnemyInstantiatePosition.h"

#include "level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace game {

void EnemyInstantiatePosition::Awake() { GM = engine().FindObjectOfType<GameManager>(); }

void EnemyInstantiatePosition::OnEnable() {
    if (!isKillBaseEnabler) StartCoroutine(SpawnEnemy());
}

void EnemyInstantiatePosition::Update() {
    // isOnce is not cleared again here, so disabling and enabling the object brings no second
    // spawn.
    if (isKillBaseEnabler && !isOnce) {
        StartCoroutine(SpawnEnemy());
        isOnce = true;
    }
}

int EnemyInstantiatePosition::FlaggedKind() const {
    // The position in this list is the template id: isDroid is 3 and isDragon is 8. With several
    // flags set the lowest id wins, so the order must match GameManager's list.
    const bool flags[] = {isType1, isType2, isType3, isDroid, isBoss1, isBoss2, isBoss3, isBoss4, isDragon};
    for (int id = 0; id < static_cast<int>(std::size(flags)); ++id)
        if (flags[id]) return id;
    return -1;
}

platform::Coroutine EnemyInstantiatePosition::SpawnEnemy() {
    co_await platform::WaitForSeconds{spawnTime};
    platform::Ref<platform::GameObject> chosen = enemyPrefab;
    if (isRandom) {
        // The upper bound is exclusive, so 4 kinds give ids 0 to 3. isRandom outranks the kind
        // flags.
        chosen = GM->GetEnemyWithID(engine().random().Range(0, randomKinds));
    } else if (const int id = FlaggedKind(); id >= 0) {
        // The flagged kind also replaces the scene's enemyPrefab, while a random pick leaves it
        // alone.
        enemyPrefab = GM->GetEnemyWithID(id);
        chosen = enemyPrefab;
    }
    const platform::Transform& here = *transform();
    platform::Instantiate(*chosen, here.position(), here.rotation());
}

MECHA_COMPONENT(EnemyInstantiatePosition) {
    t.Field("enemyPrefab", &EnemyInstantiatePosition::enemyPrefab);
    t.Field("isKillBaseEnabler", &EnemyInstantiatePosition::isKillBaseEnabler);
    t.Field("spawnTime", &EnemyInstantiatePosition::spawnTime);
    t.Field("isType1", &EnemyInstantiatePosition::isType1);
    t.Field("isType2", &EnemyInstantiatePosition::isType2);
    t.Field("isType3", &EnemyInstantiatePosition::isType3);
    t.Field("isDroid", &EnemyInstantiatePosition::isDroid);
    t.Field("isBoss1", &EnemyInstantiatePosition::isBoss1);
    t.Field("isBoss2", &EnemyInstantiatePosition::isBoss2);
    t.Field("isBoss3", &EnemyInstantiatePosition::isBoss3);
    t.Field("isBoss4", &EnemyInstantiatePosition::isBoss4);
    t.Field("isDragon", &EnemyInstantiatePosition::isDragon);
    t.Field("isRandom", &EnemyInstantiatePosition::isRandom);
    t.Field("GM", &EnemyInstantiatePosition::GM);
    t.Field("isOnce", &EnemyInstantiatePosition::isOnce);
}

}  // namespace game
