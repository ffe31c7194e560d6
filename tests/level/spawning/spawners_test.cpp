// Placed spawners, the zombie area spawner and the beast spawner: what they
// spawn, when and where.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "SpawningRig.h"
#include "level/EnemyInstantiatePosition.h"
#include "common/SavedKeys.h"
#include "level/SpawnEnemy.h"
#include "level/Zombie_Respawn.h"

namespace spawntest {
namespace {

using game::EnemyInstantiatePosition;

// Runs three kinds of spawner through simulated time and checks how many enemies appear, which
// ones, when and where. Each fixture fills in the spawner's fields while it is inactive or outside
// the scene, and delays count from the moment it enters play. The tests then run to just before
// and just after an expected spawn and compare the list of spawned objects, whose names end in
// "(Clone)".
class PlacedSpawner : public SpawningRig {
protected:
    PlacedSpawner() {
        EnterGameManager();
        fallback = Offstage("Fallback");
    }
    // An inactive spawner at (10, 0, 20) facing +X; activate it to start.
    EnemyInstantiatePosition* Spawner(float spawnTime = 3) {
        // The object is made inactive before the component is added, so callers can still set
        // flags on the returned spawner. Each call replaces host, so a test that needs several
        // spawners must finish with one before making the next.
        host = engine.CreateGameObject("Spawner");
        host->SetActive(false);
        host->transform().SetPosition({10, 0, 20});
        host->transform().SetEulerAngles({0, 90, 0});
        auto* s = host->AddComponent<EnemyInstantiatePosition>();
        s->spawnTime = spawnTime;
        // The template used when no kind flag is set; a chosen kind replaces it in this field.
        s->enemyPrefab = fallback;
        return s;
    }
    GameObject* fallback = nullptr;
    GameObject* host = nullptr;
};

TEST_F(PlacedSpawner, FirstKindFlagChoosesTheTemplate) {
    using Flag = bool EnemyInstantiatePosition::*;
    // The order matters: the same index selects the flag here, the name in kKinds and the template
    // in Enemies_OpenWorld. A flag moved in this list would be compared with the wrong enemy.
    const Flag flags[] = {&EnemyInstantiatePosition::isType1, &EnemyInstantiatePosition::isType2,
                          &EnemyInstantiatePosition::isType3, &EnemyInstantiatePosition::isDroid,
                          &EnemyInstantiatePosition::isBoss1, &EnemyInstantiatePosition::isBoss2,
                          &EnemyInstantiatePosition::isBoss3, &EnemyInstantiatePosition::isBoss4,
                          &EnemyInstantiatePosition::isDragon};
    for (int id = 0; id < 9; ++id) {
        SCOPED_TRACE(kKinds[id]);
        EnemyInstantiatePosition* s = Spawner(0.5f);
        s->*flags[id] = true;
        // Index 0 sets isType1 and isType2 and expects the first kind. The last index, 8, has no
        // later flag, so the test keeps the read inside the array.
        if (id + 1 < 9) s->*flags[id + 1] = true;  // a later flag loses
        host->SetActive(true);
        EXPECT_EQ(s->GM.get(), gm);
        Run(0.6f);
        EXPECT_EQ(SpawnedNames(), std::vector<std::string>{std::string(kKinds[id]) + "(Clone)"});
        EXPECT_EQ(s->enemyPrefab.get(), gm->Enemies_OpenWorld[id].get());
        // Removes this pass's enemies and spawner, so the next pass can again expect a list of
        // exactly one name.
        for (GameObject* go : Spawned()) engine.DestroyImmediate(go);
        engine.DestroyImmediate(host);
    }
}

TEST_F(PlacedSpawner, SpawnsAfterItsDelayAtItsOwnPlaceOnEachActivation) {
    Spawner(3);
    host->SetActive(true);
    // 2.9 s and then 3.1 s lie on either side of the 3 s delay.
    Run(2.9f);
    EXPECT_TRUE(Spawned().empty());
    Run(0.2f);
    ASSERT_EQ(SpawnedNames(), std::vector<std::string>{"Fallback(Clone)"});
    const Transform& enemy = Spawned()[0]->transform();
    EXPECT_EQ(enemy.position(), Vector3(10, 0, 20));
    EXPECT_NEAR(enemy.eulerAngles().y, 90, 1e-3f);

    // Switching the object off and on starts a new wait, so a second enemy joins the first after
    // another 3 s.
    host->SetActive(false);
    host->SetActive(true);
    Run(3.1f);
    EXPECT_EQ(Spawned().size(), 2u);
}

TEST_F(PlacedSpawner, KillBaseEnablerSpawnsOnceInItsLife) {
    EnemyInstantiatePosition* s = Spawner(1);
    s->isKillBaseEnabler = true;
    s->isBoss2 = true;
    host->SetActive(true);
    Run(1.2f);
    EXPECT_TRUE(s->isOnce);
    EXPECT_EQ(SpawnedNames(), std::vector<std::string>{"Boss2(Clone)"});
    host->SetActive(false);
    host->SetActive(true);
    // Three times the spawn delay, so a second spawn would have had ample time to appear.
    Run(3);
    EXPECT_EQ(Spawned().size(), 1u);
}

TEST_F(PlacedSpawner, RandomKindIsNeverABossOrDragon) {
    // With no delay, two frames are enough for each activation to spawn.
    EnemyInstantiatePosition* s = Spawner(0);
    s->isRandom = true;
    s->isDragon = true;  // ignored with isRandom
    host->SetActive(true);
    std::set<std::string> seen;
    // If the four kinds are drawn evenly, the chance that 80 draws miss one of them is below one
    // in a billion, so the exact set can be expected.
    for (int i = 0; i < 80; ++i) {
        host->SetActive(false);
        host->SetActive(true);
        Run(kFrame * 2);
    }
    for (GameObject* go : Spawned()) seen.insert(go->name);
    EXPECT_EQ(seen, (std::set<std::string>{"Type1(Clone)", "Type2(Clone)", "Type3(Clone)", "Droid(Clone)"}));
    // A random draw leaves the field alone, unlike a kind flag, which overwrites it.
    EXPECT_EQ(s->enemyPrefab.get(), fallback);
}

// ---- The zombie area spawner ---------------------------------------------------

class Zombies : public SpawningRig {
protected:
    // Accepts up to two kinds, the length of the name list. With one, the entry for the second
    // kind is left out on purpose.
    game::Zombie_Respawn* Area(int kinds) {
        area = engine.CreateDetached("ZombieArea");
        area->transform().SetPosition({100, 0, -50});
        area->transform().SetEulerAngles({0, 45, 0});
        auto* z = area->AddComponent<game::Zombie_Respawn>();
        const char* names[] = {"Walker", "Runner"};
        for (int i = 0; i < kinds; ++i) z->enemies.push_back(Offstage(names[i]));
        // Used as half sizes: enemies may stand up to 6 to either side in x and 3 in z. The height
        // is not drawn from here; the test expects a fixed 1 above the area.
        z->SpawnValues = {6, 0, 3};
        z->StartWait = 2;
        z->LeastWait = 1;
        z->MostWait = 1.5f;
        engine.EnterScene(area);
        return z;
    }
    int Count(const std::string& name) const {
        int n = 0;
        // A match counts as 1 and a mismatch as 0; the name must be given in full, with its
        // "(Clone)" ending.
        for (GameObject* go : Spawned()) n += go->name == name;
        return n;
    }
    GameObject* area = nullptr;
};

TEST_F(Zombies, SecondKindJoinsOnlyAfterSixtySecondsOfRunning) {
    game::Zombie_Respawn* z = Area(2);
    Run(1.9f);
    EXPECT_TRUE(Spawned().empty());
    Run(0.2f);
    EXPECT_EQ(Spawned().size(), 1u);

    Run(29);  // 31 s
    EXPECT_EQ(z->value, 1);
    Run(28);  // 59 s
    EXPECT_EQ(Count("Runner(Clone)"), 0);
    // Kept so that the check at 99 s can show walkers still arriving after the second kind has
    // joined.
    const int early = static_cast<int>(Spawned().size());
    // Intervals between 1 and 1.5 s: 57 s of spawning gives 39 to 58 zombies.
    EXPECT_GE(early, 39);
    // Both bounds include the first zombie at 2 s: 57 / 1.5 = 38 more makes 39, and 57 / 1 = 57
    // more makes 58.
    EXPECT_LE(early, 58);

    Run(40);  // 99 s
    EXPECT_EQ(z->value, 2);
    EXPECT_GT(Count("Runner(Clone)"), 3);
    EXPECT_GT(Count("Walker(Clone)"), early + 3);
    EXPECT_TRUE(z->SpawnWait >= 1 && z->SpawnWait <= 1.5f);
    for (GameObject* go : Spawned()) {
        SCOPED_TRACE(go->name);
        // Measured along the world axes although the area is turned 45 degrees. A box that turned
        // with it could reach (6 + 3) × 0.71, about 6.4, in z and break the limit of 3; only the
        // enemies' facing follows the area.
        const Vector3 offset = go->transform().position() - Vector3(100, 0, -50);
        EXPECT_LE(std::abs(offset.x), 6.0f);
        EXPECT_FLOAT_EQ(offset.y, 1.0f);
        EXPECT_LE(std::abs(offset.z), 3.0f);
        EXPECT_NEAR(go->transform().eulerAngles().y, 45, 1e-3f);
    }

    z->Stop = true;
    // Longer than the longest wait of 1.5 s, so a wait already under way when Stop was set has
    // ended before the count is taken.
    Run(2);
    const std::size_t stopped = Spawned().size();
    Run(10);
    EXPECT_EQ(Spawned().size(), stopped);
}

TEST_F(Zombies, SingleTemplateKeepsSpawningItsOneKindAndSaysSoOnce) {
    game::Zombie_Respawn* first = Area(1);
    // A second area does not take over the shared instance.
    engine.CreateGameObject("OtherArea")->AddComponent<game::Zombie_Respawn>();
    EXPECT_EQ(game::Zombie_Respawn::instance.get(), first);
    // Runs well past the 60 s at which a second kind would join, so the missing entry comes up,
    // yet the log may hold its message once only.
    Run(120);
    EXPECT_EQ(engine.log().Count("enemies[1] does not exist (1 assigned)"), 1u);
    // Even at the longest wait about 79 spawns fit into the 118 s after the start, so 60 leaves a
    // margin.
    EXPECT_GT(Count("Walker(Clone)"), 60);
}

// ---- The beast spawner ----------------------------------------------------------

class Beasts : public SpawningRig {
protected:
    // Dens stand at x = 10, 20, 30 and so on, each turned 30 degrees. Zero points leaves the
    // position list empty.
    game::SpawnEnemy* Spawner(int points) {
        GameObject* host = engine.CreateDetached("LionSpawner");
        auto* s = host->AddComponent<game::SpawnEnemy>();
        s->LionPrefab = Offstage("Lion");
        for (int i = 0; i < points; ++i)
            s->LionPosition.push_back(&Point("Den" + std::to_string(i), host, {10.0f * (i + 1), 0, 0}, 30)->transform());
        engine.EnterScene(host);
        return s;
    }
};

TEST_F(Beasts, SpawnTimesFollowTheSavedLevel) {
    struct Case {
        int level;
        std::vector<float> spawnTimes;  // with waitTime 2
    };
    // Levels 0 and 3 bring one beast at 2 s; level 4 brings another at 6 s, so the change lies
    // between 3 and 4.
    const Case cases[] = {{0, {2}}, {3, {2}}, {4, {2, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Level " + std::to_string(c.level));
        // Drops the previous case's spawner and beasts, so counts restart at zero and the new
        // spawner can become the instance.
        engine.ClearScene();
        Prefs::SetInt(game::keys::Level, c.level);
        game::SpawnEnemy* s = Spawner(3);
        EXPECT_EQ(game::SpawnEnemy::instance.get(), s);
        float now = 0;
        for (std::size_t i = 0; i < c.spawnTimes.size(); ++i) {
            // The variable now holds the time already run. For level 4 the runs are 1.9 and 0.2
            // (2.1 in all), then 6 - 0.1 - 2.1 = 3.8 and 0.2, which brackets 6 s.
            Run(c.spawnTimes[i] - 0.1f - now);
            EXPECT_EQ(Spawned().size(), i);
            Run(0.2f);
            EXPECT_EQ(Spawned().size(), i + 1);
            now = c.spawnTimes[i] + 0.1f;
        }
        // A long tail that would reveal a beast beyond the listed times.
        Run(10);
        EXPECT_EQ(Spawned().size(), c.spawnTimes.size());
        EXPECT_EQ(s->levelvalue, c.level);
        EXPECT_EQ(s->position, 1);
        for (GameObject* lion : Spawned()) {
            const Vector3 p = lion->transform().position();
            EXPECT_TRUE(p == Vector3(10, 0, 0) || p == Vector3(20, 0, 0) || p == Vector3(30, 0, 0));
            EXPECT_NEAR(lion->transform().eulerAngles().y, 30, 1e-3f);
        }
    }
}

// An empty position list must be harmless: nothing spawns and both counters stay at 0.
TEST_F(Beasts, NoPointsNoBeast) {
    game::SpawnEnemy* s = Spawner(0);
    Run(3);
    EXPECT_TRUE(Spawned().empty());
    EXPECT_EQ(s->position, 0);
    EXPECT_EQ(s->value, 0);
}

}  // namespace
}  // namespace spawntest
