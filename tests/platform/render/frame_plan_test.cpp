// Preparing a camera's frame without GL: culling, order, instancing batches,
// static merging and line strips.
#include <gmock/gmock.h>

#include <functional>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/FramePlan.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/StripGeometry.h"

using namespace platform;

namespace {

class FramePlanTest : public ::testing::Test {
protected:
    Engine engine{EngineConfig{.echoLog = false}};
    Material stone{"Stone"}, brick{"Brick"}, glass{"Glass"};
    Camera* camera = nullptr;
    FramePlan plan;

    void SetUp() override {
        glass.blend = MaterialBlend::Alpha;
        camera = engine.CreateGameObject("Camera")->AddComponent<Camera>();  // at the origin looking +Z
    }
    MeshRenderer* Put(Vector3 at, Material& m, PrimitiveType type = PrimitiveType::Cube, bool isStatic = false) {
        GameObject* go = engine.CreateGameObject("Thing");
        go->transform().SetPosition(at);
        go->AddComponent<MeshFilter>()->mesh = type;
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(&m);
        r->isStatic = isStatic;
        // isStatic is read when the renderer is enabled.
        r->SetEnabled(false);
        r->SetEnabled(true);
        return r;
    }
    void Prepare(float viewHeight = 720) { PrepareFrame(engine.System<RenderWorld>(), *camera, 16.0f / 9, plan, viewHeight); }

    // A mesh drawn this frame: its batch's mesh and material, and where the instance stands.
    struct Drawn {
        const Mesh* mesh;
        const Material* material;
        Vector3 at;
        bool transparent;
    };
    std::vector<Drawn> DrawnMeshes() const {
        std::vector<Drawn> out;
        for (const auto* list : {&plan.opaque, &plan.transparent})
            for (const DrawBatch& b : *list)
                if (b.kind == DrawBatch::Kind::Mesh)
                    for (std::uint32_t i = b.first; i < b.first + b.count; ++i)
                        out.push_back({b.mesh, b.material, Vector3(plan.instances[i][3]), list == &plan.transparent});
        return out;
    }
};

}  // namespace

TEST_F(FramePlanTest, CullsWhatIsOutOfViewAndBatchesRepeatedMeshes) {
    for (int i = 0; i < 10; ++i) Put({static_cast<float>(i % 5) - 2, 0, 10.0f + i}, stone);
    Put({0, 0, 5}, brick);
    Put({0, 0, 30}, stone, PrimitiveType::Sphere);
    Put({0, 0, -10}, stone);    // behind the camera
    Put({500, 0, 20}, stone);   // far to the side
    Put({0, 0, 2000}, stone);   // past the far plane
    GameObject* hidden = Put({0, 0, 8}, brick)->gameObject();
    hidden->SetActive(false);
    Prepare();

    EXPECT_EQ(plan.objects, 12);
    ASSERT_EQ(plan.opaque.size(), 3u);
    // Front to back by each batch's nearest instance: the brick at 5, the ten cubes from 10, the sphere at 30.
    EXPECT_EQ(plan.opaque[0].material, &brick);
    EXPECT_EQ(plan.opaque[1].count, 10u);
    EXPECT_EQ(plan.opaque[1].mesh, &PrimitiveMesh(PrimitiveType::Cube));
    EXPECT_NEAR(plan.opaque[1].distance, std::sqrt(104.0f), 0.01f);
    EXPECT_EQ(plan.opaque[2].mesh, &PrimitiveMesh(PrimitiveType::Sphere));
    // The batch's instances sit together, nearest first.
    EXPECT_NEAR(plan.instances[plan.opaque[1].first][3].z, 10, 1e-4f);
    EXPECT_NEAR(plan.instances[plan.opaque[1].first + 9][3].z, 19, 1e-4f);
    EXPECT_EQ(plan.triangles, 11 * 12 + PrimitiveMesh(PrimitiveType::Sphere).triangleCount());

    // A layer the camera leaves out is not drawn.
    camera->cullingMask = ~(1 << 3);
    plan.opaque[0].material = nullptr;
    for (Transform* t : engine.SceneRoots()) t->gameObject()->layer = 3;
    camera->gameObject()->layer = 0;
    Prepare();
    EXPECT_EQ(plan.objects, 0);
}

TEST_F(FramePlanTest, TransparentThingsGoBackToFrontAfterTheOpaqueOnes) {
    Put({0, 0, 10}, glass);
    Put({0, 0, 30}, glass);
    Put({0, 0, 20}, glass);
    Put({0, 0, 25}, stone);
    auto* line = engine.CreateGameObject("Path")->AddComponent<LineRenderer>();
    line->SetSharedMaterial(&glass);
    line->SetPositions({{0, 0, 15}, {1, 0, 40}});
    Prepare();
    ASSERT_EQ(plan.opaque.size(), 1u);
    ASSERT_EQ(plan.transparent.size(), 4u);
    std::vector<float> distances;
    for (const DrawBatch& b : plan.transparent) distances.push_back(b.distance);
    EXPECT_THAT(distances, ::testing::ElementsAre(30, 20, 15, 10));
    EXPECT_EQ(plan.transparent[2].kind, DrawBatch::Kind::Line);
}

TEST_F(FramePlanTest, StaticGeometryIsMergedPerMaterialAndCell) {
    for (int i = 0; i < 6; ++i) Put({static_cast<float>(i) * 2, 0, 10}, stone, PrimitiveType::Cube, true);
    Put({0, 3, 10}, brick, PrimitiveType::Cube, true);
    Put({RenderWorld::kStaticCell * 3, 0, 10}, stone, PrimitiveType::Cube, true);  // another cell, out of view
    MeshRenderer* moving = Put({0, 0, 12}, stone);
    RenderWorld& world = engine.System<RenderWorld>();
    ASSERT_EQ(world.staticChunks().size(), 3u);
    Prepare();
    // Two chunks in view (stone and brick of the near cell) and the one moving cube.
    EXPECT_EQ(plan.objects, 3);
    int chunkTriangles = 0;
    for (const DrawBatch& b : plan.opaque)
        if (b.mesh != &PrimitiveMesh(PrimitiveType::Cube)) chunkTriangles += b.mesh->triangleCount();
    EXPECT_EQ(chunkTriangles, 7 * 12);
    // A merged chunk is in world space: its bounds span the six cubes.
    const StaticChunk* six = nullptr;
    for (const StaticChunk& c : world.staticChunks())
        if (c.mesh->triangleCount() == 6 * 12) six = &c;
    ASSERT_NE(six, nullptr);
    EXPECT_NEAR(six->mesh->bounds().min.x, -0.5f, 1e-4f);
    EXPECT_NEAR(six->mesh->bounds().max.x, 10.5f, 1e-4f);

    // A static renderer that goes away is taken out of the merge.
    engine.DestroyImmediate(engine.SceneRoots()[1]->gameObject());
    EXPECT_EQ(world.staticChunks().size(), 3u);
    int merged = 0;
    for (const StaticChunk& c : world.staticChunks()) merged += c.mesh->triangleCount();
    EXPECT_EQ(merged, 7 * 12);
    EXPECT_TRUE(moving->isActiveAndEnabled());
}

TEST_F(FramePlanTest, SunShadowCastersIncludeThingsJustOutOfView) {
    auto* sun = engine.CreateGameObject("Sun")->AddComponent<Light>();
    sun->transform()->SetEulerAngles({50, 0, 0});
    Put({0, 0, 10}, stone);
    Put({-30, 0, 20}, stone);  // left of the view, inside the sun's box
    Put({0, 0, 10}, glass);    // transparent things cast no shadow
    Prepare();
    EXPECT_TRUE(plan.shadows);
    ASSERT_EQ(plan.shadowCasters.size(), 1u);
    EXPECT_EQ(plan.shadowCasters[0].count, 2u);
    EXPECT_EQ(plan.objects, 2);
    sun->shadows = false;
    Prepare();
    EXPECT_FALSE(plan.shadows);
    EXPECT_TRUE(plan.shadowCasters.empty());
}

TEST_F(FramePlanTest, RoundShapesSmallOnScreenGetCoarserMeshesAndSpecksAreLeftOut) {
    // A 1 m sphere straight ahead, alone each time: the detail it is drawn
    // with follows the pixels it covers (its outline within half a pixel).
    struct Case {
        float depth, viewHeight;
        int segments;
    };
    const Case cases[] = {{10, 720, 24}, {50, 720, 12}, {100, 720, 8}, {300, 720, 6}, {50, 2160, 24}, {300, 2160, 8}};
    for (const Case& c : cases) {
        GameObject* ball = Put({0, 0, c.depth}, stone, PrimitiveType::Sphere)->gameObject();
        Prepare(c.viewHeight);
        ASSERT_EQ(plan.opaque.size(), 1u);
        EXPECT_EQ(plan.opaque[0].mesh, &PrimitiveMesh(PrimitiveType::Sphere, c.segments))
            << "at " << c.depth << " m in a view " << c.viewHeight << " pixels tall";
        EXPECT_EQ(plan.triangles, PrimitiveMesh(PrimitiveType::Sphere, c.segments).triangleCount());
        engine.DestroyImmediate(ball);
    }
    // Shapes without round parts keep their mesh however far.
    GameObject* box = Put({0, 0, 300}, stone)->gameObject();
    Prepare();
    ASSERT_EQ(plan.opaque.size(), 1u);
    EXPECT_EQ(plan.opaque[0].mesh, &PrimitiveMesh(PrimitiveType::Cube));
    engine.DestroyImmediate(box);

    // A 20 cm ball covers under half a pixel past about 215 m: not drawn there, drawn nearer.
    MeshRenderer* speck = Put({0, 0, 300}, stone, PrimitiveType::Sphere);
    speck->gameObject()->GetComponent<MeshFilter>()->size = {0.2f, 0.2f, 0.2f};
    Prepare();
    EXPECT_TRUE(plan.opaque.empty());
    EXPECT_EQ(plan.objects, 0);
    speck->transform()->SetPosition({0, 0, 150});
    Prepare();
    ASSERT_EQ(plan.opaque.size(), 1u);
    EXPECT_EQ(plan.opaque[0].mesh, &PrimitiveMesh(PrimitiveType::Sphere, 6, Vector3{0.2f}));
}

TEST_F(FramePlanTest, WhatMovesTogglesOrChangesIsSeenTheSameFrame) {
    // Each case: one cube (under a group at the origin when `held`), a frame
    // prepared, then each step followed by a frame. The last frame must draw
    // the cube where it now is, with its mesh and material, or not at all.
    struct Scene {
        MeshRenderer* thing;
        GameObject* group;  // at the origin; the thing's parent when held
        GameObject* pivot;  // a group far behind the camera, with nothing drawn
    };
    using Step = std::function<void(Scene&)>;
    struct Case {
        const char* what;
        Vector3 start;
        bool held;
        std::vector<Step> steps;
        bool drawn;
        Vector3 at{0};
        PrimitiveType mesh = PrimitiveType::Cube;
        const Material* material = nullptr;  // nullptr: the renderer's own copy
        bool transparent = false;
    };
    const Vector3 ahead{0, 0, 10}, behind{0, 0, -10};
    auto mesh = [](Scene& s) { return s.thing->gameObject()->GetComponent<MeshFilter>(); };
    auto removeFilter = [&](Scene& s) {
        engine.Destroy(mesh(s));
        engine.Step(0.02f);  // removed at the end of the frame
    };
    const Case cases[] = {
        {"moved into view", behind, false, {[&](Scene& s) { s.thing->transform()->SetPosition(ahead); }}, true, ahead,
         PrimitiveType::Cube, &stone},
        {"moved out of view", ahead, false, {[&](Scene& s) { s.thing->transform()->SetPosition(behind); }}, false},
        {"its group moved, bringing it into view", behind, true,
         {[](Scene& s) { s.group->transform().SetPosition({0, 0, 20}); }}, true, ahead, PrimitiveType::Cube, &stone},
        {"its group turned round", behind, true, {[](Scene& s) { s.group->transform().SetEulerAngles({0, 180, 0}); }},
         true, ahead, PrimitiveType::Cube, &stone},
        {"scaled up until it reaches into view", {0, 0, -3}, false,
         {[](Scene& s) { s.thing->transform()->SetLocalScale(Vector3{10}); }}, true, {0, 0, -3}, PrimitiveType::Cube,
         &stone},
        {"its shape made larger until it reaches into view", {0, 0, -3}, false,
         {[&](Scene& s) { mesh(s)->size = Vector3{10}; }}, true, {0, 0, -3}, PrimitiveType::Cube, &stone},
        {"put under a group in view, keeping its local place", behind, false,
         {[](Scene& s) {
             s.group->transform().SetPosition({0, 0, 20});
             s.thing->transform()->SetParent(&s.group->transform(), false);
         }},
         true, ahead, PrimitiveType::Cube, &stone},
        {"put under a group nothing watched, which then moves", behind, false,
         {[](Scene& s) { s.thing->transform()->SetParent(&s.pivot->transform(), true); },
          [](Scene& s) { s.pivot->transform().SetPosition({0, 0, -20}); }},
         true, ahead, PrimitiveType::Cube, &stone},
        {"its mesh changed", ahead, false, {[&](Scene& s) { mesh(s)->mesh = PrimitiveType::Wedge; }}, true, ahead,
         PrimitiveType::Wedge, &stone},
        {"its mesh filter removed", ahead, false, {[&](Scene& s) { removeFilter(s); }}, false},
        {"its mesh filter removed, then another added", behind, false,
         {[&](Scene& s) { removeFilter(s); },
          [&](Scene& s) {
              s.thing->gameObject()->AddComponent<MeshFilter>()->mesh = PrimitiveType::Wedge;
              s.thing->transform()->SetPosition(ahead);
          }},
         true, ahead, PrimitiveType::Wedge, &stone},
        {"its renderer disabled", ahead, false, {[](Scene& s) { s.thing->SetEnabled(false); }}, false},
        {"its group made inactive", ahead, true, {[](Scene& s) { s.group->SetActive(false); }}, false},
        {"moved while disabled, then enabled", behind, false,
         {[](Scene& s) { s.thing->SetEnabled(false); },
          [&](Scene& s) {
              s.thing->transform()->SetPosition(ahead);
              s.thing->SetEnabled(true);
          }},
         true, ahead, PrimitiveType::Cube, &stone},
        {"its group moved while inactive, then activated", behind, true,
         {[](Scene& s) { s.group->SetActive(false); },
          [](Scene& s) {
              s.group->transform().SetPosition({0, 0, 20});
              s.group->SetActive(true);
          }},
         true, ahead, PrimitiveType::Cube, &stone},
        {"another material given", ahead, false, {[&](Scene& s) { s.thing->SetSharedMaterial(&brick); }}, true, ahead,
         PrimitiveType::Cube, &brick},
        {"its own copy of the material changed", ahead, false,
         {[](Scene& s) { s.thing->material().color = {1, 0, 0, 1}; }}, true, ahead, PrimitiveType::Cube, nullptr},
        {"a see-through material given", ahead, false, {[&](Scene& s) { s.thing->SetSharedMaterial(&glass); }}, true,
         ahead, PrimitiveType::Cube, &glass, true},
        {"moved to a layer the camera leaves out", ahead, false,
         {[](Scene& s) { s.thing->gameObject()->layer = 3; }}, false},
    };
    camera->cullingMask = ~(1 << 3);
    // A few cubes that stay where they are, so the changed one is not alone in the lists.
    for (int i = 0; i < 5; ++i) Put({static_cast<float>(i) - 2, 2, 15}, brick);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        scene.group = engine.CreateGameObject("Group");
        scene.pivot = engine.CreateGameObject("Pivot");
        scene.pivot->transform().SetPosition({0, 0, -40});  // the thing under it: 10 m ahead once it stands at -20
        scene.thing = Put(c.start, stone);
        if (c.held) scene.thing->transform()->SetParent(&scene.group->transform(), true);
        Prepare();
        for (const Step& step : c.steps) {
            step(scene);
            Prepare();
        }
        std::vector<Drawn> found;
        for (const Drawn& d : DrawnMeshes())
            if (glm::distance(d.at, Vector3(0, 2, 15)) > 3) found.push_back(d);
        EXPECT_EQ(plan.objects, static_cast<int>(found.size()) + 5);
        if (!c.drawn) {
            EXPECT_TRUE(found.empty());
        } else {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_NEAR(glm::distance(found[0].at, c.at), 0, 1e-3f);
            EXPECT_EQ(found[0].mesh, &PrimitiveMesh(c.mesh));
            if (c.material)
                EXPECT_EQ(found[0].material, c.material);
            else
                EXPECT_TRUE(scene.thing->Owns(found[0].material));
            EXPECT_EQ(found[0].transparent, c.transparent);
        }
        engine.DestroyImmediate(scene.thing->gameObject());
        engine.DestroyImmediate(scene.group);
        engine.DestroyImmediate(scene.pivot);
    }
}

TEST_F(FramePlanTest, BatchNumbersNameOnePairThroughoutAFramePastTheirLimit) {
    // Twelve mesh-and-material pairs with room for four numbers: the numbering
    // starts again, but never in the middle of a frame, so every instance is
    // drawn with its own mesh and material.
    RenderWorld& world = engine.System<RenderWorld>();
    world.groupLimit = 4;
    std::vector<std::unique_ptr<Material>> materials;
    struct Thing {
        Vector3 at;
        const Mesh* mesh;
        const Material* material;
    };
    std::vector<Thing> things;
    for (int i = 0; i < 6; ++i) {
        materials.push_back(std::make_unique<Material>("M" + std::to_string(i)));
        for (PrimitiveType type : {PrimitiveType::Cube, PrimitiveType::Wedge}) {
            const Vector3 at{static_cast<float>(things.size()) - 6, 0, 20};
            Put(at, *materials.back(), type);
            things.push_back({at, &PrimitiveMesh(type), materials.back().get()});
        }
    }
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        Prepare();
        const std::vector<Drawn> drawn = DrawnMeshes();
        EXPECT_EQ(plan.opaque.size(), things.size());
        ASSERT_EQ(drawn.size(), things.size());
        for (const Drawn& d : drawn)
            for (const Thing& t : things)
                if (glm::distance(d.at, t.at) < 1e-3f) {
                    EXPECT_EQ(d.mesh, t.mesh) << "at x " << t.at.x;
                    EXPECT_EQ(d.material, t.material) << "at x " << t.at.x;
                }
    }
}

TEST(StripGeometry, LinesFaceTheEyeWithWidthsColoursAndTextureModes) {
    Engine engine{EngineConfig{.echoLog = false}};
    auto* line = engine.CreateGameObject("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}});
    line->SetWidth(2, 1);
    line->startColor = {1, 0, 0, 1};
    line->endColor = {0, 0, 1, 0};
    std::vector<ColoredVertex> out;
    BuildLine(*line, {4, 10, 0}, out);  // seen from above
    ASSERT_EQ(out.size(), 12u);          // two quads
    // Across the line on the ground (facing up at the eye), as wide as the widths say.
    EXPECT_NEAR(glm::distance(out[0].vertex.position, out[1].vertex.position), 2, 1e-4f);
    EXPECT_NEAR(out[0].vertex.position.y, 0, 1e-4f);
    EXPECT_NEAR(std::fabs(out[0].vertex.position.z), 1, 1e-4f);
    const ColoredVertex& end = out[4];  // the second point's side of the first quad
    EXPECT_NEAR(end.vertex.uv.x, 0.5f, 1e-4f);
    EXPECT_NEAR(end.color.x, 0.5f, 1e-4f);
    EXPECT_NEAR(glm::distance(out[10].vertex.position, out[11].vertex.position), 1, 1e-4f) << "the end width";

    // Tiled, u counts metres along the line; local points follow the object.
    line->textureMode = LineTextureMode::Tile;
    line->useWorldSpace = false;
    line->transform()->SetPosition({0, 5, 0});
    out.clear();
    BuildLine(*line, {4, 20, 0}, out);
    EXPECT_NEAR(out.back().vertex.uv.x, 8, 1e-4f);
    EXPECT_NEAR(out[0].vertex.position.y, 5, 1e-4f);

    line->loop = true;
    out.clear();
    BuildLine(*line, {4, 20, 0}, out);
    EXPECT_EQ(out.size(), 18u) << "a loop closes with a third quad";
    line->SetPositionCount(1);
    out.clear();
    BuildLine(*line, {4, 20, 0}, out);
    EXPECT_TRUE(out.empty());
}
