/*
 * Wires a complete scene by hand and gives the tests a fixed-step clock to drive it. The
 * constructor first makes the animation controller and sound clips, then Build() hangs the objects
 * under one root and fills GameManager's fields with pointers to them. Nothing runs until Enter()
 * writes the saved choices and puts the root into play, so a test can still change fields, saved
 * values or spawn points before that. After it, time moves through engine steps of kFrame, and
 * small helpers read the results back from object flags, scene roots, the log and the analytics
 * events.
 */
#pragma once
// A gameplay scene built in code around one GameManager: the four forms with
// their cameras and canvases, the three change models (animated, with "Fwd"
// and "Rev" triggers), the level containers, start and spawn points, the HUD
// texts and the singletons GameManager talks to. Saved progress is a fresh
// in-memory store; the scene enters play with Enter().
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "enemies/EnemyCarAI.h"
#include "level/GameManager.h"
#include "level/LevelStatistics.h"
#include "level/LevelStats.h"
#include "level/QuestTimer.h"
#include "level/TimerUI.h"
#include "level/UIManager.h"
#include "menus/playerPreferenceManagerScript.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/kits/analytics/Analytics.h"
#include "platform/kits/minimap/MiniMap.h"
#include "platform/kits/weapons/MissileLauncher.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerShootingControls.h"
#include "support/GlobalState.h"
#include "support/QuietEngine.h"

namespace gmtest {

using namespace platform;
using game::GameManager;

// A frame of 0.01 s keeps the waits countable in whole frames: a typed character every 0.04 s is
// four frames, a 3 s change is 300.
constexpr float kFrame = 1.0f / 100.0f;

class GameplayRig : public ::testing::Test {
protected:
    GameplayRig() {
        engine.System<AnimationSystem>();
        engine.System<AudioMixer>();
        engine.System<Analytics>();
        // The rig owns the controller and hands out the raw pointer, so the robot and the three
        // change models all share this one object.
        changeController = AnimatorController::FromJson(kChangeController, "change", "test");
        // 8000 samples at 8000 Hz make a clip of one second, long enough for the typing test to
        // move playback to 0.5 s and still be inside it. The change clips below last 80 samples,
        // or 0.01 s.
        typingClip = std::make_unique<AudioClip>("typing", 1, 8000, std::vector<float>(8000));
        for (int i = 0; i < 6; ++i)
            clips.push_back(std::make_unique<AudioClip>("change" + std::to_string(i), 1, 8000, std::vector<float>(80)));
        // Comes last because Build() passes out raw pointers to the controller and the clips made
        // above.
        Build();
    }
    ~GameplayRig() override {
        // Singletons of this scene must not leak into the next test's.
        engine.ClearScene();
    }

    // Creates the object outside the running scene; it enters play with its parent, or stays out
    // if it has none. The returned pointer does not own the object.
    GameObject* Make(const std::string& name, GameObject* parent, bool active = true) {
        GameObject* go = engine.CreateDetached(name);
        if (parent) go->transform().SetParent(&parent->transform(), false);
        go->SetActive(active);
        return go;
    }
    // Change models start hidden, as a change is what shows them. Each has its own Animator, so
    // their states stay independent although the controller is shared.
    GameObject* Model(const std::string& name) {
        GameObject* go = Make(name, root, false);
        go->AddComponent<Animator>()->controller = changeController.get();
        return go;
    }
    Text* MakeText(const std::string& name) { return Make(name, root)->AddComponent<Text>(); }

    // May run again after engine.ClearScene(): root, gm, ui and the other single pointers are then
    // replaced by those of the new scene. Pointers a test took from the earlier scene must not be
    // used afterwards.
    void Build() {
        root = engine.CreateDetached("GamePlay");
        GameObject* gmObject = Make("GameManager", root);
        // The manager is made first under the root; the first-frame test relies on its start
        // running ahead of the HUD manager's.
        gm = gmObject->AddComponent<GameManager>();

        // The HUD manager plays along (its Start runs after GameManager's); the
        // clocks and the ad manager are not under test, so they live outside
        // the scene and are installed by hand.
        Make("Statistics", root)->AddComponent<game::playerPreferenceManagerScript>();
        ui = Make("UIManager", root)->AddComponent<game::UIManager>();
        // Three groups because they are treated differently: a death hides groups 0 and 1 and
        // leaves 2 visible, while a form change hides all three until it ends.
        for (int i = 0; i < 3; ++i) ui->Controls.push_back(Make("Control" + std::to_string(i), root));
        ui->playerControls = Make("PlayerControls", root, false);
        // One of the player's launchers, listed with the HUD manager as in the scene.
        GameObject* launcherObject = Make("Launcher", root);
        launcher = launcherObject->AddComponent<MissileLauncher>();
        ui->missile.push_back(launcherObject);
        ui->gainedPTS = MakeText("GainedPoints");
        ui->freemodePTS = MakeText("FreeModePoints");
        ui->totalPTS = MakeText("TotalPoints");
        timerUI = engine.CreateDetached("TimerUI")->AddComponent<game::TimerUI>();
        questTimer = engine.CreateDetached("QuestTimer")->AddComponent<game::QuestTimer>();
        game::TimerUI::instance = timerUI;
        game::QuestTimer::instance = questTimer;
        GameObject* adsObject = engine.CreateDetached("AdsManager");
        game::AdsManager::Instance = adsObject->AddComponent<game::AdsManager>();

        gm->bars = Make("Bars", root, false);
        for (int i = 0; i < 3; ++i) gm->canvas.push_back(Make("Canvas" + std::to_string(i), root, false));
        gm->generalUI = &Make("GeneralUI", root, false)->transform();
        // The car's canvas, and its camera below, start visible on purpose, so that finding them
        // hidden after the first frame proves that the level start did it.
        gm->car_Canvas = Make("CarCanvas", root);
        GameObject* heliCanvas = Make("HeliCanvas", root, false);
        // The helicopter's controls sit one level deeper than the beast's:
        // Controls/Panel/HeliControl0 to 3 here against Controls/DinoControl0 and 1 there. The
        // direct switches hide the last control of each set, so the nesting and the counts matter.
        GameObject* heliPanel = Make("Panel", Make("Controls", heliCanvas));
        for (int i = 0; i < 4; ++i) Make("HeliControl" + std::to_string(i), heliPanel);
        gm->heli_canvas = heliCanvas;
        GameObject* dinoCanvas = Make("DinoCanvas", root, false);
        GameObject* dinoPanel = Make("Controls", dinoCanvas);
        for (int i = 0; i < 2; ++i) Make("DinoControl" + std::to_string(i), dinoPanel);
        gm->dino_canvas = dinoCanvas;
        gm->heliCamera = Make("HeliCamera", root, false);
        gm->mainCamera = Make("MainCamera", root, false);
        gm->car_Camera = Make("CarCamera", root);
        gm->dino_Camera = Make("DinoCamera", root, false);

        GameObject* robot = Make("RobotPlayer", root);
        robotAnim = robot->AddComponent<Animator>();
        robotAnim->controller = changeController.get();
        // The death animation is reached through this field; clearing it is one of the wiring
        // faults tried in the form tests.
        robot->AddComponent<game::PlayerShootingControls>()->anim = robotAnim;
        gm->robotPlayer = robot;
        // The other forms start active, so creation has to hide them for the robot to stand alone.
        gm->Heliplayer = Make("Heli", root);
        gm->carPlayer = Make("Car", root);
        gm->dinoPlayer = Make("Dino", root);
        // Each model serves both directions between the robot and one form: "Fwd" and "Rev" tell
        // them apart.
        gm->transformAnim = Model("HeliChange");
        gm->car_T_Anim = Model("CarChange");
        gm->lion_Anim = Model("BeastChange");
        blastTemplate = engine.CreateDetached("Blast");
        gm->blast = blastTemplate;

        GameObject* levels = Make("Levels", root, false);
        for (int i = 0; i < kLevels; ++i) {
            GameObject* level = Make("Level" + std::to_string(i), levels, false);
            auto* stats = level->AddComponent<game::LevelStats>();
            // The time encodes the index, so the clock shows which level was picked: level 4 gives
            // 104 s. Tasks count from 200, so task 1 gives 201 s and cannot be mistaken for a
            // level.
            stats->time = 100.0f + i;
            stats->pointsToWin = 100000;  // no victory in these tests
        }
        gm->Levels = levels;
        GameObject* tasks = Make("OpenWorldLevels", root, false);
        for (int i = 0; i < kTasks; ++i) {
            GameObject* task = Make("Task" + std::to_string(i), tasks, false);
            auto* level = task->AddComponent<game::LevelStats>();
            level->time = 200.0f + i;
            level->pointsToWin = 100000;
            auto* stats = task->AddComponent<game::LevelStatistics>();
            // Differs per task for the same reason: task 1 must show a total of 8.
            stats->NumberOfenemies = 7 + i;
            for (int c = 0; c < 3; ++c) stats->Checkpoints.push_back(Make("Checkpoint" + std::to_string(c), task, false));
        }
        gm->OpenWorldLevels = tasks;

        GameObject* starts = Make("PlayerPosition", root);
        // Away from the origin, so a player found here was really moved to the start point.
        Make("Start0", starts)->transform().SetPosition({5, 0, 5});
        gm->playerPosition = starts;
        gm->healthbar = Make("HealthBar", root)->AddComponent<Image>();
        gm->playerHealth = 100;

        spawnRoot = Make("SpawnPoints", root);
        // Holds no points yet. Tests that expect a wave add one with AddSpawnPoint() before
        // entering play.
        gm->spawnPoints = &spawnRoot->transform();
        // Four templates of which the first three are drawn.
        for (int i = 0; i < 4; ++i) {
            GameObject* enemy = engine.CreateDetached("Enemy" + std::to_string(i));
            enemyTemplates.push_back(enemy);
            gm->enemies.push_back(enemy);
        }
        // The size of one wave; the wave tests expect three clones from a single point.
        gm->enemyCounter = 3;
        gm->alwaysActiveEnemies = 3;

        gm->miniMapView = Make("MiniMap", root)->AddComponent<MiniMap>();
        for (auto& clip : clips) gm->transformAudio.push_back(clip.get());
        gm->myAudio = gmObject->AddComponent<AudioSource>();
        gm->levelnotext = MakeText("LevelNo");
        // The timer and the open-world bar start visible and the quest clock hidden, the opposite
        // of what an open-world start must leave, so each has to be switched for that test to
        // pass.
        gm->timer = Make("Timer", root);
        gm->QuestTime = Make("QuestTime", root, false);
        gm->Calling = Make("Calling", root, false);
        gm->enemydestroyer = MakeText("EnemyDestroyer");
        gm->totalenemy = MakeText("TotalEnemy");
        gm->Levelinfopanel = Make("LevelInfoPanel", root, false);
        Text* typed = MakeText("LevelInfoText");
        auto* typing = typed->gameObject()->AddComponent<AudioSource>();
        typing->clip = typingClip.get();
        // Keeps the sound silent until the typer plays it, which lets a test check that no sound
        // comes before the first character.
        typing->playOnAwake = false;
        gm->Levelinfopaneltext = typed;
        gm->openworldinfopanel = Make("OpenWorldInfoPanel", root, false);
        gm->openworldpaneltext = MakeText("OpenWorldInfoText");
        gm->levelbar = Make("LevelBar", root, false);
        gm->openworldbar = Make("OpenWorldBar", root);
        gm->freemodebar = Make("FreeModeBar", root, false);
        gm->messagetext = MakeText("MessageText");
        gm->messageprompt = Make("MessagePrompt", root, false);
        gm->cutscenetext = MakeText("CutsceneText");
        gm->cutscenedialogue = Make("CutsceneDialogue", root, false);
    }

    // Saved choices as the menus leave them, then the scene enters play.
    void Enter(int mode, int level = 0, int task = 0) {
        // Written before the scene is entered because GameManager reads them on creation. All
        // three keys are set each time, so no value is left from an earlier Enter() in the same
        // test.
        Prefs::SetInt("mode", mode);
        Prefs::SetInt("CurrentLevel", level);
        Prefs::SetInt("CurrentLevel_OpenWorld", task);
        // Runs the creation hooks only; the level itself starts with the first engine step.
        engine.EnterScene(root);
    }
    // Enters classic level 0 and runs its first frame.
    void Play() {
        Enter(0);
        engine.Step(kFrame);
    }

    // Counts frames of engine time, so it also ends while the time scale is 0.
    void Run(float seconds) { engine.RunSeconds(seconds, kFrame); }
    GameObject* At(const std::string& path) { return engine.FindByPath("/GamePlay/" + path); }
    // Reads the object's own flag and ignores its parents: a checkpoint switched on under a hidden
    // task still counts as active.
    bool Active(const Ref<GameObject>& object) { return object->activeSelf(); }
    // Looks at scene roots only and tells clones by the "(Clone)" in their names, so neither
    // templates nor objects under the rig's root are counted.
    std::vector<GameObject*> Spawned() {
        std::vector<GameObject*> out;
        for (Transform* t : engine.SceneRoots())
            if (t->gameObject()->name.find("(Clone)") != std::string::npos) out.push_back(t->gameObject());
        return out;
    }
    GameObject* AddSpawnPoint(const Vector3& position) {
        GameObject* point = Make("Spawn" + std::to_string(spawnRoot->transform().childCount()), spawnRoot);
        point->transform().SetPosition(position);
        return point;
    }
    // Every hook failure logged so far, one per line.
    std::string HookFailures() {
        // Empty when nothing failed. Comparing it with "" makes the test print the failures
        // themselves.
        std::string out;
        for (const LogLine& line : engine.log().Lines())
            if (line.text.find("exception in") != std::string::npos) out += line.text + "\n";
        return out;
    }
    std::vector<std::string> AnalyticsNames() {
        std::vector<std::string> out;
        for (const AnalyticsEvent& e : engine.System<Analytics>().events()) out.push_back(e.name);
        return out;
    }

    // Seven levels give indices 5 and 6, both past the point where a classic level brings an early
    // wave, as well as 4 just before it.
    static constexpr int kLevels = 7;
    static constexpr int kTasks = 2;
    // Each trigger leads from any state, without blending, to the state of the same name. The next
    // animator update therefore shows which trigger was set, and a test can compare the state name
    // with the trigger name directly.
    static inline const nlohmann::json kChangeController = nlohmann::json::parse(R"({
      "parameters": [ {"name": "Fwd", "type": "trigger"}, {"name": "Rev", "type": "trigger"},
                      {"name": "Death", "type": "trigger"} ],
      "layers": [ { "name": "Base", "weight": 1, "defaultState": "Idle",
        "states": [ {"name": "Idle", "length": 1, "loop": true}, {"name": "Fwd", "length": 3},
                    {"name": "Rev", "length": 3}, {"name": "Death", "length": 2} ],
        "transitions": [
          {"from": "any", "to": "Fwd", "duration": 0, "conditions": [ {"parameter": "Fwd", "mode": "if"} ]},
          {"from": "any", "to": "Rev", "duration": 0, "conditions": [ {"parameter": "Rev", "mode": "if"} ]},
          {"from": "any", "to": "Death", "duration": 0, "conditions": [ {"parameter": "Death", "mode": "if"} ]} ] } ]
    })");

    // Declared before the engine and so destroyed after it.
    testsupport::ScopedGlobalState state;
    testsupport::QuietEngine engine;
    // The controller and clips are declared after the engine and so die before it. The destructor
    // body clears the scene first, which removes the components that still point at them.
    std::unique_ptr<AnimatorController> changeController;
    std::vector<std::unique_ptr<AudioClip>> clips;
    std::unique_ptr<AudioClip> typingClip;
    GameObject* root = nullptr;
    GameObject* spawnRoot = nullptr;
    GameObject* blastTemplate = nullptr;
    std::vector<GameObject*> enemyTemplates;
    GameManager* gm = nullptr;
    game::UIManager* ui = nullptr;
    game::TimerUI* timerUI = nullptr;
    game::QuestTimer* questTimer = nullptr;
    Animator* robotAnim = nullptr;
    MissileLauncher* launcher = nullptr;
};

}  // namespace gmtest
