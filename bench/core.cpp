// Engine core costs: per-frame dispatch, template copies, scheduling.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

using namespace platform;

namespace {

struct Spinner : Behaviour {
    float angle = 0;
    float speed = 1;
    void Update() override { angle += speed; }
};

struct Part : Behaviour {
    int hp = 10;
    Ref<GameObject> link;
};

struct Waiter : Behaviour {
    int ticks = 0;
    void Tick() { ++ticks; }
    Coroutine Loop() {
        for (;;) {
            co_await WaitForSeconds{1000.0f};
            ++ticks;
        }
    }
};

EngineConfig Quiet() {
    EngineConfig c;
    c.echoLog = false;
    return c;
}

}  // namespace

MECHA_COMPONENT(Spinner) { t.Field("speed", &Spinner::speed); }
MECHA_COMPONENT(Part) {
    t.Field("hp", &Part::hp);
    t.Field("link", &Part::link);
}
MECHA_COMPONENT(Waiter) { t.Op("Tick", &Waiter::Tick); }

// One frame's Update pass over 10,000 and 100,000 behaviours; the figure per
// behaviour is reported as the "per_behaviour_ns" counter. Target: the 100k
// figure within 1.3x of the 10k one (the larger scene no longer fits in the
// caches, so the pass fetches components ahead of the one it runs).
static void BM_UpdateDispatch(benchmark::State& state) {
    Engine e(Quiet());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) e.CreateGameObject("s")->AddComponent<Spinner>();
    e.Step(0.001f);  // Start everything
    for (auto _ : state) e.Step(0.001f);
    state.counters["per_behaviour_ns"] = benchmark::Counter(
        static_cast<double>(n) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// 1,000 copies of a ten-object template, then their removal.
static void BM_InstantiateDestroy(benchmark::State& state) {
    Engine e(Quiet());
    GameObject* tpl = e.CreateDetached("Tpl");
    GameObject* prev = tpl;
    for (int i = 0; i < 9; ++i) {
        GameObject* child = e.CreateDetached("c" + std::to_string(i));
        child->transform().SetParent(&prev->transform());
        child->AddComponent<Part>()->link = tpl;
        prev = child;
    }
    tpl->AddComponent<Spinner>();
    std::vector<GameObject*> copies;
    copies.reserve(1000);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) copies.push_back(e.Instantiate(*tpl, {0, 0, 0}, {1, 0, 0, 0}));
        for (GameObject* c : copies) e.Destroy(c);
        copies.clear();
        e.Step(0.001f);
    }
}
BENCHMARK(BM_InstantiateDestroy)->Unit(benchmark::kMillisecond);

// A frame with 10,000 pending delayed calls and 10,000 waiting routines.
static void BM_PendingSchedule(benchmark::State& state) {
    Engine e(Quiet());
    auto* w = e.CreateGameObject("w")->AddComponent<Waiter>();
    for (int i = 0; i < 10000; ++i) {
        w->Invoke("Tick", 1000.0f + static_cast<float>(i));
        w->StartCoroutine(w->Loop());
    }
    for (auto _ : state) e.Step(0.001f);
    benchmark::DoNotOptimize(w->ticks);
}
BENCHMARK(BM_PendingSchedule)->Unit(benchmark::kMicrosecond);
