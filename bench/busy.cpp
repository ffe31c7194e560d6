// The busy level a player's frames go to: a 200 m ground, 36 static blocks in
// a 6 x 6 grid with streets between them, 200 dynamic bodies (boxes and
// spheres) thrown about, and 100 nav-mesh walkers (50 of them animated) each
// sent across the grid to a far crossing, avoiding one another. Written as a
// scene file and loaded as the game loads its scenes.
//
// BM_BusyFrame: one 60 Hz frame (Engine::Step, headless) over the walkers'
// first 3,000 frames of walking, after 30 frames to settle. Target: at most
// half the frame of the peer engine running the same level (180 us there on
// this kind of machine, without crowd avoidance): 90 us.
// BM_BusyFrameIdle: the same level with the walkers standing.
// BM_BusyFrameViewed: walking, with a camera above the middle crossing, so the
// walkers within NavMeshSystem::fullRateRange of it take full crowd steps
// every frame (with no camera, as in the level above, every walker is far).
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneLoader.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWalkers = 100, kAnimated = 50, kBodies = 200;
constexpr int kSettleFrames = 30, kWalkFrames = 3000;

float Street(int k) { return -90.0f + 30.0f * static_cast<float>(k); }  // street centres, k = 0..6

std::string Vec(float x, float y, float z) {
    std::ostringstream s;
    s << "[" << x << "," << y << "," << z << "]";
    return s.str();
}

// Writes data/scenes/Busy.json and data/anims/Walker.json under `dir`.
void WriteLevel(const fs::path& dir) {
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "anims");
    std::ofstream(dir / "anims" / "Walker.json")
        << R"({"parameters":[{"name":"Walk","type":"bool","default":true}],
"layers":[{"name":"Base","weight":1,"defaultState":"Idle",
 "states":[{"name":"Idle","length":1.0,"loop":true},{"name":"Walk","length":0.8,"loop":true}],
 "transitions":[{"from":"Idle","to":"Walk","duration":0.2,"conditions":[{"parameter":"Walk","mode":"if"}]},
                {"from":"Walk","to":"Idle","exitTime":1,"duration":0.2}]}]})";
    Random rnd(2);
    std::ostringstream s;
    s << R"({"roots":[{"name":"Ground","position":[0,-0.5,0],"components":[{"type":"BoxCollider","fields":{"size":[200,1,200]}}]},)";
    s << R"({"name":"Blocks","children":[)";
    for (int i = 0; i < 36; ++i)
        s << (i ? "," : "") << R"({"name":"K)" << i << R"(","position":)" << Vec(-75.0f + 30 * (i / 6), 4, -75.0f + 30 * (i % 6))
          << R"(,"components":[{"type":"BoxCollider","fields":{"size":[12,8,12]}}]})";
    s << R"(]},{"name":"Props","children":[)";
    for (int i = 0; i < kBodies; ++i) {
        const std::string shape = i % 2 ? R"({"type":"BoxCollider","fields":{"size":[0.8,0.8,0.8]}})"
                                        : R"({"type":"SphereCollider","fields":{"radius":0.4}})";
        const float x = rnd.Range(-90.0f, 90.0f), y = rnd.Range(1.0f, 8.0f), z = rnd.Range(-90.0f, 90.0f);
        const float vx = rnd.Range(-3.0f, 3.0f), vz = rnd.Range(-3.0f, 3.0f);
        s << (i ? "," : "") << R"({"name":"P)" << i << R"(","position":)" << Vec(x, y, z) << R"(,"components":[)" << shape
          << R"(,{"type":"Rigidbody","fields":{"velocity":)" << Vec(vx, 0, vz) << "}}]}";
    }
    s << R"(]},{"name":"Walkers","children":[)";
    for (int k = 0; k < kWalkers; ++k) {
        s << (k ? "," : "") << R"({"name":"W)" << k << R"(","position":)"
          << Vec(Street(k % 7) + static_cast<float>(k % 3 - 1), 0, Street((k / 7) % 7))
          << R"(,"components":[{"type":"NavMeshAgent","fields":{"speed":3.5,"radius":0.4}})";
        if (k < kAnimated) s << R"(,{"type":"Animator","fields":{"controller":{"controller":"Walker"}}})";
        s << "]}";
    }
    s << "]}]}";
    std::ofstream(dir / "scenes" / "Busy.json") << s.str();
}

// Where walker k is sent: the crossing across the grid from its start.
Vector3 Target(int k) { return {Street(6 - k % 7), 0, Street(6 - (k * 3) % 7)}; }

class BusyLevel {
public:
    BusyLevel(bool walking, bool viewed) : dir_(fs::temp_directory_path() / "mecha_bench_busy") {
        WriteLevel(dir_);
        EngineConfig config;
        config.echoLog = false;
        engine = std::make_unique<Engine>(config);
        engine->System<Assets>().SetDataDir(dir_);
        engine->System<NavMeshSystem>().SetCacheDir(dir_ / "navcache");
        LoadResult level = LoadTree(*engine, dir_ / "scenes" / "Busy.json", "Busy.json");
        if (!level.ok()) throw std::runtime_error(level.faults.front());
        engine->EnterScene(level.roots);
        if (viewed) engine->CreateGameObject("Camera")->AddComponent<Camera>()->transform()->SetPosition({0, 12, -8});
        Transform* walkers = engine->FindByPath("/Walkers") ? &engine->FindByPath("/Walkers")->transform() : nullptr;
        if (!walkers) throw std::runtime_error("the busy level has no walkers");
        engine->Step(kFrame);
        for (int k = 0; k < walkers->childCount(); ++k) {
            auto* agent = walkers->GetChild(k)->gameObject()->GetComponent<NavMeshAgent>();
            if (walking && !agent->SetDestination(Target(k))) throw std::runtime_error("a walker found no route");
            agents.push_back(agent);
        }
        for (int i = 0; i < kSettleFrames; ++i) engine->Step(kFrame);
    }
    ~BusyLevel() {
        engine.reset();
        fs::remove_all(dir_);
    }

    std::unique_ptr<Engine> engine;
    std::vector<NavMeshAgent*> agents;

private:
    fs::path dir_;
};

void RunFrames(benchmark::State& state, bool walking, bool viewed = false) {
    BusyLevel level(walking, viewed);
    for (auto _ : state) level.engine->Step(kFrame);
    int moving = 0;
    for (NavMeshAgent* a : level.agents) moving += glm::length(a->velocity()) > 0.1f;
    state.counters["walkers_moving_at_end"] = moving;
}

void BM_BusyFrame(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_BusyFrame)->Iterations(kWalkFrames)->Unit(benchmark::kMicrosecond);

void BM_BusyFrameIdle(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_BusyFrameIdle)->Iterations(kWalkFrames)->Unit(benchmark::kMicrosecond);

void BM_BusyFrameViewed(benchmark::State& state) { RunFrames(state, true, true); }
BENCHMARK(BM_BusyFrameViewed)->Iterations(kWalkFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
