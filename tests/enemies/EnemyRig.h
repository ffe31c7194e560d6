/*
 * Builds one engine and one small gameplay scene per test, then lets the test add enemies, enter
 * play, step time and measure what happened. Everything is assembled under a detached root, and
 * Enter puts that root into play, so fields set before Enter are in place when components start.
 * Results are read back from shared state: the player's health in the game manager, stored
 * preferences, the engine log, and spawned copies among the scene roots. Static instances outlive
 * a test, so they are cleared both before the scene is built and after it is torn down.
 */
#pragma once
// A gameplay scene reduced to what the enemies reach: a GameManager whose
// level start-up is switched off (its component is disabled, so only its
// creation step runs) with the robot form as the player, a HUD manager
// (disabled likewise: it pays, counts and schedules replacements but shows
// no dialogs), the coin balance, an open-world task's objective tracker, the
// voice lines, and spawn points. Effect and wreck templates live outside the
// scene; their copies are the scene roots named "...(Clone)".
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "level/GameManager.h"
#include "level/LevelStatistics.h"
#include "level/LevelStats.h"
#include "level/LevelTriggers.h"
#include "level/UIManager.h"
#include "menus/playerPreferenceManagerScript.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/kits/minimap/MiniMapMarker.h"
#include "platform/nav/NavMeshGeometry.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace enemytest {

using namespace platform;
using game::GameManager;

// Fifty frames make one simulated second, so Run(0.1f) is five frames and a fire interval of 0.5 s
// spans 25.
constexpr float kFrame = 0.02f;
// PlayerDamage subtracts the current health from this value, so Build has to start the player with
// exactly this much.
constexpr float kPlayerHealth = 1000;

class EnemyRig : public ::testing::Test {
public:
    EnemyRig() : engine(EngineConfig{.seed = 11, .echoLog = false}) {
        Prefs::Use(nullptr);
        // Must come before Build, which sets AdsManager::Instance itself; clearing afterwards
        // would wipe it again.
        ResetSingletons();
        engine.System<AnimationSystem>();
        engine.System<AudioMixer>();
        // Without gravity, shots and loosened bodies move only by the velocity they are given, so
        // a test can predict where they will be.
        engine.System<PhysicsWorld>().SetGravity({0, 0, 0});
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name keep the folders of different tests apart. Both names of a
        // parameterised test contain a slash, so its path nests, as in
        // mecha_enemies_EveryShotAndTag/Projectiles_.../EnemyBullet_Player.
        cacheDir = std::filesystem::temp_directory_path() /
                   ("mecha_enemies_" + std::string(info->test_suite_name()) + "_" + info->name());
        // Cleared here as well as in the destructor, because an aborted run skips the destructor
        // and leaves its files behind.
        std::filesystem::remove_all(cacheDir);
        engine.System<NavMeshSystem>().SetCacheDir(cacheDir);
        // Created before Build, which hands the raw pointer to the voice-line component.
        voiceClip = std::make_unique<AudioClip>("voice", 1, 8000, std::vector<float>(80));
        Build();
    }
    // This body runs before any member is destroyed, so scene components go while the clip and
    // controllers they point to still exist.
    ~EnemyRig() override {
        engine.ClearScene();
        ResetSingletons();
        std::filesystem::remove_all(cacheDir);
    }
    static void ResetSingletons() {
        GameManager::instance = nullptr;
        game::UIManager::instance = nullptr;
        game::LevelTriggers::Instance = nullptr;
        game::playerPreferenceManagerScript::instance = nullptr;
        game::AdsManager::Instance = nullptr;
    }

    // The object is created detached, so without a parent it stays outside the scene, just as a
    // template does. Pass root, or something below it, for anything that has to take part in play.
    GameObject* Make(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject* go = engine.CreateDetached(name);
        if (parent) go->transform().SetParent(&parent->transform(), false);
        go->SetActive(active);
        return go;
    }
    GameObject* Template(const std::string& name) { return engine.CreateDetached(name); }

    void Build() {
        game::AdsManager::Instance = Template("AdsManager")->AddComponent<game::AdsManager>();
        root = Make("GamePlay");
        GameObject* gmObject = Make("GameManager", root);
        gm = gmObject->AddComponent<GameManager>();
        gm->SetEnabled(false);
        player = Make("RobotPlayer", root);
        player->tag = "Player";
        aim = Make("AimPoint", player);
        aim->transform().SetLocalPosition({0, 1.5f, 0});
        auto* body = player->AddComponent<Rigidbody>();
        body->isKinematic = true;
        auto* hull = player->AddComponent<BoxCollider>();
        // Three metres high around a centre at 1.5, the box spans heights 0 to 3 and reaches 1 m
        // out on each side. The player's origin is therefore at its feet, and a range volume
        // touches it 1 m before reaching that origin.
        hull->size = {2, 3, 2};
        hull->center = {0, 1.5f, 0};
        gm->robotPlayer = player;
        // The other forms start inactive, leaving the robot as the only form in play until a test
        // switches one on.
        gm->Heliplayer = Make("Heli", root, false);
        gm->carPlayer = Make("Car", root, false);
        gm->dinoPlayer = Make("Dino", root, false);
        gm->mainCamera = Make("MainCamera", root, false);
        for (int i = 0; i < 3; ++i) gm->canvas.push_back(Make("Canvas" + std::to_string(i), root, false));
        gm->healthbar = Make("HealthBar", root)->AddComponent<Image>();
        gm->playerHealth = kPlayerHealth;
        gm->enemydestroyer = Make("EnemyDestroyer", root)->AddComponent<Text>();
        gm->totalenemy = Make("TotalEnemy", root)->AddComponent<Text>();
        spawnRoot = Make("SpawnPoints", root);
        gm->spawnPoints = &spawnRoot->transform();
        replacement = Template("Replacement");
        gm->enemies.push_back(replacement);
        gm->enemyCounter = 1;
        gm->alwaysActiveEnemies = 3;

        auto* stats = Template("Level")->AddComponent<game::LevelStats>();
        // Far above what a few kills earn (the tank in the gunner tests pays 200), so kills in a
        // test stay well short of the goal.
        stats->pointsToWin = 100000;
        gm->levelStats = stats;
        tracker = Template("Task")->AddComponent<game::LevelStatistics>();
        // NumberOfEnemies is a list and NumberOfenemies a plain number: two separate fields that
        // differ in the case of one letter. Both are set to 100 here.
        tracker->NumberOfEnemies = {100};
        tracker->NumberOfCheckpoints = 1;
        tracker->NumberOfenemies = 100;
        tracker->Checkpoints.push_back(Template("Checkpoint"));
        gm->LevelMg = tracker;

        Make("Statistics", root)->AddComponent<game::playerPreferenceManagerScript>();
        GameObject* uiObject = Make("UIManager", root);
        ui = uiObject->AddComponent<game::UIManager>();
        ui->SetEnabled(false);
        ui->gainedPTS = Make("Gained", uiObject)->AddComponent<Text>();
        ui->freemodePTS = Make("FreeMode", uiObject)->AddComponent<Text>();
        ui->totalPTS = Make("Total", uiObject)->AddComponent<Text>();
        for (int i = 0; i < 2; ++i) ui->Controls.push_back(Make("Control" + std::to_string(i), uiObject));

        GameObject* voices = Make("Voices", root);
        triggers = voices->AddComponent<game::LevelTriggers>();
        triggers->voiceAudiosource = voices->AddComponent<AudioSource>();
        triggers->RobotvoiceoverSOunds.push_back(voiceClip.get());

        // These names are the map's keys as well as the object names that Copies looks for. Look
        // them up with exact spelling: operator[] on a std::map quietly adds a null entry for an
        // unknown key.
        for (const char* name : {"Blast", "CoinBlast", "Wreck", "Camel", "Extra0", "Extra1", "Extra2", "Extra3",
                                 "Extra4", "Extra5", "Extra6", "Blood", "Shot"})
            templates[name] = Template(name);
    }

    // Saved choices, then the scene enters play and runs one frame.
    void Enter(int mode = 0) {
        // Stored before the scene enters play, so a component that reads the mode while starting
        // sees this test's choice.
        Prefs::SetInt("mode", mode);
        engine.EnterScene(root);
        // This frame counts towards elapsed time: Enter followed by Run(2.5f) covers 2.52 s.
        engine.Step(kFrame);
    }
    void Run(float seconds) { engine.RunSeconds(seconds, kFrame); }
    void Frame() { engine.Step(kFrame); }

    // An enemy object in the scene (under the scene root), with a marker.
    GameObject* Enemy(const std::string& name, const Vector3& at = {0, 0, 0}) {
        GameObject* go = Make(name, root);
        go->transform().SetPosition(at);
        go->AddComponent<MiniMapMarker>();
        return go;
    }
    // A 60 m square floor the agents walk on.
    void Floor() {
        NavMeshGeometry g;
        // Reaches from -30 to 30 on both axes at height 0, so any place an agent must drive to has
        // to lie inside that, as z 25 and z -28 do in the car test.
        g.AddQuad(-30, -30, 30, 30, 0);
        engine.System<NavMeshSystem>().BuildFromGeometry(g);
    }
    GameObject* AddSpawnPoint(const Vector3& at) {
        // The child count is read before the new point is attached, so names run Spawn0, Spawn1
        // and so on.
        GameObject* p = Make("Spawn" + std::to_string(spawnRoot->transform().childCount()), spawnRoot);
        p->transform().SetPosition(at);
        return p;
    }
    // A controller from JSON text, kept alive with the rig.
    AnimatorController* Controller(const std::string& json) {
        // The vector owns the controllers through unique_ptr, so when it grows only the owners
        // move and pointers returned earlier stay valid.
        controllers.push_back(AnimatorController::FromJson(nlohmann::json::parse(json), "test", "test"));
        return controllers.back().get();
    }

    // Copies of a template in the scene.
    int Copies(const std::string& name) const {
        // Counts what exists now, not what was ever spawned: a removed copy drops out, and one
        // parented to another object is not a root and is not counted. The template is detached
        // and lacks the suffix.
        int n = 0;
        for (Transform* t : engine.SceneRoots())
            if (t->gameObject()->name == name + "(Clone)") ++n;
        return n;
    }
    // The pointers are plain, so use them before running further frames that might remove the
    // copies.
    std::vector<GameObject*> CopiesOf(const std::string& name) const {
        std::vector<GameObject*> out;
        for (Transform* t : engine.SceneRoots())
            if (t->gameObject()->name == name + "(Clone)") out.push_back(t->gameObject());
        return out;
    }
    float PlayerDamage() const { return kPlayerHealth - gm->playerHealth; }
    int Coins() const { return Prefs::GetInt("totalGolds"); }
    // The string has to match the scheduled method's name letter for letter, including its odd
    // capitals.
    bool VoicePending() const { return triggers->IsInvoking("VoiceOverSOunds"); }
    // Every hook failure logged so far, one per line.
    std::string HookFailures() {
        // An empty result means that no logged line contains "exception in", which is why tests
        // compare it with "".
        std::string out;
        for (const LogLine& line : engine.log().Lines())
            if (line.text.find("exception in") != std::string::npos) out += line.text + "\n";
        return out;
    }
    std::size_t Warnings(const std::string& fragment) { return engine.log().Count(fragment); }

    // Declared first, so it is constructed before and destroyed after the members below. That is
    // why the destructor empties the scene itself rather than leaving it to the engine's own end.
    Engine engine;
    std::filesystem::path cacheDir;
    std::unique_ptr<AudioClip> voiceClip;
    std::vector<std::unique_ptr<AnimatorController>> controllers;
    std::map<std::string, GameObject*> templates;
    GameObject* root = nullptr;
    GameObject* player = nullptr;
    GameObject* aim = nullptr;
    GameObject* spawnRoot = nullptr;
    GameObject* replacement = nullptr;
    GameManager* gm = nullptr;
    game::UIManager* ui = nullptr;
    game::LevelStatistics* tracker = nullptr;
    game::LevelTriggers* triggers = nullptr;
};

}  // namespace enemytest
