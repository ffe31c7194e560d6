// Cameras, materials and their per-renderer copies, line points.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"

using namespace platform;

namespace {

class RenderTest : public ::testing::Test {
protected:
    Engine engine{EngineConfig{.echoLog = false}};
};

// A data folder of its own, removed afterwards.
class MaterialFiles : public RenderTest {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("mecha_render_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        std::filesystem::create_directories(dir / "materials");
        std::filesystem::create_directories(dir / "textures");
        std::ofstream(dir / "textures" / "arrow.png") << "png";
        engine.System<Assets>().SetDataDir(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / "materials" / (name + ".json")) << text; }
};

}  // namespace

TEST_F(RenderTest, MaterialCopyOnWriteLeavesTheSharedOneAlone) {
    Material shared("Road");
    shared.SetMainTextureScale({4, 1});
    auto* a = engine.CreateGameObject("A")->AddComponent<MeshRenderer>();
    auto* b = engine.CreateGameObject("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(&shared);
    b->SetSharedMaterial(&shared);

    Material& own = a->material();
    EXPECT_NE(&own, &shared);
    EXPECT_EQ(&a->material(), &own) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial(), &own) << "the copy takes the slot";
    EXPECT_EQ(own.mainTextureScale(), Vector2(4, 1)) << "the copy starts as the original";

    own.SetTextureOffset("_MainTex", {0.25f, -1});
    EXPECT_EQ(own.GetTextureOffset("_MainTex"), Vector2(0.25f, -1));
    EXPECT_EQ(own.mainTextureOffset(), Vector2(0.25f, -1));
    EXPECT_EQ(shared.mainTextureOffset(), Vector2(0, 0));
    EXPECT_EQ(b->sharedMaterial(), &shared);

    b->sharedMaterial()->color = {1, 0, 0, 1};
    EXPECT_EQ(shared.color, (Color{1, 0, 0, 1})) << "sharedMaterial edits the shared one";
    EXPECT_EQ(own.color, Color{});
}

TEST_F(RenderTest, MaterialFaultsNameTheSlot) {
    auto* r = engine.CreateGameObject("Empty")->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    EXPECT_THROW(r->material(), std::out_of_range);
    r->SetSharedMaterial(1, nullptr);
    try {
        r->material(1);
        FAIL();
    } catch (const MissingReference& e) {
        EXPECT_NE(std::string(e.what()).find("/Empty"), std::string::npos) << e.what();
    }
}

TEST_F(MaterialFiles, LoadsAMaterialFileWithItsTexture) {
    Write("Path", R"({"color": "#ff000080", "mainTexture": "arrow", "mainTextureScale": [3, 1], "mainTextureOffset": [0.5, 0]})");
    auto& m = engine.System<Assets>().Get<Material>("material", "Path");
    EXPECT_EQ(m.name, "Path");
    EXPECT_FLOAT_EQ(m.color.r, 1);
    EXPECT_NEAR(m.color.a, 128 / 255.0f, 1e-6);
    ASSERT_NE(m.mainTexture(), nullptr);
    EXPECT_EQ(m.mainTexture()->name(), "arrow");
    EXPECT_EQ(m.mainTextureScale(), Vector2(3, 1));
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0.5f, 0));
}

TEST_F(MaterialFiles, BadMaterialFilesNameTheFileAndTheKey) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"colour": [1, 1, 1]})", "\"colour\": unknown key"},
        {R"({"mainTexture": "missing"})", "texture 'missing'"},
        {R"({"mainTextureScale": [1]})", "\"mainTextureScale\": expected an array of 2 numbers"},
        {R"({"color": )", "parse error"},
        {R"([1, 2])", "one JSON object"},
    };
    int i = 0;
    for (const Case& c : cases) {
        const std::string name = "Bad" + std::to_string(i++);
        Write(name, c.text);
        try {
            engine.System<Assets>().Get("material", name);
            ADD_FAILURE() << c.text << " loaded";
        } catch (const AssetError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
            EXPECT_NE(what.find(name + ".json"), std::string::npos) << what;
        }
    }
    EXPECT_THROW(engine.System<Assets>().Get("material", "NoSuchFile"), AssetError);
}

TEST_F(RenderTest, MainCameraIsTheActiveOneWithTheHighestDepth) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto* low = engine.CreateGameObject("Low")->AddComponent<Camera>();
    auto* high = engine.CreateGameObject("High")->AddComponent<Camera>();
    auto* tie = engine.CreateGameObject("Tie")->AddComponent<Camera>();
    low->depth = -1;
    high->depth = 2;
    tie->depth = 2;
    EXPECT_EQ(Camera::main(), high) << "on a tie the camera enabled first";

    high->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), tie);
    tie->SetEnabled(false);
    EXPECT_EQ(Camera::main(), low);
    engine.DestroyImmediate(low->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);

    high->gameObject()->SetActive(true);
    tie->SetEnabled(true);
    tie->depth = 5;
    const auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.front(), high) << "drawing order: lowest depth first";
    EXPECT_EQ(Camera::main(), tie);
}

TEST_F(RenderTest, OrthographicCameraMapsItsViewToTheScreen) {
    engine.System<Screen>().SetSize(800, 400);
    auto* cam = engine.CreateGameObject("Cam")->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 10;
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
    cam->transform()->SetPosition({5, 0, -10});

    // Half height 10, half width 20: the view spans x -15..25, y -10..10.
    const Vector3 corner = cam->WorldToScreenPoint({25, 10, 0});
    EXPECT_NEAR(corner.x, 800, 1e-3);
    EXPECT_NEAR(corner.y, 400, 1e-3);
    EXPECT_NEAR(corner.z, 10, 1e-4);
    const Vector3 back = cam->ScreenToWorldPoint({0, 0, 10});
    EXPECT_NEAR(back.x, -15, 1e-4);
    EXPECT_NEAR(back.y, -10, 1e-4);
    EXPECT_NEAR(back.z, 0, 1e-4);

    cam->SetAspect(1);
    EXPECT_FLOAT_EQ(cam->aspect(), 1);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
}

TEST_F(RenderTest, PerspectiveCameraRoundTripsPoints) {
    auto* cam = engine.CreateGameObject("Cam")->AddComponent<Camera>();
    cam->transform()->SetPosition({1, 2, 3});
    cam->transform()->SetEulerAngles({10, 30, 0});
    const Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 20.0f;
    const Vector3 centre = cam->WorldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, 640, 1e-2);
    EXPECT_NEAR(centre.y, 360, 1e-2);
    EXPECT_NEAR(centre.z, 20, 1e-3);
    const Vector3 p{4, 5, 30};
    const Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
    EXPECT_NEAR(glm::length(back - p), 0, 1e-3);
}

TEST_F(RenderTest, LinePointsGrowShrinkAndRejectBadIndices) {
    auto* go = engine.CreateGameObject("Route");
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(0, {1, 0, 0});
    line->SetPosition(2, {3, 0, 0});
    EXPECT_EQ(line->GetPosition(1), Vector3(0));
    EXPECT_EQ(line->GetPosition(2), Vector3(3, 0, 0));
    EXPECT_THROW(line->SetPosition(3, {}), std::out_of_range);
    EXPECT_THROW(line->GetPosition(-1), std::out_of_range);

    line->SetPositionCount(1);
    EXPECT_EQ(line->positionCount(), 1);
    EXPECT_EQ(line->GetPosition(0), Vector3(1, 0, 0));
    line->SetPositions({{0, 0, 1}, {0, 0, 2}});
    EXPECT_EQ(line->positionCount(), 2);
    line->SetPositionCount(0);
    EXPECT_EQ(line->positionCount(), 0);

    line->SetPositions({{1, 0, 0}});
    go->transform().SetPosition({0, 5, 0});
    line->useWorldSpace = false;
    EXPECT_EQ(line->WorldPosition(0), Vector3(1, 5, 0));
}

TEST(PrimitiveNames, ReadAndRejectNames) {
    for (auto type : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                      PrimitiveType::Plane, PrimitiveType::Quad})
        EXPECT_EQ(PrimitiveFromName(PrimitiveName(type)), type);
    EXPECT_THROW(PrimitiveFromName("teapot"), FieldError);
}
