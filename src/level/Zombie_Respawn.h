#pragma once
// An area spawner: after StartWait seconds it keeps spawning zombies at random
// places of its area (half-extents SpawnValues.x and .z around itself, one
// metre up) at intervals between LeastWait and MostWait seconds, until Stop.
// The first 60 s of its own running time it spawns only enemies[0]; after that
// enemies[0] or enemies[1].
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Math.h"

namespace game {

class Zombie_Respawn : public platform::Behaviour {
public:
    // First created wins.
    static inline platform::Ref<Zombie_Respawn> instance;

    std::vector<platform::Ref<platform::GameObject>> enemies;
    platform::Vector3 SpawnValues{0, 0, 0};
    float SpawnWait = 0;
    float MostWait = 0;
    float LeastWait = 0;
    int StartWait = 0;
    bool Stop = false;
    float myTime = 0;
    int randEnemy = 0;
    int value = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    platform::Coroutine waitSpawner();
    // Scene event with nothing to do in this spawner.
    void InstantiatechaseVehicle();

private:
    bool reportedMissingKind_ = false;
};

}  // namespace game
