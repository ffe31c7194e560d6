// Drawing costs: preparing one camera's frame for a large scene (culling,
// batching, sorting, the sun's casters) and a city-like view drawn at
// 1280 x 720 on whatever GL the machine has (Mesa's software rasteriser in CI).
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <sys/resource.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/FramePlan.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/GlContext.h"
#include "platform/render/gl/GlRenderer.h"

using namespace platform;

namespace {

EngineConfig Quiet() {
    EngineConfig c;
    c.echoLog = false;
    return c;
}

// A small fixed palette of materials and shapes, as a city's props would use.
struct Palette {
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<Texture>> textures;
    Material* Add(const std::string& name, Color c, Texture* t = nullptr, Vector2 tiling = {1, 1}) {
        materials.push_back(std::make_unique<Material>(name));
        materials.back()->color = c;
        materials.back()->SetMainTexture(t);
        materials.back()->SetMainTextureScale(tiling);
        return materials.back().get();
    }
    Texture* Procedural(const char* description) {
        bool point = false;
        textures.push_back(std::make_unique<Texture>("t", MakeProceduralTexture(json::parse(description), point)));
        return textures.back().get();
    }
};

MeshRenderer* Place(Engine& e, PrimitiveType type, Vector3 at, Vector3 size, Material* m, bool isStatic,
                    Transform* parent = nullptr) {
    GameObject* go = e.CreateGameObject("Prop");
    if (parent) go->transform().SetParent(parent, false);
    go->transform().SetLocalPosition(at);
    auto* f = go->AddComponent<MeshFilter>();
    f->mesh = type;
    f->size = size;
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(m);
    if (isStatic) {
        r->isStatic = true;
        r->SetEnabled(false);  // static is read when the renderer is enabled
        r->SetEnabled(true);
    }
    return r;
}

// User and system time of all the process's threads.
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

}  // namespace

// 20,000 objects that are not merged (so each is culled and batched on its
// own every frame) around the camera, a quarter of them in its view (about
// 5,000), eight materials and four shapes, with the sun's shadows. Every
// `movingEvery`-th object (0: none) moves a little each frame, as cars and
// walkers would.
static void PrepareCrowd(benchmark::State& state, int movingEvery) {
    Engine engine(Quiet());
    Palette palette;
    std::vector<Material*> materials;
    for (int i = 0; i < 8; ++i) materials.push_back(palette.Add("M" + std::to_string(i), {0.1f * i, 0.5f, 0.5f, 1}));
    const PrimitiveType shapes[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                    PrimitiveType::RoundedBox};
    Random random(7);
    std::vector<Transform*> moving;
    for (int i = 0; i < 20000; ++i) {
        // Uniform over a disc of 400 m around the camera.
        const float r = 400 * std::sqrt(random.Range(0.0f, 1.0f)), a = random.Range(0.0f, 6.2831853f);
        MeshRenderer* placed = Place(engine, shapes[i % 4], {r * std::cos(a), random.Range(0.0f, 10.0f), r * std::sin(a)},
                                     {2, 3, 2}, materials[static_cast<std::size_t>(i % 8)], false);
        if (movingEvery > 0 && i % movingEvery == 0) moving.push_back(placed->transform());
    }
    engine.CreateGameObject("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, 30, 0});
    Camera* camera = engine.CreateGameObject("Camera")->AddComponent<Camera>();
    camera->transform()->SetPosition({0, 20, 0});
    camera->transform()->SetEulerAngles({10, 0, 0});
    RenderWorld& world = engine.System<RenderWorld>();
    FramePlan plan;
    float drive = 0;
    for (auto _ : state) {
        // Back and forth by a few centimetres.
        drive += 0.05f;
        const Vector3 step{std::sin(drive) * 0.05f, 0, 0};
        for (Transform* t : moving) t->SetLocalPosition(t->localPosition() + step);
        PrepareFrame(world, *camera, 16.0f / 9.0f, plan);
        benchmark::DoNotOptimize(plan.opaque.data());
    }
    state.counters["in_view"] = plan.objects;
    state.counters["batches"] = static_cast<double>(plan.opaque.size());
    state.counters["casters"] = static_cast<double>(plan.shadowCasters.size());
    state.counters["moving"] = static_cast<double>(moving.size());
}
static void BM_PrepareFrame20000Objects(benchmark::State& state) { PrepareCrowd(state, 0); }
static void BM_PrepareFrame20000Objects2000Moving(benchmark::State& state) { PrepareCrowd(state, 10); }
BENCHMARK(BM_PrepareFrame20000Objects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrepareFrame20000Objects2000Moving)->Unit(benchmark::kMicrosecond);

// A city block grid seen from the street: static buildings and roads merged,
// repeated lamps, trees and cars instanced, a path line, sun shadows and fog.
// With `driving`, every car moves a little each frame (so the sun's shadow
// map is drawn every frame); otherwise the city stands still.
static void DrawCity(benchmark::State& state, bool driving) {
    std::string why;
    auto gl = GlContext::OpenOffscreen(1280, 720, why);
    if (!gl) {
        state.SkipWithError(("no GL context: " + why).c_str());
        return;
    }
    Engine engine(Quiet());
    engine.System<Screen>().SetSize(1280, 720);
    Palette p;
    Texture* windows = p.Procedural(R"({"kind": "windows", "width": 128, "height": 256, "columns": 4, "rows": 8})");
    Texture* road = p.Procedural(R"({"kind": "roadMarkings", "size": 128})");
    Material* facade[3] = {p.Add("FacadeA", {0.9f, 0.85f, 0.8f, 1}, windows, {2, 4}),
                           p.Add("FacadeB", {0.7f, 0.75f, 0.85f, 1}, windows, {3, 6}),
                           p.Add("FacadeC", {0.85f, 0.7f, 0.6f, 1}, windows, {2, 5})};
    Material* asphalt = p.Add("Road", {1, 1, 1, 1}, road, {1, 8});
    Material* pavement = p.Add("Pavement", {0.6f, 0.6f, 0.58f, 1});
    Material* pole = p.Add("Pole", {0.25f, 0.25f, 0.28f, 1});
    Material* lamp = p.Add("Lamp", {1, 0.95f, 0.7f, 1});
    lamp->emission = {0.8f, 0.7f, 0.4f, 1};
    Material* trunk = p.Add("Trunk", {0.4f, 0.28f, 0.18f, 1});
    Material* leaves = p.Add("Leaves", {0.25f, 0.55f, 0.25f, 1});
    Material* carPaint[3] = {p.Add("CarRed", {0.8f, 0.15f, 0.1f, 1}), p.Add("CarBlue", {0.15f, 0.3f, 0.8f, 1}),
                             p.Add("CarWhite", {0.9f, 0.9f, 0.9f, 1})};
    Material* path = p.Add("Path", {0.2f, 0.8f, 1, 0.7f});
    path->blend = MaterialBlend::Alpha;
    path->unlit = true;

    Random random(3);
    std::vector<Transform*> cars;
    constexpr int kBlocks = 12;
    constexpr float kBlock = 40, kRoad = 12;
    const float span = kBlocks * (kBlock + kRoad);
    Place(engine, PrimitiveType::Cube, {span / 2, -0.05f, span / 2}, {span, 0.1f, span}, pavement, true);
    for (int bx = 0; bx < kBlocks; ++bx)
        for (int bz = 0; bz < kBlocks; ++bz) {
            const float x0 = bx * (kBlock + kRoad), z0 = bz * (kBlock + kRoad);
            // Four buildings a block.
            for (int i = 0; i < 4; ++i) {
                const float h = random.Range(10.0f, 60.0f);
                const Vector3 at{x0 + 10 + (i % 2) * 20, h / 2, z0 + 10 + (i / 2) * 20};
                Place(engine, PrimitiveType::Cube, at, {16, h, 16}, facade[random.Range(0, 3)], true);
            }
            // The roads along the block's south and west sides.
            Place(engine, PrimitiveType::Cube, {x0 + kBlock / 2, 0.01f, z0 - kRoad / 2}, {kBlock, 0.02f, kRoad}, asphalt, true);
            Place(engine, PrimitiveType::Cube, {x0 - kRoad / 2, 0.01f, z0 + kBlock / 2}, {kRoad, 0.02f, kBlock}, asphalt, true);
            // Lamps and trees at the corners, a car or two on the road: moving things, instanced.
            for (int c = 0; c < 2; ++c) {
                const Vector3 base{x0 + c * kBlock, 0, z0 - 1};
                GameObject* lampPost = engine.CreateGameObject("Lamp");
                lampPost->transform().SetPosition(base);
                Place(engine, PrimitiveType::Cylinder, {0, 3, 0}, {0.2f, 6, 0.2f}, pole, false, &lampPost->transform());
                Place(engine, PrimitiveType::Sphere, {0, 6.2f, 0}, {0.6f, 0.6f, 0.6f}, lamp, false, &lampPost->transform());
                GameObject* tree = engine.CreateGameObject("Tree");
                tree->transform().SetPosition(base + Vector3{kBlock / 2, 0, 2});
                Place(engine, PrimitiveType::Cylinder, {0, 1.5f, 0}, {0.4f, 3, 0.4f}, trunk, false, &tree->transform());
                Place(engine, PrimitiveType::Sphere, {0, 4, 0}, {3, 3, 3}, leaves, false, &tree->transform());
            }
            GameObject* car = engine.CreateGameObject("Car");
            cars.push_back(&car->transform());
            car->transform().SetPosition({x0 + random.Range(0.0f, kBlock), 0, z0 - kRoad / 2 + 2});
            car->transform().SetEulerAngles({0, 90, 0});
            Material* paint = carPaint[random.Range(0, 3)];
            Place(engine, PrimitiveType::RoundedBox, {0, 0.7f, 0}, {1.8f, 0.8f, 4.2f}, paint, false, &car->transform());
            Place(engine, PrimitiveType::RoundedBox, {0, 1.3f, -0.3f}, {1.6f, 0.6f, 2.2f}, paint, false, &car->transform());
            for (int w = 0; w < 4; ++w)
                Place(engine, PrimitiveType::Cylinder, {(w % 2 ? 0.9f : -0.9f), 0.35f, (w / 2 ? 1.4f : -1.4f)},
                      {0.7f, 0.25f, 0.7f}, pole, false, &car->transform())
                    ->transform()
                    ->SetLocalEulerAngles({0, 0, 90});
        }
    auto* line = engine.CreateGameObject("Path")->AddComponent<LineRenderer>();
    line->SetSharedMaterial(path);
    line->SetPositions({{2 * (kBlock + kRoad) - kRoad / 2, 0.2f, 10}, {2 * (kBlock + kRoad) - kRoad / 2, 0.2f, 200},
                        {200, 0.2f, 200}});
    engine.CreateGameObject("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({45, 35, 0});
    Camera* camera = engine.CreateGameObject("Camera")->AddComponent<Camera>();
    camera->farClipPlane = 600;
    // Behind the player on a road, looking down the avenue into the city.
    camera->transform()->SetPosition({2 * (kBlock + kRoad) - kRoad / 2, 8, -15});
    camera->transform()->SetEulerAngles({12, 25, 0});

    auto renderer = MakeGlRenderer();
    renderer->Render(engine, 1280, 720);  // uploads the meshes and textures once
    glFinish();
    // The rasteriser's threads work for this process too: their time counts
    // in the process's CPU time, not in the benchmark's (this thread's).
    const double cpuBefore = ProcessCpuSeconds();
    float drive = 0;
    for (auto _ : state) {
        if (driving) {
            // Along their road, a few centimetres a frame, back and forth.
            drive += 0.05f;
            const float step = std::sin(drive) * 0.05f;
            for (Transform* car : cars) car->SetPosition(car->position() + Vector3{step, 0, 0});
        }
        renderer->Render(engine, 1280, 720);
        glFinish();
    }
    const double frames = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["process_cpu_ms"] = (ProcessCpuSeconds() - cpuBefore) * 1000 / frames;
    const RenderStats& s = renderer->stats();
    {
        FramePlan plan;
        PrepareFrame(engine.System<RenderWorld>(), *camera, 1280.0f / 720.0f, plan);
        state.counters["opaque_draws"] = static_cast<double>(plan.opaque.size());
        state.counters["transparent_draws"] = static_cast<double>(plan.transparent.size());
        state.counters["shadow_draws"] = static_cast<double>(plan.shadowCasters.size());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["objects"] = s.objects;
    state.counters["renderers"] = static_cast<double>(engine.System<RenderWorld>().renderers().size() +
                                                      engine.System<RenderWorld>().staticRendererCount());
    if (const char* shot = std::getenv("MECHA_BENCH_SCREENSHOT")) {
        std::string error;
        WritePng(renderer->ReadScreen(1280, 720), shot, error);
    }
}
static void BM_CityView1280x720(benchmark::State& state) { DrawCity(state, false); }
static void BM_CityView1280x720Driving(benchmark::State& state) { DrawCity(state, true); }
// Frames per second on the wall clock, as a player sees them.
BENCHMARK(BM_CityView1280x720)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_CityView1280x720Driving)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
