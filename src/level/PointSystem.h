#pragma once
// An alternate level driver for scenes that start their level themselves
// instead of through GameManager's start-up (it still uses GameManager's and
// TimerUI's fields): it activates the saved classic level, places the player,
// spawns enemies and keeps its own points, paying coins for each reward and
// spawning a replacement while the target is not reached.
#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class Text;
}

namespace game {

class LevelStats;

class PointSystem : public platform::Behaviour {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    static constexpr float firstSpawnDelay = 2.0f;
    static constexpr float flashSeconds = 0.3f;
    static constexpr int coinsPerReward = 30;

    // Last created wins.
    static inline platform::Ref<PointSystem> instance;

    ObjectRef playerPosition;                             // children are start points
    platform::Ref<platform::Transform> spawnPoints;
    std::vector<platform::Ref<platform::Transform>> enemies;  // templates
    int randomEnemy = 0;
    int alwaysActiveEnemies = 0;
    platform::Ref<platform::Text> gained;
    platform::Ref<platform::Text> totalPTS;
    int currentPoints = 0;
    platform::Ref<LevelStats> levelStats;
    ObjectRef Levels;
    ObjectRef activeLevel;
    int levelNo = 0;
    float temphealth = 0;
    ObjectRef pointcounterbg;
    ObjectRef value;
    ObjectRef playercar;
    ObjectRef playercarController;
    int mode = 0;
    // Carried by the scene data; the driver does not read them.
    int countenemyspawner = 0;
    int num = 0;
    int spawnCounter = 0;
    bool spOnce = false;
    int count = 0;
    int levelenemydeadcount = 0;
    int points = 0;

    void Awake() override;
    void Start() override;

    void SpawnEnemy();
    void SpawnEnemy_Again();
    void AddToReward(int enemyPoints);
    void Back2OriginCOlor();
    void ShowPoints();

private:
    void PlacePlayer();
    void SpawnOne();
};

}  // namespace game
