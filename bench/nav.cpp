// Nav-mesh figures on a 400 m x 400 m city grid: 10 x 10 blocks of 30 m
// buildings with 10 m streets. Targets: a crowd step of 100 agents under
// 0.5 ms; a cold build under 1 s; a build from the cache under 50 ms.
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSystem.h"

using namespace platform;

namespace {

constexpr float kCity = 400.0f, kBlock = 30.0f, kStreet = 10.0f;
constexpr int kAgents = 100;

NavMeshGeometry City() {
    NavMeshGeometry g;
    g.AddQuad(0, 0, kCity, kCity, 0);
    for (float x = kStreet; x + kBlock <= kCity; x += kBlock + kStreet)
        for (float z = kStreet; z + kBlock <= kCity; z += kBlock + kStreet)
            g.AddBox({x + kBlock / 2, 10, z + kBlock / 2}, {kBlock / 2, 10, kBlock / 2});
    return g;
}

// The centre of street crossing (i, j), 0..10.
Vector3 Crossing(int i, int j) { return {kStreet / 2 + i * (kBlock + kStreet), 0, kStreet / 2 + j * (kBlock + kStreet)}; }

std::unique_ptr<Engine> NewEngine(const std::filesystem::path& cache) {
    EngineConfig config;
    config.echoLog = false;
    auto engine = std::make_unique<Engine>(config);
    engine->System<NavMeshSystem>().SetCacheDir(cache);
    return engine;
}

// Arg: worker threads (0 = one per core).
void BM_BuildCold(benchmark::State& state) {
    const NavMeshGeometry city = City();
    auto engine = NewEngine({});
    auto& nav = engine->System<NavMeshSystem>();
    NavMeshSettings settings = nav.settings();
    settings.threads = static_cast<int>(state.range(0));
    nav.SetSettings(settings);
    for (auto _ : state) nav.BuildFromGeometry(city);
    state.counters["polygons"] = nav.lastBuild().polygons;
    state.counters["tiles"] = nav.lastBuild().tiles;
}
BENCHMARK(BM_BuildCold)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BuildFromCache(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "mecha_bench_navcache";
    std::filesystem::remove_all(dir);
    const NavMeshGeometry city = City();
    auto engine = NewEngine(dir);
    auto& nav = engine->System<NavMeshSystem>();
    nav.BuildFromGeometry(city);  // writes the cache
    for (auto _ : state) {
        nav.BuildFromGeometry(city);
        if (!nav.lastBuild().fromCache) state.SkipWithError("cache not used");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BuildFromCache)->Unit(benchmark::kMillisecond);

void BM_CrowdStep100(benchmark::State& state) {
    auto engine = NewEngine({});
    auto& nav = engine->System<NavMeshSystem>();
    nav.BuildFromGeometry(City());
    std::vector<NavMeshAgent*> agents;
    for (int k = 0; k < kAgents; ++k) {
        GameObject* go = engine->CreateGameObject("Agent");
        // Along the west and south streets, each heading across the city.
        const int i = k % 10, j = k / 10;
        go->transform().SetPosition(Crossing(i, j) + Vector3{1.5f * (k % 3) - 1.5f, 0, 0});
        auto* a = go->AddComponent<NavMeshAgent>();
        a->speed = 5;
        agents.push_back(a);
    }
    auto retarget = [&] {
        for (int k = 0; k < kAgents; ++k) agents[k]->SetDestination(Crossing(10 - k % 10, 10 - (k / 10 + k % 7) % 11));
    };
    retarget();
    int frames = 0;
    for (auto _ : state) {
        nav.OnAnimate(1.0f / 60.0f, 1.0f / 60.0f);
        if (++frames % 1200 == 0) {
            state.PauseTiming();
            retarget();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_CrowdStep100)->Unit(benchmark::kMicrosecond);

}  // namespace
