#pragma once
// The beast spawner: waitTime seconds after the level begins it spawns one
// copy of LionPrefab at one of its points, chosen at random; from the fourth
// level of the alternate flow on ("Level" above 3) a second copy follows
// secondWaveDelay + waitTime seconds after the start.
#include <vector>

#include "platform/core/Behaviour.h"

namespace game {

class SpawnEnemy : public platform::Behaviour {
public:
    static constexpr float secondWaveDelay = 4.0f;
    static constexpr int secondWaveFromLevel = 3;  // "Level" above this spawns twice

    // Last created wins.
    static inline platform::Ref<SpawnEnemy> instance;

    platform::Ref<platform::GameObject> LionPrefab;
    float waitTime = 2;
    std::vector<platform::Ref<platform::Transform>> LionPosition;
    int position = 0;    // copies spawned by the latest enemySpawn
    int levelvalue = 0;  // saved "Level"
    int value = 1;       // the point drawn
    int count = 0;

    void Awake() override;
    void Start() override;

    void enemySpawn();
    void InstntiateNext();
    // Schedules one more enemySpawn after waitTime.
    void SpawnAgain();
};

}  // namespace game
