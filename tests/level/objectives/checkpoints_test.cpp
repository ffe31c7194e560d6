// An open-world task's checkpoints (cleared by kills, cutscene ends and target
// volumes), the win signal, and each level's own set-up.
#include <climits>
#include <string>
#include <vector>

#include "ObjectivesRig.h"
#include "level/AutoPathDrawer.h"
#include "level/LevelStatistics.h"
#include "level/LevelStats.h"
#include "common/SavedKeys.h"
#include "level/particleCollider.h"
#include "platform/render/LineRenderer.h"

namespace objtest {
namespace {

using game::LevelStatistics;

// Takes an open-world task through its checkpoints and checks which object is shown, when the win
// signal is pending and what reaches the saved totals. Task builds the task object and leaves it
// in `tracker`, which Shown and the tests then read, so it has to run first. Events are direct
// calls that take no game time; the delayed win signal moves only when a test runs the engine.
// TargetVolumes adds volumes and guidance lines on top of this fixture. LevelSetUp is separate and
// checks which objective box a level opens when it becomes active.
class Checkpoints : public ObjectivesRig {
protected:
    // A task object with one inactive checkpoint object per count.
    LevelStatistics* Task(const std::vector<int>& counts, int checkpointObjects, int toWin) {
        GameObject* task = engine.CreateGameObject("Task3");
        tracker = task->AddComponent<LevelStatistics>();
        tracker->NumberOfEnemies = counts;
        // Kept apart from both list lengths so that a test can make the three disagree, as in
        // Task({1, 1, 1}, 2, 3).
        tracker->NumberOfCheckpoints = toWin;
        for (int i = 0; i < checkpointObjects; ++i) {
            GameObject* cp = engine.CreateGameObject("Checkpoint" + std::to_string(i));
            cp->transform().SetParent(&task->transform(), false);
            cp->SetActive(false);
            tracker->Checkpoints.push_back(cp);
        }
        // A second Task call in one test moves both `tracker` and the manager to the new task; the
        // older one stays in the scene.
        gm->LevelMg = tracker;
        return tracker;
    }
    // "1" for each active checkpoint object, "0" for each hidden one.
    std::string Shown() const {
        std::string s;
        // Character i stands for Checkpoints[i], so the string is as long as the object list: two
        // objects give "01", not "010". activeSelf ignores the state of the parent.
        for (const auto& cp : tracker->Checkpoints) s += cp->activeSelf() ? '1' : '0';
        return s;
    }
    // Null until Task has run.
    LevelStatistics* tracker = nullptr;
};

TEST_F(Checkpoints, EventsClearCheckpointsInOrderAndTheLastOneWinsTheTask) {
    // The counts add up to 2 + 1 + 3 = 6 events, one for each row below.
    Task({2, 1, 3}, 3, 3);
    tracker->StartCheckpoint();
    ASSERT_EQ(Shown(), "100");

    struct Row {
        int checkpoint, count;
        const char* shown;
    };
    // The state after each counted event; the last object stays shown.
    const Row rows[] = {{0, 1, "100"}, {1, 0, "010"}, {2, 0, "001"}, {2, 1, "001"}, {2, 2, "001"}, {3, 0, "001"}};
    // Counts from 1 because it is incremented in the trace. Event 2 is the one that clears
    // checkpoint 0, so the call by name is tested on an event that moves the task on.
    int event = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("event " + std::to_string(++event));
        // Cutscenes end their checkpoints through the operation's name; kills call it directly.
        if (event == 2)
            ASSERT_TRUE(tracker->CallOperation("UpdateKillCount"));
        else
            tracker->UpdateKillCount();
        // Event 2 meets the count of 2, so the index becomes 1 and the kill count restarts at 0.
        // Event 3 alone meets the count of 1. Events 4 to 6 count 1, 2 and then clear the last
        // checkpoint, leaving the index at 3.
        EXPECT_EQ(tracker->CurrentCheckpoint, row.checkpoint);
        EXPECT_EQ(tracker->EnemyKillCountIterator, row.count);
        EXPECT_EQ(Shown(), row.shown);
    }
    EXPECT_TRUE(tracker->completed());
    EXPECT_TRUE(tracker->IsInvoking("SendWinSignal"));

    // Kills while the win signal is on its way change nothing and index nothing,
    // and a late checkpoint event from the scene schedules no second signal.
    tracker->UpdateKillCount();
    tracker->UpdateKillCount();
    ASSERT_TRUE(tracker->CallOperation("UpdateCheckpoint"));
    EXPECT_EQ(tracker->CurrentCheckpoint, 3);
    // 3 is one past the last entry of NumberOfEnemies, so a further kill must not look up a count
    // with it.
    EXPECT_EQ(tracker->CurrentEnemyArrayIterator, 3);
    EXPECT_EQ(Shown(), "001");

    // 2.4 s and then 0.2 s more bracket the delay: nothing may be saved before the first mark, and
    // everything must be saved by 2.6 s.
    Run(2.4f);
    EXPECT_EQ(Prefs::GetInt(game::keys::totalLevel), 0);
    EXPECT_FALSE(ui->TaskCompleted->activeSelf());
    Run(0.2f);
    EXPECT_EQ(Prefs::GetInt(game::keys::totalLevel), 1);
    EXPECT_EQ(Prefs::GetInt(game::keys::totalGolds), 500);
    EXPECT_TRUE(ui->TaskCompleted->activeSelf());
    EXPECT_FALSE(tracker->IsInvoking("SendWinSignal"));
    // Longer than the whole delay, so a second signal scheduled by the late events would show up
    // as 2 levels and 1000 gold.
    Run(3.0f);
    EXPECT_EQ(Prefs::GetInt(game::keys::totalLevel), 1);
    EXPECT_EQ(Prefs::GetInt(game::keys::totalGolds), 500);
}

TEST_F(Checkpoints, WinSignalAddsToTheSavedTotals) {
    Prefs::SetInt(game::keys::totalLevel, 4);
    Prefs::SetInt(game::keys::totalGolds, 1200);
    Task({1}, 1, 1);
    // Called directly, so there is no delay to wait for. One win adds 1 level and 500 gold: 4
    // becomes 5 and 1200 becomes 1700.
    tracker->SendWinSignal();
    EXPECT_EQ(Prefs::GetInt(game::keys::totalLevel), 5);
    EXPECT_EQ(Prefs::GetInt(game::keys::totalGolds), 1700);
    EXPECT_TRUE(ui->TaskCompleted->activeSelf());
}

TEST_F(Checkpoints, TaskDataShorterThanItsCheckpointCountStopsWithAWarning) {
    {
        SCOPED_TRACE("more checkpoints to clear than objects");
        // Each count is 1, so one kill clears one checkpoint, and the second kill reaches index 2
        // with only objects 0 and 1 assigned.
        Task({1, 1, 1}, 2, 3);
        tracker->StartCheckpoint();
        tracker->UpdateKillCount();
        tracker->UpdateKillCount();  // checkpoint 2 has no object to show
        EXPECT_EQ(tracker->CurrentCheckpoint, 2);
        // The object of checkpoint 1 stays visible because there is no next one to take its place.
        EXPECT_EQ(Shown(), "01");
        EXPECT_TRUE(engine.log().Contains("Checkpoints[2], which does not exist (2 assigned"));
        EXPECT_TRUE(engine.log().Contains("nothing is shown for it, but its events still count"));
        EXPECT_FALSE(engine.log().Contains("cannot go past")) << "the task does go past it";
        tracker->UpdateKillCount();  // clearing it still wins
        EXPECT_TRUE(tracker->IsInvoking("SendWinSignal"));
    }
    // The log counts below must cover their own block only. The previous task still has its signal
    // pending, but no time passes in this test, and IsInvoking is asked of the new task.
    engine.log().Clear();
    {
        SCOPED_TRACE("fewer counts than checkpoints");
        Task({1}, 2, 2);
        tracker->StartCheckpoint();
        // The first kill clears checkpoint 0. The other two arrive at index 1, which has no count
        // to reach, so the index stays there and no win is scheduled.
        tracker->UpdateKillCount();
        tracker->UpdateKillCount();
        tracker->UpdateKillCount();
        EXPECT_EQ(tracker->CurrentCheckpoint, 1);
        EXPECT_FALSE(tracker->IsInvoking("SendWinSignal"));
        // Two kills hit the missing entry, yet the warning must appear once.
        EXPECT_EQ(engine.log().Count("NumberOfEnemies[1], which does not exist (1 assigned"), 1u);
        EXPECT_TRUE(engine.log().Contains("the task cannot go past it"));
    }
    engine.log().Clear();
    {
        SCOPED_TRACE("both lists short: each is reported");
        Task({1}, 0, 2);
        tracker->UpdateKillCount();  // checkpoint 1 has neither object nor count
        tracker->UpdateKillCount();
        EXPECT_EQ(engine.log().Count("Checkpoints[1], which does not exist (0 assigned"), 1u);
        EXPECT_EQ(engine.log().Count("NumberOfEnemies[1], which does not exist (1 assigned"), 1u);
    }
}

class TargetVolumes : public Checkpoints {
protected:
    // An inactive guidance line outside the scene, watched by its enabled flags.
    game::AutoPathDrawer* Drawer(const std::string& name) {
        GameObject* go = Offstage(name);
        go->AddComponent<LineRenderer>()->SetEnabled(false);
        auto* drawer = go->AddComponent<game::AutoPathDrawer>();
        // Both the drawer and its line start disabled, so a line found on later was switched on
        // during the test.
        drawer->SetEnabled(false);
        return drawer;
    }
    game::particleCollider* Target(GameObject* checkpoint, std::vector<game::AutoPathDrawer*> drawers) {
        // As a child of the checkpoint object, the target is inactive until that checkpoint is
        // shown.
        auto* target = Volume("Target", {0, 0, 0}, checkpoint)->AddComponent<game::particleCollider>();
        for (auto* d : drawers) target->pathdrawer.push_back(d);
        return target;
    }
    static bool LineOn(game::AutoPathDrawer* d) {
        // True only when both flags are on, so a false result does not tell which one is off; the
        // test below reads lineA's two flags separately for that reason.
        return d->enabled() && d->GetComponent<LineRenderer>()->enabled();
    }
};

TEST_F(TargetVolumes, PlayerReachingTheTargetClearsItsCheckpointAndSwitchesGuidanceOff) {
    Prefs::SetInt(game::keys::CurrentLevel_OpenWorld, 3);
    Task({1, 1, 1}, 3, 3);
    auto* lineA = Drawer("PathA");
    auto* lineB = Drawer("PathB");
    GameObject* cp1 = tracker->Checkpoints[1].get();
    auto* target = Target(cp1, {lineA, lineB});
    tracker->StartCheckpoint();
    tracker->UpdateKillCount();  // checkpoint 1 with the target volume is shown
    // Gives the newly shown target a frame to read the saved level number and turn its lines on.
    Step();
    EXPECT_EQ(target->levelNo, 3);
    EXPECT_TRUE(LineOn(lineA));
    EXPECT_TRUE(LineOn(lineB));

    // Only the player counts.
    GameObject* enemy = Body("Enemy", "Enemy", {0, 0, 20});
    // The enemy starts 20 m away, well outside the box that reaches 2 m from its centre, so this
    // move is a real entry.
    MoveTo(enemy, {0, 0, 0});
    EXPECT_EQ(tracker->CurrentCheckpoint, 1);

    MoveTo(player, {0, 0, 0});
    EXPECT_EQ(tracker->CurrentCheckpoint, 2);
    EXPECT_EQ(Shown(), "001");
    // activeSelf is the target's own flag, so hiding the parent checkpoint would not be enough to
    // make this pass.
    EXPECT_FALSE(target->gameObject()->activeSelf());
    EXPECT_FALSE(lineA->enabled());
    EXPECT_FALSE(lineA->GetComponent<LineRenderer>()->enabled());
    EXPECT_FALSE(LineOn(lineB));
}

TEST_F(TargetVolumes, TaskFiveHasNoGuidanceLines) {
    // Level 5 is the difference that matters here: with level 3 the test above finds the lines on
    // after the same steps.
    Prefs::SetInt(game::keys::CurrentLevel_OpenWorld, 5);
    Task({1}, 1, 1);
    auto* line = Drawer("Path");
    Target(tracker->Checkpoints[0].get(), {line});
    tracker->StartCheckpoint();
    Step();
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(line->GetComponent<LineRenderer>()->enabled());
}

// ---- A level's own set-up ----------------------------------------------------

class LevelSetUp : public ObjectivesRig {
protected:
    game::LevelStats* Level(bool showtext, bool openworld) {
        // Built outside the scene so that the fields are filled in before EnterScene activates the
        // level and they are read.
        level = Offstage("Level");
        auto* stats = level->AddComponent<game::LevelStats>();
        stats->showtext = showtext;
        stats->openworld = openworld;
        // Differs from the 100000 that free mode sets, so the table below can tell a kept target
        // from a replaced one.
        stats->pointsToWin = 2500;
        stats->message = "Destroy the robots";
        stats->freemode = "Survive";
        return stats;
    }
    bool ObjectiveBoxShown() const { return gm->Levelinfopanel->activeSelf(); }
    bool OpenWorldBoxShown() const { return gm->openworldinfopanel->activeSelf(); }
    GameObject* level = nullptr;
};

TEST_F(LevelSetUp, ModeAndFlagsChooseTheObjectiveBox) {
    struct Case {
        int mode;
        bool showtext, openworld;
        bool objectiveBox, openWorldBox;
        int target;
    };
    // Classic mode follows showtext, while free mode opens the objective box even without it and
    // replaces the target of 2500 with 100000.
    const Case cases[] = {
        {game::modes::classic, true, false, true, false, 2500},
        {game::modes::classic, false, false, false, false, 2500},
        {game::modes::openWorld, true, true, false, true, 2500},
        {game::modes::freeMode, true, false, true, false, 100000},
        {game::modes::freeMode, false, false, true, false, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " showtext " + std::to_string(c.showtext));
        Prefs::SetInt(game::keys::mode, c.mode);
        // The panels belong to the manager and outlive each level, so a box opened by the previous
        // case would otherwise still be showing.
        gm->Levelinfopanel->SetActive(false);
        gm->openworldinfopanel->SetActive(false);
        game::LevelStats* stats = Level(c.showtext, c.openworld);
        engine.EnterScene(level);
        EXPECT_EQ(stats->mode, c.mode);
        EXPECT_EQ(ObjectiveBoxShown(), c.objectiveBox);
        EXPECT_EQ(OpenWorldBoxShown(), c.openWorldBox);
        EXPECT_EQ(stats->pointsToWin, c.target);
        if (c.openWorldBox) EXPECT_EQ(gm->openworldpaneltext->text, "Destroy the robots");
        engine.DestroyImmediate(level);
    }
}

TEST_F(LevelSetUp, ObjectiveIsShownAgainOnEachActivation) {
    Prefs::SetInt(game::keys::mode, game::modes::openWorld);
    Level(false, true);
    engine.EnterScene(level);
    level->SetActive(false);
    // Reset while the level is inactive, so the box and text checked below can come only from the
    // second activation.
    gm->openworldinfopanel->SetActive(false);
    gm->openworldpaneltext->text = "old";
    level->SetActive(true);
    EXPECT_TRUE(OpenWorldBoxShown());
    EXPECT_EQ(gm->openworldpaneltext->text, "Destroy the robots");
}

TEST_F(Checkpoints, IndicesAndCountersOutsideTheirRangeNeitherCrashNorWrap) {
    struct Row {
        const char* name;
        int checkpoint;
        int expectedAfter;
        const char* shown;
    };
    // A negative index (scene data or automation) shows nothing; an index at
    // the int limit stays there and wins.
    const Row rows[] = {{"negative", -3, -2, "000"}, {"just below the first", -1, 0, "100"}, {"at the int limit", INT_MAX, INT_MAX, "000"}};
    // From -3 the index moves to -2, which is still no valid entry, so all objects are hidden.
    // From -1 it moves to 0 and the first object appears. INT_MAX has no next value and is kept.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Task({1, 1, 1}, 3, 3);
        tracker->CurrentCheckpoint = row.checkpoint;
        tracker->UpdateCheckpoint();
        EXPECT_EQ(tracker->CurrentCheckpoint, row.expectedAfter);
        EXPECT_EQ(Shown(), row.shown);
        // Destroys this row's task; `tracker` may be used again only after the next Task call.
        engine.ClearScene();
    }

    // Counters at the int limit stay there.
    Task({1}, 1, 1);
    // Adding 1 here would overflow an int. The counter has to hold at the limit, which is still
    // above the count of 1, so the wave clears.
    tracker->EnemyKillCountIterator = INT_MAX;
    tracker->UpdateKillCount();  // one more kill clears the wave, never wraps below its count
    EXPECT_EQ(tracker->CurrentCheckpoint, 1);
    EXPECT_TRUE(tracker->IsInvoking("SendWinSignal"));
    // EnemyIterator writes the kill total into this label, so it is assigned before the call.
    gm->enemydestroyer = Offstage("Killed")->AddComponent<Text>();
    gm->totalenemy = Offstage("Total")->AddComponent<Text>();
    gm->robotdestroycounter = INT_MAX;
    gm->EnemyIterator();
    EXPECT_EQ(gm->robotdestroycounter, INT_MAX);
    EXPECT_EQ(gm->enemydestroyer->text, "2147483647");
}

}  // namespace
}  // namespace objtest
