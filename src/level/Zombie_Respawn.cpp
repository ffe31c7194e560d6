/*
 * Spawns zombies from a coroutine whose inputs Update refreshes each frame. Start launches
 * waitSpawner, which sleeps for StartWait and then loops until Stop is set. Update and the
 * coroutine share SpawnWait, the next pause, and value, the bound for picking a template, so
 * difficulty grows with myTime without the loop knowing about time.
 */
#include "level/Zombie_Respawn.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace game {

namespace {
constexpr float kSecondKindAfter = 30;  // seconds of running time
constexpr float kThirdKindAfter = 60;
}  // namespace

void Zombie_Respawn::Awake() {
    if (!instance) instance = this;
}

void Zombie_Respawn::Start() { StartCoroutine(waitSpawner()); }

void Zombie_Respawn::Update() {
    // Drawn anew each frame; the coroutine uses whichever value is current when it begins a wait.
    SpawnWait = engine().random().Range(LeastWait, MostWait);
    myTime += platform::Time::deltaTime();
    // Both comparisons are strict, so at exactly 60 s value keeps what it had.
    if (myTime > kSecondKindAfter && myTime < kThirdKindAfter) value = 1;
    if (myTime > kThirdKindAfter) value = 2;
}

platform::Coroutine Zombie_Respawn::waitSpawner() {
    co_await platform::WaitForSeconds{static_cast<float>(StartWait)};
    // Stop is read once per round, so setting it during a wait prevents the next spawn.
    while (!Stop) {
        platform::Random& random = engine().random();
        // The integer range leaves out its upper end: value 0 or 1 gives index 0, value 2 gives
        // index 0 or 1.
        randEnemy = random.Range(0, value);
        if (randEnemy < static_cast<int>(enemies.size())) {
            const platform::Transform& here = *transform();
            const platform::Vector3 offset{random.Range(-SpawnValues.x, SpawnValues.x), 1.0f,
                                           random.Range(-SpawnValues.z, SpawnValues.z)};
            platform::Instantiate(*enemies[randEnemy], here.position() + offset, here.rotation());
        } else if (!reportedMissingKind_) {
            // A thin template list leaves the later kinds out instead of failing.
            reportedMissingKind_ = true;
            engine().log().Warning("Zombie_Respawn on " + gameObject()->Path() + ": enemies[" +
                                   std::to_string(randEnemy) + "] does not exist (" +
                                   std::to_string(enemies.size()) + " assigned); no zombie of that kind spawns");
        }
        co_await platform::WaitForSeconds{SpawnWait};
    }
}

void Zombie_Respawn::InstantiatechaseVehicle() {}

MECHA_COMPONENT(Zombie_Respawn) {
    t.Field("enemies", &Zombie_Respawn::enemies);
    t.Field("SpawnValues", &Zombie_Respawn::SpawnValues);
    t.Field("SpawnWait", &Zombie_Respawn::SpawnWait);
    t.Field("MostWait", &Zombie_Respawn::MostWait);
    t.Field("LeastWait", &Zombie_Respawn::LeastWait);
    t.Field("StartWait", &Zombie_Respawn::StartWait);
    t.Field("Stop", &Zombie_Respawn::Stop);
    t.Field("myTime", &Zombie_Respawn::myTime);
    t.Field("randEnemy", &Zombie_Respawn::randEnemy);
    t.Field("value", &Zombie_Respawn::value);
    t.Op("InstantiatechaseVehicle", &Zombie_Respawn::InstantiatechaseVehicle);
}

}  // namespace game
