// The alternate level driver: its level start, its spawns and its rewards.
#include <string>
#include <vector>

#include "SpawningRig.h"
#include "level/LevelStats.h"
#include "level/PointSystem.h"
#include "common/SavedKeys.h"

namespace spawntest {
namespace {

// Brings up a PointSystem on a saved mode and level, lets time pass, and checks the level it
// opens, the enemies it puts out and the rewards it pays. The fixture writes the saved values
// first, then starts the game manager, builds the host with its levels, points and labels, and
// fills in the fields before the host enters the scene. The constructor also runs the first frame,
// so each test starts just after the level start. Results are read from the PointSystem itself,
// the game manager, the UI, the saved coins and the engine log.
class Points : public SpawningRig {
protected:
    Points() {
        // Saved before the game manager and the PointSystem exist; the start test expects both
        // values to show up in mode and levelNo.
        Prefs::SetInt(game::keys::mode, game::modes::openWorld);
        Prefs::SetInt(game::keys::CurrentLevel, 1);
        EnterGameManager();

        GameObject* host = Offstage("PointSystem");
        levels = Child("Levels", host, false);
        // The levels get 60, 61 and 62 s, so a reading of 61 can come from index 1 alone and a
        // wrong level shows up at once.
        for (int i = 0; i < 3; ++i) {
            GameObject* level = Child("Level" + std::to_string(i), levels, false);
            auto* stats = level->AddComponent<game::LevelStats>();
            stats->time = 60.0f + i;
            stats->pointsToWin = 1000;
        }
        starts = Child("PlayerPosition", host);
        Point("Start0", starts, {-7, 0, 3});
        spawns = Child("SpawnPoints", host);
        Point("Spawn0", spawns, {50, 0, 0});
        Point("Spawn1", spawns, {0, 0, 50});
        Point("Spawn2", spawns, {-50, 0, 0});  // never drawn

        ps = host->AddComponent<game::PointSystem>();
        ps->playerPosition = starts;
        ps->spawnPoints = &spawns->transform();
        for (const char* name : {"Tank", "Gunner"}) ps->enemies.push_back(&Offstage(name)->transform());
        ps->alwaysActiveEnemies = 3;
        ps->gained = Child("Gained", host)->AddComponent<Text>();
        ps->totalPTS = Child("Total", host)->AddComponent<Text>();
        ps->Levels = levels;
        ps->pointcounterbg = Child("PointCounter", host, false);
        ps->value = Child("RewardPop", host, false);
        // The host enters play with its fields already set; wiring them later would let the start
        // run on empty references.
        engine.EnterScene(host);
        engine.Step(kFrame);  // its first frame
    }
    // Every spawned enemy stands on one of the first two spawn points.
    void ExpectOnDrawablePoints() {
        // An empty list passes this loop without a check, so callers compare the number of enemies
        // first.
        for (GameObject* go : Spawned()) {
            const Vector3 p = go->transform().position();
            // Exact comparison: a spawn that shifted the enemy off its point, even slightly, would
            // fail.
            EXPECT_TRUE(p == Vector3(50, 0, 0) || p == Vector3(0, 0, 50)) << go->name;
        }
    }

    game::PointSystem* ps = nullptr;
    GameObject* levels = nullptr;
    GameObject* starts = nullptr;
    GameObject* spawns = nullptr;
};

TEST_F(Points, StartActivatesTheSavedLevelPlacesThePlayerAndSpawnsAfterTwoSeconds) {
    EXPECT_EQ(ps->mode, game::modes::openWorld);
    EXPECT_TRUE(levels->activeSelf());
    EXPECT_EQ(ps->levelNo, 1);
    // The saved level counts from zero: 1 picks the second child, while the label shown to the
    // player reads 2.
    EXPECT_EQ(ps->activeLevel.get(), levels->transform().GetChild(1)->gameObject());
    EXPECT_TRUE(ps->activeLevel->activeSelf());
    EXPECT_FALSE(levels->transform().GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(gm->levelnotext->text, "LEVEL: 2");
    // Index 1 carries 60 + 1 = 61 s, and both the game manager and the HUD clock must receive it.
    EXPECT_FLOAT_EQ(gm->targetTime, 61);
    EXPECT_FLOAT_EQ(game::TimerUI::instance->myTime, 61);
    EXPECT_FLOAT_EQ(ps->temphealth, 400);
    EXPECT_FLOAT_EQ(gm->healthbar->fillAmount(), 1);
    EXPECT_EQ(gm->activePlayer->transform().position(), Vector3(-7, 0, 3));
    EXPECT_TRUE(gm->activePlayer->activeSelf());
    EXPECT_TRUE(gm->mainCamera->activeSelf());
    EXPECT_TRUE(ui->playerControls->activeSelf());
    EXPECT_TRUE(gm->canvas[2]->activeSelf());
    EXPECT_EQ(gm->miniMapView->target.get(), gm->activePlayer.get());
    EXPECT_TRUE(ps->pointcounterbg->activeSelf());
    EXPECT_EQ(ps->totalPTS->text, "1000");
    EXPECT_EQ(ps->gained->text, "0");
    EXPECT_TRUE(engine.log().Contains("CurrentPoints0"));

    // The two runs bracket the two-second delay: nothing at 1.9 s, the full three enemies at 2.1
    // s.
    Run(1.9f);
    EXPECT_TRUE(Spawned().empty());
    Run(0.2f);
    EXPECT_EQ(Spawned().size(), 3u);
    ExpectOnDrawablePoints();
}

TEST_F(Points, RewardsPayCoinsFlashThePointsAndSpawnUntilTheTarget) {
    Run(2.1f);
    ASSERT_EQ(Spawned().size(), 3u);
    // Set after the level start, so the coin totals below count from exactly 100. Each reward adds
    // 30 coins whatever its size: 130, 160, 190, 220.
    Prefs::SetInt(game::keys::totalGolds, 100);

    // The reward is the input and the rest are running totals after it, so the rows depend on
    // their order. 400 + 500 = 900 is still short and brings a fifth enemy; 100 more makes exactly
    // 1000 and brings none.
    struct Row {
        int reward, points, spawned, coins;
    };
    // Target 1000: a reward below it brings one more enemy; reaching it does not.
    const Row rows[] = {{400, 400, 4, 130}, {500, 900, 5, 160}, {100, 1000, 5, 190}, {50, 1050, 5, 220}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.points);
        ps->AddToReward(row.reward);
        EXPECT_EQ(ps->currentPoints, row.points);
        EXPECT_EQ(ps->gained->text, std::to_string(row.points));
        EXPECT_TRUE(engine.log().Contains("CurrentPoints" + std::to_string(row.points)));
        // No time has passed since the reward, so the extra enemy must appear within the call
        // itself and not after a delay.
        EXPECT_EQ(Spawned().size(), static_cast<std::size_t>(row.spawned));
        EXPECT_EQ(Prefs::GetInt(game::keys::totalGolds), row.coins);
        EXPECT_TRUE(ps->value->activeSelf());
        EXPECT_EQ(ps->gained->color, (Color{0, 1, 0, 1}));
        // Brackets the end of the green flash, still on after 0.25 s and gone by 0.35 s. The next
        // row therefore starts from white text.
        Run(0.25f);
        EXPECT_EQ(ps->gained->color, (Color{0, 1, 0, 1}));
        Run(0.1f);
        EXPECT_EQ(ps->gained->color, (Color{1, 1, 1, 1}));
    }
    ExpectOnDrawablePoints();
}

}  // namespace
}  // namespace spawntest
