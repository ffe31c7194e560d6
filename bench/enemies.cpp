// One gameplay frame of a busy level: 30 enemy robots, 50 civilians on their
// sidewalk loops, 40 cars (30 of the city's traffic on looping lanes and 10
// enemy cars chasing the player) and 100 shots in flight around the player,
// all from the shipped templates. Target: the logic, physics and navigation of
// one 60 Hz frame (Engine::Step, headless: no rendering) under 1 ms on one core.
//
// An enemy shot ends on the first thing it touches, triggers included, and
// most of these meet an enemy car's 20 m sensor in their first physics step:
// the frame ends some 50-75 shots, and the bench adds them back between frames
// (untimed; the counter `toppedUp` says how many a frame). Their removal, and
// the robots' own shots, are part of the timed frame. The player's follow
// camera stands where play puts it, so the crowd treats the enemies around the
// player as in view.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ads/AdsManager.h"
#include "enemies/CiviliansAI.h"
#include "level/GameManager.h"
#include "level/LevelStatistics.h"
#include "level/LevelStats.h"
#include "level/LevelTriggers.h"
#include "level/UIManager.h"
#include "menus/playerPreferenceManagerScript.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/kits/traffic/TrafficCar.h"
#include "platform/kits/traffic/TrafficLane.h"
#include "platform/nav/NavMeshGeometry.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/store/MemoryPrefsStore.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRobots = 30, kCivilians = 50, kEnemyCars = 10, kTraffic = 30, kShots = 100;
constexpr int kLanes = 6;
constexpr int kLoops = 5, kLoopPoints = 8;
const Quaternion kUpright{1, 0, 0, 0};

class Level {
public:
    Level() {
        EngineConfig config;
        config.echoLog = false;
        engine = std::make_unique<Engine>(config);
        Prefs::Use(std::make_shared<MemoryPrefsStore>());
        engine->System<Assets>().SetDataDir(fs::path(MECHA_SOURCE_DIR) / "data");
        engine->System<AnimationSystem>();
        engine->System<AudioMixer>();
        engine->System<PhysicsWorld>();
        cache = fs::temp_directory_path() / "mecha_bench_enemies_navcache";
        engine->System<NavMeshSystem>().SetCacheDir(cache);
        NavMeshGeometry floor;
        floor.AddQuad(-120, -120, 120, 120, 0);
        engine->System<NavMeshSystem>().BuildFromGeometry(floor);
        Build();
        for (int i = 0; i < 180; ++i) engine->Step(kFrame);  // 3 s: everyone started, chasing and firing
    }
    ~Level() {
        engine->ClearScene();
        game::GameManager::instance = nullptr;
        game::UIManager::instance = nullptr;
        game::LevelTriggers::Instance = nullptr;
        game::playerPreferenceManagerScript::instance = nullptr;
        game::AdsManager::Instance = nullptr;
        engine.reset();
        fs::remove_all(cache);
    }

    GameObject* Make(const std::string& name, GameObject* parent, const Vector3& at = {0, 0, 0}) {
        GameObject* go = engine->CreateDetached(name);
        if (parent) go->transform().SetParent(&parent->transform(), false);
        go->transform().SetLocalPosition(at);
        return go;
    }
    GameObject& Template(const std::string& name) { return engine->System<Assets>().Get<GameObject>("prefab", name); }
    GameObject* Spawn(const std::string& name, const Vector3& at) {
        return engine->Instantiate(Template(name), at, kUpright);
    }

    // The managers the enemies report to, with the player's robot form at the centre.
    void Build() {
        game::AdsManager::Instance = engine->CreateDetached("AdsManager")->AddComponent<game::AdsManager>();
        root = Make("GamePlay", nullptr);
        GameObject* gmObject = Make("GameManager", root);
        gm = gmObject->AddComponent<game::GameManager>();
        gm->SetEnabled(false);
        GameObject* player = Make("RobotPlayer", root);
        player->tag = "Player";
        Make("AimPoint", player, {0, 1.5f, 0});
        player->AddComponent<Rigidbody>()->isKinematic = true;
        auto* hull = player->AddComponent<BoxCollider>();
        hull->size = {2, 3, 2};
        hull->center = {0, 1.5f, 0};
        gm->robotPlayer = player;
        gm->Heliplayer = Make("Heli", root);
        gm->carPlayer = Make("Car", root);
        gm->dinoPlayer = Make("Dino", root);
        // The follow camera's place behind the robot: enemies near the player
        // are near a camera, as in play (the crowd steps those at full rate).
        gm->mainCamera = Make("MainCamera", root, {0, 4, -9});
        gm->mainCamera->AddComponent<Camera>();
        for (int i = 0; i < 3; ++i) gm->canvas.push_back(Make("Canvas", root));
        gm->healthbar = Make("HealthBar", root)->AddComponent<Image>();
        gm->playerHealth = 1.0e12f;  // the player outlives every shot
        gm->enemydestroyer = Make("Killed", root)->AddComponent<Text>();
        gm->totalenemy = Make("Total", root)->AddComponent<Text>();
        GameObject* spawns = Make("SpawnPoints", root);
        for (int i = 0; i < 8; ++i) {
            const float a = 0.785f * i;
            Make("Spawn", spawns, {45 * std::sin(a), 0, 45 * std::cos(a)});
        }
        gm->spawnPoints = &spawns->transform();
        gm->levelStats = engine->CreateDetached("Level")->AddComponent<game::LevelStats>();
        gm->levelStats->pointsToWin = 100000;
        gm->LevelMg = engine->CreateDetached("Task")->AddComponent<game::LevelStatistics>();
        Make("Statistics", root)->AddComponent<game::playerPreferenceManagerScript>();
        GameObject* uiObject = Make("UIManager", root);
        auto* ui = uiObject->AddComponent<game::UIManager>();
        ui->SetEnabled(false);
        ui->gainedPTS = Make("Gained", uiObject)->AddComponent<Text>();
        ui->freemodePTS = Make("FreeMode", uiObject)->AddComponent<Text>();
        ui->totalPTS = Make("Total", uiObject)->AddComponent<Text>();
        Make("Voices", root)->AddComponent<game::LevelTriggers>();

        // Sidewalk loops of trigger points for the civilians.
        GameObject* paths = Make("CivilianPaths", root);
        for (int l = 0; l < kLoops; ++l) {
            GameObject* loop = Make("Path", paths);
            const Vector3 c{-80.0f + 40 * l, 0, 70};
            for (int k = 0; k < kLoopPoints; ++k) {
                const float a = 6.2832f * k / kLoopPoints;
                GameObject* p = Make("WP", loop, c + Vector3{14 * std::sin(a), 0, 14 * std::cos(a)});
                p->tag = "waypoint";
                auto* box = p->AddComponent<BoxCollider>();
                box->isTrigger = true;
                box->size = {3, 2, 3};
            }
            loops.push_back(&loop->transform());
        }
        Prefs::SetInt("mode", 0);
        engine->EnterScene(root);

        for (int i = 0; i < kRobots; ++i) {
            const float a = 6.2832f * i / kRobots;
            Spawn("EnemyRobot", {(20 + i % 3 * 8) * std::sin(a), 0, (20 + i % 3 * 8) * std::cos(a)});
        }
        const char* looks[] = {"Civilian", "CivilianB", "CivilianC", "CivilianD"};
        for (int i = 0; i < kCivilians; ++i) {
            Transform* loop = loops[i % kLoops];
            const Vector3 at = loop->GetChild(i % kLoopPoints)->position() + Vector3{1, 0, 1};
            GameObject* c = Spawn(looks[i % 4], at);
            auto* ai = c->GetComponent<game::CiviliansAI>();
            ai->path = loop;
            ai->startingPoint = (i + 1) % kLoopPoints;
        }
        for (int i = 0; i < kEnemyCars; ++i) {
            const float a = 6.2832f * i / kEnemyCars;
            Spawn("EnemyCar", {80 * std::sin(a), 0, 80 * std::cos(a)});
        }
        // Traffic: looping square lanes around the centre, five cars on each.
        for (int l = 0; l < kLanes; ++l) {
            GameObject* laneObject = Make("Lane", root);
            auto* lane = laneObject->AddComponent<TrafficLane>();
            const float h = 50.0f + 8 * l;
            lane->points = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
            lane->loop = true;
            for (int k = 0; k < kTraffic / kLanes; ++k) {
                const int corner = k % 4;
                const Vector3 from = lane->points[corner], to = lane->points[(corner + 1) % 4];
                GameObject* car = Spawn("TrafficCar", from + (to - from) * (0.2f + 0.15f * (k / 4)));
                car->GetComponent<TrafficCar>()->SetLane(lane, (corner + 1) % 4);
            }
        }
    }

    // Tops the shots in flight up to kShots: robot shots fired outward from the
    // centre, across the level.
    void TopUpShots() {
        int flying = 0;
        for (Transform* t : engine->SceneRoots()) {
            const std::string& n = t->gameObject()->name;
            flying += n == "RobotShot(Clone)" || n == "CarMissile(Clone)";
        }
        toppedUp += std::max(0, kShots - flying);
        for (; flying < kShots; ++flying) {
            const float a = 0.37f * static_cast<float>(serial++);
            const Vector3 dir{std::sin(a), 0, std::cos(a)};
            GameObject* shot = engine->Instantiate(Template("RobotShot"), dir * 3.0f + Vector3{0, 5, 0},
                                                   math::LookRotation(dir));
            shot->GetComponent<Rigidbody>()->velocity = dir * 40.0f;
        }
    }

    std::unique_ptr<Engine> engine;
    fs::path cache;
    GameObject* root = nullptr;
    game::GameManager* gm = nullptr;
    std::vector<Transform*> loops;
    int serial = 0;
    long toppedUp = 0;  // shots added back, over the whole run
};

void BM_EnemyLevelFrame(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        state.PauseTiming();
        level.TopUpShots();
        state.ResumeTiming();
        level.engine->Step(kFrame);
    }
    state.counters["toppedUp"] =
        benchmark::Counter(static_cast<double>(level.toppedUp), benchmark::Counter::kAvgIterations);
    state.counters["objects"] = static_cast<double>(level.engine->objectCount());
    state.counters["roots"] = static_cast<double>(level.engine->SceneRoots().size());
}
// A fixed run of 10 s of play, so every run times the same frames (the cars
// close in and stop in range as it goes on).
BENCHMARK(BM_EnemyLevelFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
