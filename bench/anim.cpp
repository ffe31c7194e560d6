// Posing a crowd: 100 animated models of 20 parts each, every part moved by
// three curves (a bob and two swings) on the base layer, while a masked
// upper-body layer at half weight cross-fades between two clips of its own.
// One iteration is one frame of the animation phase.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

using namespace platform;

namespace {

// Times AnimationSystem::OnAnimate by calling it directly, so the rest of an engine step stays out
// of the figure. Crowd's constructor builds a single controller from JSON, then the models, and
// points each model's animator at that shared controller. The curves find their parts by path, so
// the paths in the JSON and the names and nesting of the created objects have to agree. One call
// made before the timed loop takes the binding work.
constexpr int kModels = 100;
constexpr int kLimbs = 4;
constexpr int kPartsPerLimb = 5;  // 20 parts a model

// Joins the names from the top of the limb down to the part, since each part hangs from the one
// before it: PartPath(1, 2) gives L1_0/L1_1/L1_2. The model's own name is left out, so the same
// path fits every model.
std::string PartPath(int limb, int part) {
    std::string path;
    for (int i = 0; i <= part; ++i) path += (i ? "/" : "") + std::string("L") + std::to_string(limb) + "_" + std::to_string(i);
    return path;
}

// Adds three curves per part, so 4 limbs give 60 curves and 2 limbs give 30. Each curve ends on
// the value it began with, so a looping clip wraps without a jump.
json Clip(float length, float amplitude, int limbs) {
    json curves = json::array();
    for (int l = 0; l < limbs; ++l)
        for (int p = 0; p < kPartsPerLimb; ++p) {
            const std::string path = PartPath(l, p);
            curves.push_back({{"path", path}, {"property", "localPosition.y"}, {"interpolation", "hermite"},
                              {"keys", {{0, 0.5}, {length / 2, 0.6}, {length, 0.5}}}});
            // Names no interpolation, unlike the other two curves. With length 1 and amplitude 30
            // the keys are -30, 0, 30, -30 at times 0, 0.25, 0.5 and 1.
            curves.push_back({{"path", path}, {"property", "localEulerAngles.x"},
                              {"keys", {{0, -amplitude}, {length / 4, 0}, {length / 2, amplitude}, {length, -amplitude}}}});
            curves.push_back({{"path", path}, {"property", "localEulerAngles.z"}, {"interpolation", "hermite"},
                              {"keys", {{0, 0}, {length / 2, amplitude / 2}, {length, 0}}}});
        }
    return {{"length", length}, {"curves", curves}};
}

struct Crowd {
    Engine engine{EngineConfig{.echoLog = false}};
    std::unique_ptr<AnimatorController> controller;

    Crowd() {
        json upper = json::array();
        for (int l = 0; l < 2; ++l) upper.push_back(PartPath(l, 0));
        const json data = {
            {"parameters", json::array()},
            {"layers",
             {{{"name", "Base"}, {"states", {{{"name", "Walk"}, {"loop", true}, {"clip", Clip(1.0f, 30, kLimbs)}}}}},
              {{"name", "Upper"},
               {"weight", 0.5},
               {"mask", upper},
               {"states",
                {{{"name", "AimA"}, {"loop", true}, {"clip", Clip(0.8f, 45, 2)}},
                 {{"name", "AimB"}, {"loop", true}, {"clip", Clip(1.2f, 20, 2)}}}},
               {"transitions",
                {{{"from", "AimA"}, {"to", "AimB"}, {"exitTime", 1.0}, {"duration", 0.4}},
                 {{"from", "AimB"}, {"to", "AimA"}, {"exitTime", 1.0}, {"duration", 0.4}}}}}}}};
        controller = AnimatorController::FromJson(data, "Crowd", "bench");
        for (int m = 0; m < kModels; ++m) {
            GameObject* root = engine.CreateGameObject("Model" + std::to_string(m));
            for (int l = 0; l < kLimbs; ++l) {
                Transform* parent = &root->transform();
                for (int p = 0; p < kPartsPerLimb; ++p) {
                    GameObject* part = engine.CreateGameObject("L" + std::to_string(l) + "_" + std::to_string(p));
                    part->transform().SetParent(parent, false);
                    // The next part goes under this one, which makes the limb a chain; hanging the
                    // parts side by side would break the paths from PartPath.
                    parent = &part->transform();
                }
            }
            auto* anim = root->AddComponent<Animator>();
            anim->controller = controller.get();
            // Speeds run from 0.9 for the first model to 1.098 for the last.
            anim->speed = 0.9f + 0.002f * m;  // out of step with each other
        }
    }
};

void BM_AnimationSampling(benchmark::State& state) {
    Crowd crowd;
    AnimationSystem& system = crowd.engine.System<AnimationSystem>();
    system.OnAnimate(1 / 60.0f, 1 / 60.0f);  // binds every animator
    for (auto _ : state) system.OnAnimate(1 / 60.0f, 1 / 60.0f);
    state.counters["models"] = kModels;
    state.counters["parts"] = kModels * kLimbs * kPartsPerLimb;
}
BENCHMARK(BM_AnimationSampling)->Unit(benchmark::kMillisecond);

}  // namespace
