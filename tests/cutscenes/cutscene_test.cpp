// The level's cutscenes: each component's shots in order, what they hide and
// bring back, the kill they count, and the captions of the dialogue box.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cutscenes/CutScene1.h"
#include "cutscenes/CutScene2.h"
#include "cutscenes/CutScene4.h"
#include "cutscenes/CutScene5.h"
#include "cutscenes/CutScene6.h"
#include "cutscenes/CutSceneText.h"
#include "cutscenes/Cutscenecontroller_ShipLevel.h"
#include "level/GameManager.h"
#include "level/LevelStatistics.h"
#include "level/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// Plays the cutscene components on a small stage and reads which objects are switched on as time
// passes. The fixture makes the managers, player, HUD and dialogue, and publishes the managers
// through their static instance pointers, which must be cleared again afterwards. A test builds a
// component on an inactive object, fills its lists, then activates the object to start it. Run
// moves the clock, and Shown turns a list of sets or cameras into a string of flags to compare.
constexpr float kFrame = 0.05f;

// Members are public because the shot cases reach them through a CutsceneTest reference, which
// protected access from a TEST_F subclass would not allow.
class CutsceneTest : public ::testing::Test {
public:
    CutsceneTest() : engine(EngineConfig{.echoLog = false}) {
        Prefs::Use(nullptr);
        Time::SetTimeScale(1);
        GameObject* managers = engine.CreateGameObject("Managers");
        managers->SetActive(false);  // only their fields are used here
        gm = managers->AddComponent<game::GameManager>();
        ui = managers->AddComponent<game::UIManager>();
        // Set by hand, so the components under test find these managers although their object
        // stays inactive.
        game::GameManager::instance = gm;
        game::UIManager::instance = ui;
        player = engine.CreateGameObject("RobotPlayer");
        gm->activePlayer = player;
        gm->cutscenedialogue = engine.CreateGameObject("CutsceneDialogue");
        GameObject* caption = engine.CreateGameObject("Caption");
        // The caption sits under the dialogue object, so hiding the dialogue hides its text as
        // well.
        caption->transform().SetParent(&gm->cutscenedialogue->transform());
        gm->cutscenetext = caption->AddComponent<Text>();
        controls = engine.CreateGameObject("Joystick");
        ui->hidecontrol = {controls};
        controls->SetActive(false);  // the HUD hid them for the dialogue
        hud = engine.CreateGameObject("HUD");
        background = engine.CreateGameObject("Background");
    }
    // The destructor body runs before the engine member is destroyed, so the static pointers are
    // cleared while their targets still exist.
    ~CutsceneTest() override {
        game::GameManager::instance = nullptr;
        game::UIManager::instance = nullptr;
    }

    // A task tracker whose first checkpoint is cleared by one event.
    game::LevelStatistics* Tracker() {
        GameObject* task = engine.CreateGameObject("Task");
        auto* stats = task->AddComponent<game::LevelStatistics>();
        stats->NumberOfEnemies = {1, 1};
        stats->NumberOfCheckpoints = 2;
        stats->Checkpoints = {engine.CreateGameObject("Checkpoint0"), engine.CreateGameObject("Checkpoint1")};
        // Tests that never call Tracker do not set this field, which is how a level without a
        // tracker is played.
        gm->LevelMg = stats;
        return stats;
    }

    // The counts are free, so a test can pass fewer sets, cameras or times than the component has
    // shots.
    template <class C>
    C* Cutscene(int sets, int cams, std::vector<float> times) {
        GameObject* go = engine.CreateGameObject("Cutscene");
        // Inactive while its lists are filled: activation starts the cutscene, so it must come
        // last.
        go->SetActive(false);
        auto* c = go->AddComponent<C>();
        for (int i = 0; i < sets; ++i) c->_Scene.push_back(Hidden("Set" + std::to_string(i)));
        for (int i = 0; i < cams; ++i) c->Cam.push_back(Hidden("Cam" + std::to_string(i)));
        c->time = std::move(times);
        c->hidecanVas = {hud};
        c->OffBG = background;
        return c;
    }
    GameObject* Hidden(const std::string& name) {
        GameObject* go = engine.CreateGameObject(name);
        go->SetActive(false);
        return go;
    }
    // One digit per object in list order, from its own active flag: three cameras with the first
    // two on give "110", and an empty list gives "".
    static std::string Shown(const std::vector<Ref<GameObject>>& list) {
        std::string s;
        for (const auto& go : list) s += go->activeSelf() ? '1' : '0';
        return s;
    }
    void Run(float seconds) { engine.RunSeconds(seconds, kFrame); }

    Engine engine;
    // These point to objects made through the engine; the fixture itself never deletes them.
    game::GameManager* gm = nullptr;
    game::UIManager* ui = nullptr;
    GameObject* player = nullptr;
    GameObject* controls = nullptr;
    GameObject* hud = nullptr;
    GameObject* background = nullptr;
};

// Each component's shot list, sampled in the middle of every shot (each shot
// lasts 1 s): which sets and which cameras are on.
struct ShotCase {
    const char* name;
    // A function rather than a finished object, so each cutscene is created only when its turn
    // comes, on a stage that has been reset.
    std::function<game::CutSceneSequence*(CutsceneTest&)> make;
    std::vector<std::pair<std::string, std::string>> shots;  // sets, cameras
};

TEST_F(CutsceneTest, EachCutscenePlaysItsShotsThenGivesThePlayerBack) {
    // Sets replace one another while cameras mostly add up. The exceptions are the last shots of
    // CutScene4 and CutScene6, where the new camera replaces the one before it: "1110" becomes
    // "1101", and "110" becomes "101".
    const std::vector<ShotCase> cases = {
        {"CutScene1", [](CutsceneTest& t) { return t.Cutscene<game::CutScene1>(4, 5, {1, 1, 1, 1, 1}); },
         {{"1000", "10000"}, {"1000", "11000"}, {"0100", "11100"}, {"0010", "11110"}, {"0001", "11111"}}},
        {"CutScene2", [](CutsceneTest& t) { return t.Cutscene<game::CutScene2>(1, 2, {1, 1}); }, {{"1", "10"}, {"1", "11"}}},
        {"CutScene4", [](CutsceneTest& t) { return t.Cutscene<game::CutScene4>(1, 4, {1, 1, 1, 1}); },
         {{"1", "1000"}, {"1", "1100"}, {"1", "1110"}, {"1", "1101"}}},
        {"CutScene5", [](CutsceneTest& t) { return t.Cutscene<game::CutScene5>(0, 0, {1}); }, {{"", ""}}},
        {"CutScene6", [](CutsceneTest& t) { return t.Cutscene<game::CutScene6>(1, 3, {1, 1, 1}); },
         {{"1", "100"}, {"1", "110"}, {"1", "101"}}},
    };
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tracker for each case, so its checkpoint of 1 at the end comes from this cutscene
        // alone.
        game::LevelStatistics* stats = Tracker();
        player->SetActive(true);
        hud->SetActive(true);
        background->SetActive(true);
        gm->cutscenedialogue->SetActive(true);
        // The previous case ended with the controls on and the dialogue off, so both are put back
        // to their state before a cutscene.
        controls->SetActive(false);
        game::CutSceneSequence* scene = c.make(*this);

        scene->gameObject()->SetActive(true);
        // Checked before any frame runs: hiding must happen during activation itself.
        EXPECT_FALSE(player->activeSelf());
        EXPECT_FALSE(hud->activeSelf());
        EXPECT_FALSE(background->activeSelf());
        // Half a shot of offset puts every sample mid-shot: shot i is read at i + 0.5 s, well away
        // from the switches.
        Run(0.5f);
        for (std::size_t i = 0; i < c.shots.size(); ++i) {
            EXPECT_EQ(Shown(scene->_Scene), c.shots[i].first) << "shot " << i;
            EXPECT_EQ(Shown(scene->Cam), c.shots[i].second) << "shot " << i;
            EXPECT_FALSE(player->activeSelf()) << "shot " << i;
            Run(1.0f);
        }
        // 0.5 s after the last shot: everything is back and one kill counted.
        EXPECT_TRUE(player->activeSelf());
        EXPECT_TRUE(hud->activeSelf());
        EXPECT_TRUE(background->activeSelf());
        // The controls were off when the cutscene began, so it must switch them on, not merely
        // restore what it found.
        EXPECT_TRUE(controls->activeSelf());
        EXPECT_FALSE(gm->cutscenedialogue->activeSelf());
        EXPECT_EQ(Shown(scene->Cam), std::string(scene->Cam.size(), '0')) << "the gameplay view returns";
        EXPECT_EQ(stats->CurrentCheckpoint, 1);
        engine.Destroy(scene->gameObject());
        engine.Destroy(stats->gameObject());
        // A frame passes after the old cutscene and tracker are destroyed, before the next case is
        // built.
        engine.Step(kFrame);
    }
}

TEST_F(CutsceneTest, PlayingAgainCountsAgainAndALevelWithoutTrackerStillRestores) {
    auto* scene = Cutscene<game::CutScene5>(0, 0, {3});
    scene->gameObject()->SetActive(true);
    // The single shot lasts 3 s: 2.9 s is just before its end, and the next 0.2 s carries the
    // clock past it.
    Run(2.9f);
    EXPECT_FALSE(player->activeSelf());
    Run(0.2f);
    EXPECT_TRUE(player->activeSelf()) << "no tracker: nothing to count, but play goes on";
    EXPECT_TRUE(hud->activeSelf());

    // Added only after the first play, so the checkpoint reached below is the work of the second
    // play alone.
    game::LevelStatistics* stats = Tracker();
    // Switching the object off and on starts the cutscene from its beginning, with the full 3 s to
    // wait again.
    scene->gameObject()->SetActive(false);
    scene->gameObject()->SetActive(true);
    Run(3.1f);
    EXPECT_EQ(stats->CurrentCheckpoint, 1);
    EXPECT_TRUE(player->activeSelf());
}

TEST_F(CutsceneTest, StoppedHalfWayItNeverEndsAndShortListsAreSkippedOnce) {
    auto* stopped = Cutscene<game::CutScene2>(1, 2, {1, 1});
    stopped->gameObject()->SetActive(true);
    // 1.2 s falls inside the second of two 1 s shots, so the end has not been reached when the
    // object is switched off.
    Run(1.2f);
    stopped->gameObject()->SetActive(false);
    Run(2.0f);
    EXPECT_FALSE(player->activeSelf()) << "the end steps never run";
    EXPECT_FALSE(hud->activeSelf());

    // The stopped cutscene left the player hidden, so it is shown again before the next one
    // starts.
    player->SetActive(true);
    // CutScene1 has five shots and uses four sets; here it gets one set, two cameras and two
    // times.
    auto* shortOne = Cutscene<game::CutScene1>(1, 2, {1, 1});
    shortOne->gameObject()->SetActive(true);
    Run(3.0f);
    EXPECT_TRUE(player->activeSelf()) << "missing shots do not hold the cutscene";
    // A single line, though several shots are missing.
    EXPECT_EQ(engine.log().Count("CutScene1 on 'Cutscene'"), 1u);
}

TEST_F(CutsceneTest, CaptionsGoToTheDialogueAndTheSecondLineFollows) {
    GameObject* go = Hidden("Caption");
    auto* caption = go->AddComponent<game::CutSceneText>();
    caption->EnableMessageService = true;
    caption->message = "Ships in the harbour.";
    caption->secondline = true;
    caption->message2 = "Sink them.";
    // Hidden first, so the check below proves that activating the caption opens the dialogue.
    gm->cutscenedialogue->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(gm->cutscenedialogue->activeSelf());
    EXPECT_EQ(gm->cutscenetext->text, "Ships in the harbour.");
    // The second line is due 4 s after the first: still the old text at 3.9 s, the new one at 4.1
    // s.
    Run(3.9f);
    EXPECT_EQ(gm->cutscenetext->text, "Ships in the harbour.");
    Run(0.2f);
    EXPECT_EQ(gm->cutscenetext->text, "Sink them.");

    // A second line without the message service shows and schedules nothing.
    GameObject* quiet = Hidden("Quiet");
    auto* silent = quiet->AddComponent<game::CutSceneText>();
    silent->secondline = true;
    silent->message2 = "never";
    quiet->SetActive(true);
    // Longer than the 4 s after which a second line would appear, so a scheduled one would have
    // overwritten the text.
    Run(5.0f);
    EXPECT_EQ(gm->cutscenetext->text, "Sink them.");
}

TEST_F(CutsceneTest, ShipBackdropCyclesItsThreeShotsUntilSwitchedOff) {
    GameObject* go = Hidden("ShipLevel");
    auto* ship = go->AddComponent<game::Cutscenecontroller_ShipLevel>();
    ship->cutscene = {Hidden("A"), Hidden("B"), Hidden("C")};
    ship->time = {1, 2, 1};
    go->SetActive(true);
    // Each step is added to the last, giving samples at 0.5, 1.5, 3.5 and 4.5 s. The shots span 0
    // to 1, 1 to 3 and 3 to 4 s, so the fourth sample finds the first shot again.
    const std::vector<std::pair<float, std::string>> timeline = {{0.5f, "100"}, {1.0f, "010"}, {2.0f, "001"}, {1.0f, "100"}};
    for (const auto& [step, shown] : timeline) {
        Run(step);
        EXPECT_EQ(Shown(ship->cutscene), shown);
    }
    go->SetActive(false);
    // Three more seconds would have moved a running cycle on to other shots.
    Run(3.0f);
    EXPECT_EQ(Shown(ship->cutscene), "100") << "it stopped where it was";

    GameObject* bad = Hidden("Bad");
    // One time and no shots at all: the component must report the short lists on activation.
    bad->AddComponent<game::Cutscenecontroller_ShipLevel>()->time = {1};
    bad->SetActive(true);
    EXPECT_TRUE(engine.log().Contains("needs 3 shots"));
}

}  // namespace
