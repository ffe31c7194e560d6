// Scene costs that must grow with the work and no faster: loading a scene
// file of N roots (each with a component and a child) into the running scene,
// removing such a scene, and making N copies of a template. Each figure runs
// at 10,000 and 100,000 roots; "per_object" (seconds per root) must stay within 1.5x between
// the two (linear), whatever the machine's load does to both.
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/scene/SceneLoader.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct Ticker : Behaviour {
    float left = 5;
    void Update() override { left -= 0.01f; }
};

EngineConfig Quiet() {
    EngineConfig c;
    c.echoLog = false;
    return c;
}

// A scene file of n roots "N<i>", each with a Ticker and one child, written once per size.
fs::path SceneFile(int n) {
    const fs::path file = fs::temp_directory_path() / ("mecha_bench_scene_" + std::to_string(n) + ".json");
    if (fs::exists(file)) return file;
    std::ofstream out(file);
    out << "{\"roots\":[";
    for (int i = 0; i < n; ++i) {
        out << (i ? "," : "") << "{\"name\":\"N" << i << "\",\"position\":[" << (i % 100) << ",0," << (i / 100)
            << "],\"components\":[{\"type\":\"Ticker\",\"fields\":{\"left\":5}}],\"children\":[{\"name\":\"c\"}]}";
    }
    out << "]}";
    return file;
}

void PerObject(benchmark::State& state, int n) {
    state.counters["per_object"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Load(Engine& e, const fs::path& file) {
    LoadResult r = LoadTree(e, file, file.filename().string());
    if (!r.ok()) throw std::runtime_error(r.faults.front());
    e.EnterScene(r.roots);
}

// Reading the file, building the objects and entering them into the scene.
void BM_SceneLoad(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const fs::path file = SceneFile(n);
    Engine e(Quiet());
    for (auto _ : state) {
        Load(e, file);
        state.PauseTiming();
        e.ClearScene();
        state.ResumeTiming();
    }
    PerObject(state, n);
}
BENCHMARK(BM_SceneLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Removing every root of the running scene, as a scene switch does.
void BM_SceneRemoval(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const fs::path file = SceneFile(n);
    Engine e(Quiet());
    for (auto _ : state) {
        state.PauseTiming();
        Load(e, file);
        state.ResumeTiming();
        e.ClearScene();
    }
    PerObject(state, n);
}
BENCHMARK(BM_SceneRemoval)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// N copies of a three-object template at the top of the scene.
void BM_InstantiateMany(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine e(Quiet());
    GameObject* tpl = e.CreateDetached("Tpl");
    tpl->AddComponent<Ticker>();
    for (int i = 0; i < 2; ++i) e.CreateDetached("part")->transform().SetParent(&tpl->transform());
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) e.Instantiate(*tpl, {static_cast<float>(i % 100), 0, 0}, {1, 0, 0, 0});
        state.PauseTiming();
        e.ClearScene();
        state.ResumeTiming();
    }
    PerObject(state, n);
}
BENCHMARK(BM_InstantiateMany)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

MECHA_COMPONENT(Ticker) { t.Field("left", &Ticker::left); }
