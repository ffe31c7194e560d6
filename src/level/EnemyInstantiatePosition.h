#pragma once
// A placed spawner: some time after it is activated it spawns one enemy of a
// chosen kind at its own place and heading. The kind is the first kind flag
// set (ids 0 to 8 of GameManager's open-world templates, in the order of the
// flags), a random basic kind (0 to 3) with isRandom, else `enemyPrefab`.
// A kill-base enabler spawns once in its life, from its first active frame.
#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"

namespace game {

class GameManager;

class EnemyInstantiatePosition : public platform::Behaviour {
public:
    // Kinds drawn with isRandom: types 1 to 3 and the droid.
    static constexpr int randomKinds = 4;

    platform::Ref<platform::GameObject> enemyPrefab;
    bool isKillBaseEnabler = false;
    float spawnTime = 0;
    bool isType1 = false;
    bool isType2 = false;
    bool isType3 = false;
    bool isDroid = false;
    bool isBoss1 = false;
    bool isBoss2 = false;
    bool isBoss3 = false;
    bool isBoss4 = false;
    bool isDragon = false;
    bool isRandom = false;
    platform::Ref<GameManager> GM;
    bool isOnce = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    platform::Coroutine SpawnEnemy();

    // The open-world template id the kind flags choose, or -1 with none set.
    int FlaggedKind() const;
};

}  // namespace game
