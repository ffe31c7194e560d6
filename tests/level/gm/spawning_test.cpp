// Enemy waves, single replacements and flying enemies.
#include <set>

#include "GameplayRig.h"
#include "platform/core/Registry.h"

namespace gmtest {
namespace {

// Checks how gm puts enemies into a level: waves from SpawnEnemy, replacements from
// SpawnEnemyOnce, flying ones from SpawnEnemyCarAi, and template lookup by id. SetUp starts play
// and puts the player at the origin, so a point on one axis lies as far away as its coordinate
// says. The tests set the cap (alwaysActiveEnemies), the live count (num) and the latches
// (spawnOnce, spOnce) by hand, then judge the result by the names and places of the clones. Kill
// reports reach the replacement path through the UI's AddToReward and a delay.
class Spawning : public GameplayRig {
protected:
    void SetUp() override {
        Play();
        gm->activePlayer->transform().SetPosition({0, 0, 0});
    }
    // Works on x and z only, and the set merges enemies that share a point, so it tells which
    // points were used but not how often.
    std::set<std::pair<float, float>> SpawnedPlaces() {
        std::set<std::pair<float, float>> out;
        for (GameObject* e : Spawned()) out.insert({e->transform().position().x, e->transform().position().z});
        return out;
    }
};

TEST_F(Spawning, WaveAvoidsTheLastPointAndPointsNearThePlayer) {
    AddSpawnPoint({30, 0, 0});    // within 50: never used
    AddSpawnPoint({0, 0, 80});
    AddSpawnPoint({-120, 0, 0});
    AddSpawnPoint({300, 0, 0});   // last child: never drawn
    // A wave this large gives both eligible points and several templates room to turn up; a small
    // one could miss one by chance.
    gm->alwaysActiveEnemies = 40;
    gm->SpawnEnemy();

    const auto spawned = Spawned();
    ASSERT_EQ(spawned.size(), 40u);
    EXPECT_EQ(SpawnedPlaces(), (std::set<std::pair<float, float>>{{0, 80}, {-120, 0}}));
    EXPECT_FALSE(gm->spawnOnce);
    EXPECT_EQ(gm->alwaysActiveEnemies, 40);
    // The first enemy of a level is the first template; later ones vary.
    EXPECT_EQ(spawned[0]->name, "Enemy0(Clone)");
    std::set<std::string> kinds;
    for (GameObject* e : spawned) kinds.insert(e->name);
    EXPECT_GT(kinds.size(), 1u);
    for (const std::string& k : kinds) EXPECT_NE(k, "Enemy3(Clone)");
}

TEST_F(Spawning, LaterWavesSpawnOneAndLowerTheCapForGood) {
    AddSpawnPoint({100, 0, 0});
    gm->SpawnEnemy();
    // The cap is left at its starting value here, and the first wave fills it with three.
    EXPECT_EQ(Spawned().size(), 3u);
    gm->SpawnEnemy();
    EXPECT_EQ(Spawned().size(), 4u);
    EXPECT_EQ(gm->alwaysActiveEnemies, 1);
}

TEST_F(Spawning, PlayerNearEveryPointStillGetsAWaveAtTheFarthest) {
    AddSpawnPoint({10, 0, 0});
    AddSpawnPoint({0, 0, -40});
    AddSpawnPoint({20, 0, 0});
    AddSpawnPoint({500, 0, 0});  // last child: not drawable even when far
    gm->SpawnEnemy();
    ASSERT_EQ(Spawned().size(), 3u);
    // The distances are 10, 40 and 20, so no drawable point reaches 50 and the fallback takes the
    // one at 40. Distance decides, not the sign of the coordinate.
    EXPECT_EQ(SpawnedPlaces(), (std::set<std::pair<float, float>>{{0, -40}}));
}

TEST_F(Spawning, OneOrTwoPointsAlwaysUseTheFirst) {
    // The points stay between rounds: the first adds x = 100, the second x = 200. With two points
    // the second is the last child, so only the first can be drawn.
    for (int points : {1, 2}) {
        SCOPED_TRACE(points);
        for (GameObject* e : Spawned()) engine.DestroyImmediate(e);
        while (spawnRoot->transform().childCount() < points)
            AddSpawnPoint({100.0f * (spawnRoot->transform().childCount() + 1), 0, 0});
        // Without this the second round would count as a later wave, since the first round's wave
        // cleared the flag.
        gm->spawnOnce = true;
        gm->SpawnEnemy();
        EXPECT_EQ(SpawnedPlaces(), (std::set<std::pair<float, float>>{{100, 0}}));
    }
}

TEST_F(Spawning, NoSpawnPointsSpawnNothingAndSayItOnce) {
    gm->SpawnEnemy();
    gm->SpawnEnemy();
    gm->spOnce = false;
    gm->SpawnEnemyOnce(0);
    EXPECT_TRUE(Spawned().empty());
    // Three calls through two different methods share one report.
    EXPECT_EQ(engine.log().Count("has no spawn points"), 1u);
    EXPECT_TRUE(gm->spOnce);
}

TEST_F(Spawning, SingleSpawnRespectsTheCapAndAlwaysLatches) {
    AddSpawnPoint({10, 0, 0});  // no distance test for replacements
    AddSpawnPoint({60, 0, 0});
    AddSpawnPoint({90, 0, 0});  // last child: never used
    gm->alwaysActiveEnemies = 2;

    gm->num = 2;
    gm->SpawnEnemyOnce(3);
    EXPECT_TRUE(Spawned().empty());
    EXPECT_TRUE(gm->spOnce);

    // There is room below the cap now, so only the latch set by the refused call can hold this
    // spawn back.
    gm->num = 1;
    gm->SpawnEnemyOnce(3);  // latched: nothing until cleared
    EXPECT_TRUE(Spawned().empty());

    std::set<float> used;
    for (int i = 0; i < 30; ++i) {
        gm->spOnce = false;
        const std::size_t before = Spawned().size();
        gm->SpawnEnemyOnce(0);
        ASSERT_EQ(Spawned().size(), before + 1);
        GameObject* last = Spawned().back();
        used.insert(last->transform().position().x);
        // spawnCounter ends one above the child index of the point used: 1 for x = 10 (index 0), 2
        // for x = 60 (index 1).
        EXPECT_EQ(gm->spawnCounter, last->transform().position().x == 10 ? 1 : 2);
    }
    EXPECT_EQ(used, (std::set<float>{10, 60}));
}

TEST_F(Spawning, KilledRobotIsReplacedSevenSecondsLaterBelowTheCap) {
    AddSpawnPoint({100, 0, 0});
    AddSpawnPoint({200, 0, 0});
    gm->alwaysActiveEnemies = 2;

    gm->num = 1;  // one of two robots died
    ui->AddToReward(500, 0);
    Run(6.9f);
    EXPECT_TRUE(Spawned().empty());
    // 6.9 + 0.2 = 7.1 s, just past the seven-second delay.
    Run(0.2f);
    EXPECT_EQ(Spawned().size(), 1u);

    gm->num = 2;  // back at the cap before the delay ran out
    ui->AddToReward(500, 0);
    Run(7.2f);
    EXPECT_EQ(Spawned().size(), 1u);
}

// The kill report with a spawn value is the two-argument form of the same
// operation by name, as automation reaches it.
TEST_F(Spawning, KillReportByNameTakesTheSpawnValue) {
    AddSpawnPoint({100, 0, 0});
    gm->alwaysActiveEnemies = 2;
    gm->num = 1;
    const platform::OpInfo* op = ui->type().FindOp("AddToReward");
    // A missing operation or two-argument form ends the test here, before either is called
    // through.
    ASSERT_TRUE(op && op->callPair);
    const int before = ui->currentPoints;
    op->callPair(*ui, 500, 0);
    EXPECT_EQ(ui->currentPoints, before + 500);
    Run(7.1f);
    EXPECT_EQ(Spawned().size(), 1u);
    op->call(*ui, 10);  // the one-argument form still replaces no one
    Run(7.1f);
    EXPECT_EQ(Spawned().size(), 1u);
}

TEST_F(Spawning, FlyingEnemiesUseAllButTheLastPoint) {
    GameObject* near = Make("Air0", root);
    near->transform().SetPosition({1, 50, 1});
    GameObject* unused = Make("Air1", root);
    unused->transform().SetPosition({2, 50, 2});
    gm->CarSpawnAi = {near, unused};
    // Unlike the points, the last template can be drawn too.
    gm->FlyingEnemy = {engine.CreateDetached("Drone"), engine.CreateDetached("Jet")};
    std::set<std::string> kinds;
    for (int i = 0; i < 20; ++i) gm->SpawnEnemyCarAi();
    for (GameObject* e : Spawned()) {
        kinds.insert(e->name);
        EXPECT_EQ(e->transform().position(), Vector3(1, 50, 1));
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"Drone(Clone)", "Jet(Clone)"}));
}

TEST_F(Spawning, PlacedSpawnersFindTemplatesById) {
    gm->Enemies_OpenWorld = {enemyTemplates[0], enemyTemplates[2]};
    // The id is an index into Enemies_OpenWorld, not into the rig's templates: 1 gives its second
    // entry, and 2, equal to its size, throws.
    EXPECT_EQ(gm->GetEnemyWithID(1).get(), enemyTemplates[2]);
    EXPECT_THROW(gm->GetEnemyWithID(2), MissingReference);
}

}  // namespace
}  // namespace gmtest
