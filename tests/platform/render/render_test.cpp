// Cameras, materials and their per-renderer copies, line points.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <stb_image_write.h>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/render/Screen.h"

using namespace platform;

namespace {

// GoogleTest builds a new fixture object for each test, so the engine and the objects created in
// it last for one test only.
class RenderTest : public ::testing::Test {
protected:
    Engine engine{EngineConfig{.echoLog = false}};
};

// A data folder of its own, removed afterwards.
class MaterialFiles : public RenderTest {
protected:
    // The test's own name is part of the path, so two tests of this fixture never share a folder
    // within a run. current_test_info() is set by the time the fixture is constructed, which lets
    // a member initializer use it.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("mecha_render_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The folders come first because neither the PNG writer nor an ofstream creates missing
    // directories. The engine is pointed at the folder last; files that a test writes afterwards
    // are still found, since each is read when it is asked for.
    void SetUp() override {
        std::filesystem::create_directories(dir / "materials");
        std::filesystem::create_directories(dir / "textures");
        // A real 2 x 1 image: red, then half-transparent blue.
        const unsigned char px[] = {255, 0, 0, 255, 0, 0, 255, 128};
        // The last argument is the row stride in bytes: 2 pixels of 4 channels make 8.
        stbi_write_png((dir / "textures" / "arrow.png").string().c_str(), 2, 1, 4, px, 8);
        engine.System<Assets>().SetDataDir(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the test goes on to load it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / "materials" / (name + ".json")) << text; }
};

}  // namespace

// Two renderers start on one material. Asking renderer A for material() must split it off, while B
// and the original stay as they were.
TEST_F(RenderTest, MaterialCopyOnWriteLeavesTheSharedOneAlone) {
    Material shared("Road");
    shared.SetMainTextureScale({4, 1});
    auto* a = engine.CreateGameObject("A")->AddComponent<MeshRenderer>();
    auto* b = engine.CreateGameObject("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(&shared);
    b->SetSharedMaterial(&shared);

    // The first material() call clones the shared material and puts the clone in A's slot, so from
    // here on A's sharedMaterial() also returns the clone. Code that wants to edit the common
    // material has to reach it before this call or through another renderer.
    Material& own = a->material();
    EXPECT_NE(&own, &shared);
    EXPECT_EQ(&a->material(), &own) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial(), &own) << "the copy takes the slot";
    EXPECT_EQ(own.mainTextureScale(), Vector2(4, 1)) << "the copy starts as the original";

    // The named "_MainTex" accessors and the mainTexture ones must reach the same stored value, so
    // a write through one is read back through both.
    own.SetTextureOffset("_MainTex", {0.25f, -1});
    EXPECT_EQ(own.GetTextureOffset("_MainTex"), Vector2(0.25f, -1));
    EXPECT_EQ(own.mainTextureOffset(), Vector2(0.25f, -1));
    EXPECT_EQ(shared.mainTextureOffset(), Vector2(0, 0));
    EXPECT_EQ(b->sharedMaterial(), &shared);

    // The opposite direction: B never asked for its own copy, so this write lands in the shared
    // material. A's clone was split off earlier and keeps the default colour.
    b->sharedMaterial()->color = {1, 0, 0, 1};
    EXPECT_EQ(shared.color, (Color{1, 0, 0, 1})) << "sharedMaterial edits the shared one";
    EXPECT_EQ(own.color, Color{});
}

// Two different faults are told apart: a slot index that does not exist, and a slot that exists
// but holds no material.
TEST_F(RenderTest, MaterialFaultsNameTheSlot) {
    auto* r = engine.CreateGameObject("Empty")->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    EXPECT_THROW(r->material(), std::out_of_range);
    // Setting index 1 makes that slot exist although it is empty, so the next access fails with
    // MissingReference, whose text carries the object's path, and not with out_of_range.
    r->SetSharedMaterial(1, nullptr);
    try {
        r->material(1);
        FAIL();
    } catch (const MissingReference& e) {
        EXPECT_NE(std::string(e.what()).find("/Empty"), std::string::npos) << e.what();
    }
}

// A material file is read by its name without the extension, and its texture name is resolved
// through the same Assets system to the image written in SetUp.
TEST_F(MaterialFiles, LoadsAMaterialFileWithItsTexture) {
    Write("Path", R"({"color": "#ff000080", "mainTexture": "arrow", "mainTextureScale": [3, 1], "mainTextureOffset": [0.5, 0]})");
    auto& m = engine.System<Assets>().Get<Material>("material", "Path");
    EXPECT_EQ(m.name, "Path");
    EXPECT_FLOAT_EQ(m.color.r, 1);
    // The last two hex digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(m.color.a, 128 / 255.0f, 1e-6);
    ASSERT_NE(m.mainTexture(), nullptr);
    EXPECT_EQ(m.mainTexture()->name(), "arrow");
    EXPECT_EQ(m.mainTextureScale(), Vector2(3, 1));
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0.5f, 0));
}

TEST_F(MaterialFiles, EmissionBlendAndUnlitAndTheirCopies) {
    Write("Glow", R"({"color": [1, 1, 1, 0.5], "emission": "#ff8000", "blend": "additive", "unlit": true})");
    auto& m = engine.System<Assets>().Get<Material>("material", "Glow");
    EXPECT_EQ(m.blend, MaterialBlend::Additive);
    EXPECT_TRUE(m.unlit);
    // Either the blend mode or the 0.5 alpha could suggest transparency here; the default material
    // further down shows that an opaque one reports false.
    EXPECT_TRUE(m.transparent());
    EXPECT_NEAR(m.GetColor("_EmissionColor").g, 128 / 255.0f, 1e-6);
    // Clone has to carry over every setting that affects drawing, because material() hands such
    // copies to renderers. A field left out would change an object's look the moment its material
    // is edited.
    auto copy = m.Clone();
    EXPECT_EQ(copy->blend, MaterialBlend::Additive);
    EXPECT_TRUE(copy->unlit);
    EXPECT_EQ(copy->emission.r, 1);
    Material plain;
    EXPECT_EQ(plain.blend, MaterialBlend::Opaque);
    EXPECT_FALSE(plain.transparent());

    // The image is read from the file on first use, top row first.
    const Texture& arrow = engine.System<Assets>().Get<Texture>("texture", "arrow");
    EXPECT_EQ(arrow.width(), 2);
    // 2 x 1 pixels of 4 channels give 8 bytes. Byte 0 is the red of the left pixel and byte 7 the
    // alpha of the right one, so both ends of the row are checked.
    ASSERT_EQ(arrow.pixels().rgba.size(), 8u);
    EXPECT_EQ(arrow.pixels().rgba[0], 255);
    EXPECT_EQ(arrow.pixels().rgba[7], 128);
}

TEST_F(MaterialFiles, ProceduralTexturesAreMadeAtLoad) {
    // Unlike the fixture's Write, this puts the file under textures, where a JSON file describes
    // an image to be generated.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / "textures" / (name + ".json"), std::ios::trunc) << text;
    };
    // Size 8 with 2 cells makes each cell 4 pixels wide. Pixel (0, 0) is therefore red, (4, 0)
    // blue, and (4, 4), one cell across and one down, red again.
    write("Check", R"({"kind": "checker", "size": 8, "cells": 2, "colors": ["#ff0000", "#0000ff"], "filter": "point"})");
    const Texture& check = engine.System<Assets>().Get<Texture>("texture", "Check");
    ASSERT_EQ(check.pixels().rgba.size(), 8u * 8 * 4);
    // Finds the first of a pixel's 4 bytes. For (4, 0) that is byte 16, so index 2 from there
    // reads the blue channel at byte 18.
    auto pixel = [&](const Texture& t, int x, int y) { return &t.pixels().rgba[(y * t.width() + x) * 4]; };
    EXPECT_EQ(pixel(check, 0, 0)[0], 255);
    EXPECT_EQ(pixel(check, 4, 0)[2], 255) << "the next cell has the other colour";
    EXPECT_EQ(pixel(check, 4, 4)[0], 255);
    EXPECT_TRUE(check.pointFilter);

    // Every kind makes pixels; the same seed makes the same ones.
    const char* kinds[] = {R"({"kind": "stripes", "size": 16, "count": 4})",
                           R"({"kind": "noise", "size": 16, "seed": 7})",
                           R"({"kind": "windows", "width": 32, "height": 64, "litShare": 0.5})",
                           R"({"kind": "roadMarkings", "size": 32})",
                           R"({"kind": "gradient", "size": 8, "colors": ["#ffffff", "#000000", "#ff0000"]})",
                           R"({"kind": "gradient", "size": 8, "direction": "radial"})"};
    for (const char* k : kinds) {
        // The generator reports the file's filter choice through this second argument, next to the
        // image it returns.
        bool point = false;
        const ImageData a = MakeProceduralTexture(json::parse(k), point);
        EXPECT_FALSE(a.empty()) << k;
        // The JSON is parsed again for the second image, so equal bytes show that the result
        // depends on the description alone and not on state left by the first call.
        EXPECT_EQ(a.rgba, MakeProceduralTexture(json::parse(k), point).rgba) << k;
    }
    bool point = false;
    // kinds[4] is the gradient from white through black to red, so adding an entry before it in
    // the list means changing this index.
    const ImageData grad = MakeProceduralTexture(json::parse(kinds[4]), point);
    EXPECT_GT(grad.rgba[0], 200) << "the first colour at the top";
    // Row 7 of an 8-pixel-wide image starts at byte 7 * 8 * 4 = 224. High red with low green there
    // tells the last colour from the white at the top, which is also high in red.
    EXPECT_GT(grad.rgba[(7 * 8) * 4], 200) << "the last colour (red) at the bottom";
    EXPECT_LT(grad.rgba[(7 * 8) * 4 + 1], 60);

    // A render texture is described in the same kind of file, and its size comes from the file.
    write("Target", R"({"kind": "renderTexture", "width": 128, "height": 64})");
    const Texture& target = engine.System<Assets>().Get<Texture>("texture", "Target");
    EXPECT_TRUE(target.isRenderTexture());
    EXPECT_EQ(target.width(), 128);
    EXPECT_EQ(target.height(), 64);

    // Each pair holds a faulty description and a part of the message it must give. The final entry
    // is cut short on purpose, to reach the parser's own error.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"kind": "plaid"})", "\"kind\": expected one of checker"},
        {R"({"kind": "checker", "cells": 0})", "\"cells\""},
        {R"({"kind": "checker", "colors": ["#ff0000"]})", "\"colors\": expected a list of at least 2"},
        {R"({"kind": "noise", "size": 5000})", "\"size\""},
        {R"({"kind": "stripes", "ratio": 2})", "\"ratio\": expected a share"},
        {R"({"kind": "gradient", "colour": []})", "unknown key \"colour\""},
        {R"({"kind": "renderTexture", "width": 0})", "\"width\": expected 1..4096"},
        {R"({"kind": "checker",)", "parse"},
    };
    int i = 0;
    for (const auto& [text, expected] : bad) {
        // A fresh name per case keeps each load independent of the one before, and it is also what
        // the message is searched for below.
        const std::string name = "Bad" + std::to_string(i++);
        write(name, text);
        try {
            engine.System<Assets>().Get("texture", name);
            // ADD_FAILURE records the problem and lets the loop go on, where FAIL would leave the
            // test and hide the remaining cases.
            ADD_FAILURE() << text << " loaded";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(name + ".json"), std::string::npos) << e.what();
        }
    }
}

TEST_F(MaterialFiles, BadMaterialFilesNameTheFileAndTheKey) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The cases cover an unknown key, a texture that cannot be found, wrong types and lengths,
    // broken JSON, and valid JSON whose top level is not an object.
    const Case cases[] = {
        {R"({"colour": [1, 1, 1]})", "\"colour\": unknown key"},
        {R"({"mainTexture": "missing"})", "texture 'missing'"},
        {R"({"mainTextureScale": [1]})", "\"mainTextureScale\": expected an array of 2 numbers"},
        {R"({"blend": "glass"})", "\"blend\": expected \"opaque\", \"alpha\" or \"additive\""},
        {R"({"unlit": 1})", "\"unlit\": expected true or false"},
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
    // A file that does not exist raises the same exception type as a faulty one, so a caller needs
    // one handler for both.
    EXPECT_THROW(engine.System<Assets>().Get("material", "NoSuchFile"), AssetError);
}

TEST_F(RenderTest, MainCameraIsTheActiveOneWithTheHighestDepth) {
    EXPECT_EQ(Camera::main(), nullptr);
    // The order of creation matters: High is enabled before Tie, and that decides between them
    // when both have depth 2.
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
    // DestroyImmediate takes effect within the call, so the next line can expect no camera
    // although no frame has run. High is inactive and Tie disabled at this point.
    engine.DestroyImmediate(low->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);

    high->gameObject()->SetActive(true);
    tie->SetEnabled(true);
    tie->depth = 5;
    // The list runs from the lowest depth to the highest, so High (2) comes before Tie (5), while
    // main() picks from the other end. The destroyed camera is no longer counted.
    const auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.front(), high) << "drawing order: lowest depth first";
    EXPECT_EQ(Camera::main(), tie);
}

TEST_F(RenderTest, OrthographicCameraMapsItsViewToTheScreen) {
    engine.System<Screen>().SetSize(800, 400);
    auto* cam = engine.CreateGameObject("Cam")->AddComponent<Camera>();
    cam->orthographic = true;
    // The size is half the view's height. With 800 / 400 = 2 as the aspect, the half width becomes
    // 20.
    cam->orthographicSize = 10;
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
    cam->transform()->SetPosition({5, 0, -10});

    // Half height 10, half width 20: the view spans x -15..25, y -10..10.
    const Vector3 corner = cam->WorldToScreenPoint({25, 10, 0});
    EXPECT_NEAR(corner.x, 800, 1e-3);
    EXPECT_NEAR(corner.y, 400, 1e-3);
    EXPECT_NEAR(corner.z, 10, 1e-4);
    // Screen (0, 0) is the bottom left corner, and z says how far from the camera the wanted point
    // lies.
    const Vector3 back = cam->ScreenToWorldPoint({0, 0, 10});
    EXPECT_NEAR(back.x, -15, 1e-4);
    EXPECT_NEAR(back.y, -10, 1e-4);
    EXPECT_NEAR(back.z, 0, 1e-4);

    // A set aspect overrides the one derived from the screen until ResetAspect returns to 800 /
    // 400.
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
    // The test sets no screen size, so 640 and 360 rely on the default of 1280 x 720. A point
    // straight ahead lands in the middle whatever the rotation.
    EXPECT_NEAR(centre.x, 640, 1e-2);
    EXPECT_NEAR(centre.y, 360, 1e-2);
    EXPECT_NEAR(centre.z, 20, 1e-3);
    // This point lies off the camera's axis, so the round trip also exercises the perspective
    // divide, which a point in the centre would not.
    const Vector3 p{4, 5, 30};
    const Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
    EXPECT_NEAR(glm::length(back - p), 0, 1e-3);
}

TEST_F(RenderTest, LinePointsGrowShrinkAndRejectBadIndices) {
    auto* go = engine.CreateGameObject("Route");
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    // Point 1 is left unset on purpose: points added by growing the count must read as zero.
    line->SetPosition(0, {1, 0, 0});
    line->SetPosition(2, {3, 0, 0});
    EXPECT_EQ(line->GetPosition(1), Vector3(0));
    EXPECT_EQ(line->GetPosition(2), Vector3(3, 0, 0));
    // The valid range is 0 to count - 1, so with 3 points index 3 is already outside.
    EXPECT_THROW(line->SetPosition(3, {}), std::out_of_range);
    EXPECT_THROW(line->GetPosition(-1), std::out_of_range);

    // Shrinking keeps the points that still fit, and SetPositions then replaces both the points
    // and the count.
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
    // With useWorldSpace off, points are relative to the object: (1, 0, 0) under an object at (0,
    // 5, 0) gives (1, 5, 0).
    EXPECT_EQ(line->WorldPosition(0), Vector3(1, 5, 0));
}

TEST(PrimitiveNames, ReadAndRejectNames) {
    for (int i = 0; i < kPrimitiveCount; ++i) {
        const auto type = static_cast<PrimitiveType>(i);
        // The round trip needs the enum values to run from 0 without gaps and each name to be
        // unique.
        EXPECT_EQ(PrimitiveFromName(PrimitiveName(type)), type);
    }
    EXPECT_EQ(PrimitiveFromName("box"), PrimitiveType::Cube);
    EXPECT_THROW(PrimitiveFromName("teapot"), FieldError);
}

// Every primitive fills its stated extent, its normals are unit length and
// point away from the centre, its UVs stay in 0..1, and each triangle turns
// its front (clockwise seen from outside) the way its normals point.
TEST(Primitives, ShapesHaveOutwardNormalsUvsAndTheirExtent) {
    for (int i = 0; i < kPrimitiveCount; ++i) {
        const auto type = static_cast<PrimitiveType>(i);
        SCOPED_TRACE(PrimitiveName(type));
        const Mesh& mesh = PrimitiveMesh(type);
        ASSERT_GT(mesh.triangleCount(), 0);
        const Vector3 size = mesh.bounds().max - mesh.bounds().min;
        const Vector3 want = PrimitiveExtent(type);
        // The tolerance leaves room for round shapes, whose flat facets can fall slightly short of
        // the ideal surface.
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(size[a], want[a], 0.02f) << "axis " << a;
        EXPECT_NEAR(glm::length(mesh.bounds().center()), 0, 1e-3f);
        for (const Vertex& v : mesh.vertices()) {
            EXPECT_NEAR(glm::length(v.normal), 1, 1e-3f);
            EXPECT_TRUE(v.uv.x >= 0 && v.uv.x <= 1 && v.uv.y >= 0 && v.uv.y <= 1);
        }
        const auto& idx = mesh.indices();
        int inward = 0;
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            const Vertex &a = mesh.vertices()[idx[t]], &b = mesh.vertices()[idx[t + 1]], &c = mesh.vertices()[idx[t + 2]];
            // The cross product's direction depends on the order of the three corners, so a
            // triangle with swapped indices gives a negative dot product with its normals.
            const Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
            EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << t / 3;
            // Outward from the centre (the torus: from its ring; flat shapes have no inside).
            Vector3 centre = (a.position + b.position + c.position) / 3.0f;
            // Moves the origin to the nearest point of the ring of radius 0.375. A triangle at
            // (0.25, 0, 0), on the inner side, becomes (-0.125, 0, 0), which points towards the
            // hole, the outward direction there. Measured from the torus centre it would count as
            // inward.
            if (type == PrimitiveType::Torus) centre -= glm::normalize(Vector3{centre.x, 0, centre.z}) * 0.375f;
            if (type != PrimitiveType::Plane && type != PrimitiveType::Quad && glm::dot(face, centre) < 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
    // The rounded box is built at its size, so its corners stay round.
    const Mesh& tall = PrimitiveMesh(PrimitiveType::RoundedBox, 0, {0.4f, 2, 0.4f}, 0.1f);
    EXPECT_NEAR(tall.bounds().max.y - tall.bounds().min.y, 2, 1e-3f);
    EXPECT_NEAR(tall.bounds().max.x, 0.2f, 1e-3f);
    // Comparing addresses shows that the second request returns the same stored mesh.
    EXPECT_EQ(&PrimitiveMesh(PrimitiveType::Sphere), &PrimitiveMesh(PrimitiveType::Sphere)) << "built once";
}
