// Figures of the shipped city and gameplay scene. Targets: loading "GamePlay"
// with its nav-mesh from the cache under 300 ms; a cold nav-mesh build of the
// city on all cores under 2 s; the data folder under 20 MB (the "dataBytes"
// counter). Peak memory of a headless run is measured outside, with
// /usr/bin/time -v mechapolis --headless --scene GamePlay --frames 600.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/kits/ads/AdsSdk.h"
#include "platform/kits/analytics/Analytics.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemoryPrefsStore.h"
#include "platform/store/Prefs.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(MECHA_SOURCE_DIR) / "data";

std::unique_ptr<Engine> NewEngine(const fs::path& cache) {
    EngineConfig config;
    config.echoLog = false;
    auto engine = std::make_unique<Engine>(config);
    Prefs::Use(std::make_shared<MemoryPrefsStore>());
    engine->System<Assets>().SetDataDir(kData);
    engine->System<SceneManager>();
    engine->System<AdsSdk>();
    engine->System<Analytics>().Initialize(fs::path{});
    engine->System<AudioMixer>();
    engine->System<PhysicsWorld>();
    engine->System<NavMeshSystem>().SetCacheDir(cache);
    return engine;
}

void Load(Engine& engine, benchmark::State& state) {
    const std::vector<std::string> faults = engine.System<SceneManager>().LoadSceneNow("GamePlay");
    if (!faults.empty()) state.SkipWithError(faults.front().c_str());
}

std::uintmax_t DataBytes() {
    std::uintmax_t total = 0;
    for (const auto& e : fs::recursive_directory_iterator(kData))
        if (e.is_regular_file()) total += e.file_size();
    return total;
}

// The scene load, its first frame and the nav-mesh read from the cache.
void BM_LoadGamePlayNavFromCache(benchmark::State& state) {
    const fs::path cache = fs::temp_directory_path() / "mecha_bench_world_navcache";
    fs::remove_all(cache);
    auto engine = NewEngine(cache);
    Load(*engine, state);
    engine->System<NavMeshSystem>().Build();  // writes the cache
    for (auto _ : state) {
        Load(*engine, state);
        engine->Step(1.0f / 60.0f);
        engine->System<NavMeshSystem>().Build();
        if (!engine->System<NavMeshSystem>().lastBuild().fromCache) state.SkipWithError("nav-mesh not from the cache");
    }
    state.counters["objects"] = static_cast<double>(engine->objectCount());
    state.counters["dataBytes"] = static_cast<double>(DataBytes());
    engine->ClearScene();
}
BENCHMARK(BM_LoadGamePlayNavFromCache)->Unit(benchmark::kMillisecond);

// Arg: worker threads (0 = one per core).
void BM_CityNavMeshCold(benchmark::State& state) {
    auto engine = NewEngine({});
    Load(*engine, state);
    auto& nav = engine->System<NavMeshSystem>();
    NavMeshSettings settings = nav.settings();
    settings.threads = static_cast<int>(state.range(0));
    nav.SetSettings(settings);
    for (auto _ : state) nav.Rebuild();
    state.counters["triangles"] = nav.lastBuild().triangles;
    state.counters["tiles"] = nav.lastBuild().tiles;
    state.counters["polygons"] = nav.lastBuild().polygons;
    engine->ClearScene();
}
BENCHMARK(BM_CityNavMeshCold)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
