// Small scenes drawn offscreen on the software rasteriser, checked pixel by
// pixel with a tolerance: the sky, a box, its shadow, a mini-map render
// texture, blending, camera order and viewport rects, particles, world bars.
#include <GLES3/gl3.h>

#include <gmock/gmock.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/GlTest.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlTextures.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/WorldBars.h"

using namespace platform;

namespace {

// Used for the context, the Screen, rendering and reading back alike, so that projected points and
// image pixels agree.
constexpr int kW = 160, kH = 120;

// Channels run from 0 to 1; alpha is dropped when a pixel is read.
struct Rgb {
    float r, g, b;
};

class DrawTest : public ::testing::Test {
protected:
    Engine engine{EngineConfig{.echoLog = false}};
    // Owns what Paint hands out. Each material is allocated on its own, so the raw pointers held
    // by renderers stay valid when the vector grows.
    std::vector<std::unique_ptr<Material>> materials;

    // Cameras take their aspect from the Screen, so it must match the rendered size before a test
    // projects any point.
    void SetUp() override { engine.System<Screen>().SetSize(kW, kH); }

    // Tests that expect exact colours pass unlit, which keeps lighting out of the result; the
    // shadow and light tests use the lit default.
    Material* Paint(Color c, MaterialBlend blend = MaterialBlend::Opaque, bool unlit = false) {
        materials.push_back(std::make_unique<Material>("M" + std::to_string(materials.size())));
        materials.back()->color = c;
        materials.back()->blend = blend;
        materials.back()->unlit = unlit;
        return materials.back().get();
    }
    // The renderer only shares the material, so one from Paint must live as long as it is drawn.
    GameObject* Shape(const std::string& name, PrimitiveType type, Vector3 position, Vector3 size, Material* m) {
        GameObject* go = engine.CreateGameObject(name);
        go->transform().SetPosition(position);
        auto* f = go->AddComponent<MeshFilter>();
        f->mesh = type;
        f->size = size;
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
        return go;
    }
    Camera* MakeCamera(const std::string& name, Vector3 position, Vector3 euler) {
        GameObject* go = engine.CreateGameObject(name);
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
    Light* Sun(Vector3 euler) {
        GameObject* go = engine.CreateGameObject("Sun");
        go->transform().SetEulerAngles(euler);
        return go->AddComponent<Light>();
    }
    // Pixel (x, y) of the screen, y from the top.
    static Rgb At(const ImageData& img, int x, int y) {
        // Rows are packed, four bytes to a pixel: in a 160 wide image, pixel (2, 1) starts at byte
        // (160 + 2) * 4 = 648. There is no bounds check, so x and y must lie inside the image.
        const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    // Screen points count y from the bottom and image rows from the top, hence the flip: y = 0
    // becomes row 119. The point must project inside the image. The camera must still stand where
    // it stood when the image was drawn, since the projection is made now.
    Rgb AtWorld(const ImageData& img, const Camera& cam, Vector3 world) {
        const Vector3 s = cam.WorldToScreenPoint(world);
        return At(img, static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y));
    }
    // A sum from 0 to 3, not an average, so a tolerance of 0.15 is 0.05 per channel.
    static float Brightness(Rgb c) { return c.r + c.g + c.b; }
};

// Every channel must be within the tolerance by itself; a large error in one is not evened out by
// the others.
MATCHER_P2(NearColor, want, tolerance, "") {
    return std::fabs(arg.r - want.r) <= tolerance && std::fabs(arg.g - want.g) <= tolerance &&
           std::fabs(arg.b - want.b) <= tolerance;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Rgb. Without it a failure would print raw bytes.
void PrintTo(const Rgb& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

}  // namespace

TEST_F(DrawTest, SkyBoxAndTheBoxsShadow) {
    // Has to come first in the test body: it declares gl, and it returns from the test when there
    // is no context. Being declared before the renderer, the context is also destroyed after it.
    MECHA_REQUIRE_GL(gl, kW, kH);
    auto renderer = MakeGlRenderer();
    auto* look = engine.CreateGameObject("Look")->AddComponent<RenderSettings>();
    // Fog would shift the colours of distant ground and spoil the comparisons below.
    look->fog = false;
    Shape("Ground", PrimitiveType::Plane, {0, 0, 0}, {40, 0, 40}, Paint({0.8f, 0.8f, 0.8f, 1}));
    Shape("Box", PrimitiveType::Cube, {0, 1, 0}, {2, 2, 2}, Paint({0.9f, 0.15f, 0.1f, 1}));
    // Low sun from the front left: the box's shadow falls to the right and back.
    Sun({35, 60, 0});
    Camera* cam = MakeCamera("Camera", {0, 2, -10}, {10, 0, 0});

    renderer->Render(engine, kW, kH);
    const ImageData img = renderer->ReadScreen(kW, kH);
    ASSERT_EQ(img.width, kW);

    // The top row looks 20 degrees above the horizon: between horizon and zenith colours.
    const Rgb top = At(img, kW / 2, 0);
    // The sky blends by the square root of the sine of the elevation: sin 20 is about 0.342, so t
    // is about 0.58, a little past halfway to the zenith colour.
    const float t = std::sqrt(std::sin(20 * math::kDeg2Rad));
    const Rgb want{look->skyHorizon.r + (look->skyTop.r - look->skyHorizon.r) * t,
                   look->skyHorizon.g + (look->skyTop.g - look->skyHorizon.g) * t,
                   look->skyHorizon.b + (look->skyTop.b - look->skyHorizon.b) * t};
    EXPECT_THAT(top, NearColor(want, 0.06f));

    // The middle of the box's front face, which is at z = -1, towards the camera. Red must
    // dominate, but the limits are loose because the face is lit.
    const Rgb centre = AtWorld(img, *cam, {0, 1, -1});
    EXPECT_GT(centre.r, 0.4f);
    EXPECT_LT(centre.g, 0.25f);
    EXPECT_LT(centre.b, 0.25f);

    // Under a 35 degree sun the 2 m high box throws its shadow 2 / tan 35, about 2.9 m, of which
    // about 2.5 m is along +X. It therefore ends near x = 3.5: x = 2.3 is inside it and 5.5
    // beyond. The mirrored point at -2.3 is on the sunny side.
    const Rgb shadowed = AtWorld(img, *cam, {2.3f, 0, 0.5f});
    const Rgb lit = AtWorld(img, *cam, {-2.3f, 0, 0.5f});
    EXPECT_LT(Brightness(shadowed), Brightness(lit) * 0.8f) << "shadow " << ::testing::PrintToString(shadowed)
                                                            << " lit " << ::testing::PrintToString(lit);
    // The shadow ends: further out along +X the ground is lit again.
    EXPECT_NEAR(Brightness(AtWorld(img, *cam, {5.5f, 0, 0.5f})), Brightness(lit), 0.15f);

    const RenderStats& stats = renderer->stats();
    EXPECT_EQ(stats.cameras, 1);
    EXPECT_EQ(stats.objects, 2);
    // Sky, two casters and two meshes: five draws.
    EXPECT_EQ(stats.drawCalls, 5);
    // Twelve for the cube and two for the plane. The casters drawn into the shadow map add to the
    // draw calls but not to this count.
    EXPECT_EQ(stats.triangles, 12 + 2);
}

TEST_F(DrawTest, TheShadowMapIsDrawnAgainOnlyWhenItsCastersOrBoxChange) {
    MECHA_REQUIRE_GL(gl, kW, kH);
    auto renderer = MakeGlRenderer();
    engine.CreateGameObject("Look")->AddComponent<RenderSettings>()->fog = false;
    Shape("Ground", PrimitiveType::Plane, {0, 0, 0}, {40, 0, 40}, Paint({0.8f, 0.8f, 0.8f, 1}));
    GameObject* box = Shape("Box", PrimitiveType::Cube, {0, 1, 0}, {2, 2, 2}, Paint({0.9f, 0.15f, 0.1f, 1}));
    Sun({35, 60, 0});
    Camera* cam = MakeCamera("Camera", {0, 2, -10}, {10, 0, 0});
    // movedShade is shade shifted by the same 4 m as the box: 2.3 - 4 = -1.7.
    const Vector3 shade{2.3f, 0, 0.5f}, open{-2.3f, 0, 0.5f}, movedShade{-1.7f, 0, 0.5f};
    // Reads the screen afresh on each call, so it always describes the latest Render.
    auto brightness = [&](Vector3 at) {
        return Brightness(AtWorld(renderer->ReadScreen(kW, kH), *cam, at));
    };

    renderer->Render(engine, kW, kH);
    // Includes the two casters, since the first frame has to fill the shadow map.
    const int firstDraws = renderer->stats().drawCalls;
    // Kept from the first frame because the open point cannot be sampled again later: once the box
    // spans x = -5 to -3, its shadow covers that point too.
    const float lit = brightness(open);
    // The later checks mean nothing unless there is a shadow to begin with, so the test stops here
    // if there is none.
    ASSERT_LT(brightness(shade), lit * 0.8f);
    // Nothing moved: the map is kept (two casters fewer to draw), the shadow stays.
    renderer->Render(engine, kW, kH);
    EXPECT_EQ(renderer->stats().drawCalls, firstDraws - 2);
    EXPECT_LT(brightness(shade), lit * 0.8f);
    // The box moves 4 m left: its shadow goes with it.
    box->transform().SetPosition({-4, 1, 0});
    renderer->Render(engine, kW, kH);
    // Moving one caster redraws the whole map, both casters, so the count returns to that of the
    // first frame.
    EXPECT_EQ(renderer->stats().drawCalls, firstDraws);
    EXPECT_NEAR(brightness(shade), lit, 0.15f);
    EXPECT_LT(brightness(movedShade), lit * 0.8f);
}

TEST_F(DrawTest, AnOpenShapeCastsAShadowWhicheverWayItFaces) {
    // Closed shapes cast from the faces turned to the sun; a ceiling (a plane
    // facing down, away from it) has none of those, and must still cast.
    MECHA_REQUIRE_GL(gl, kW, kH);
    auto renderer = MakeGlRenderer();
    engine.CreateGameObject("Look")->AddComponent<RenderSettings>()->fog = false;
    Shape("Ground", PrimitiveType::Plane, {0, 0, 0}, {40, 0, 40}, Paint({0.8f, 0.8f, 0.8f, 1}));
    // Turning the plane half way round X makes it face the ground.
    Shape("Ceiling", PrimitiveType::Plane, {0, 2, 0}, {3, 0, 3}, Paint({0.3f, 0.3f, 0.9f, 1}))
        ->transform()
        .SetEulerAngles({180, 0, 0});
    // Nearly overhead: from 2 m up the shadow shifts only 2 / tan 80, about 0.35 m, along +Z. That
    // is why the ground is sampled at z = 0.4, close to the middle of the shadow, and at x = 4,
    // well outside it.
    Sun({80, 0, 0});
    Camera* cam = MakeCamera("Camera", {0, 1, -8}, {5, 0, 0});  // below the ceiling, seeing the ground under it
    renderer->Render(engine, kW, kH);
    const ImageData img = renderer->ReadScreen(kW, kH);
    const Rgb under = AtWorld(img, *cam, {0, 0, 0.4f}), beside = AtWorld(img, *cam, {4, 0, 0.4f});
    EXPECT_LT(Brightness(under), Brightness(beside) * 0.8f)
        << "under " << ::testing::PrintToString(under) << " beside " << ::testing::PrintToString(beside);
}

TEST_F(DrawTest, APointLightLightsOnlyWhatIsInItsRange) {
    MECHA_REQUIRE_GL(gl, kW, kH);
    auto renderer = MakeGlRenderer();
    engine.CreateGameObject("Look")->AddComponent<RenderSettings>()->fog = false;
    Shape("Ground", PrimitiveType::Plane, {0, 0, 0}, {40, 0, 40}, Paint({0.5f, 0.5f, 0.5f, 1}));
    Camera* cam = MakeCamera("Camera", {0, 6, -8}, {40, 0, 0});
    GameObject* blast = engine.CreateGameObject("Blast");
    // The near point is 1 m below the light. The far one is about 6.1 m away, twice the range of
    // 3.
    blast->transform().SetPosition({-3, 1, 0});
    auto* light = blast->AddComponent<Light>();
    light->type = LightType::Point;
    light->color = {1, 0.2f, 0.1f, 1};
    light->intensity = 2;
    light->range = 3;
    const Vector3 near{-3, 0, 0}, far{3, 0, 0};

    renderer->Render(engine, kW, kH);
    ImageData img = renderer->ReadScreen(kW, kH);
    const Rgb lit = AtWorld(img, *cam, near), beyond = AtWorld(img, *cam, far);
    // The light is mostly red, so red is the channel that tells lit ground from unlit.
    EXPECT_GT(lit.r, beyond.r + 0.3f) << "reddened under the light";
    // Deactivating the object must switch its light off as well. Both points are then compared
    // with the far point of the first frame, which shows that the light had added nothing there.
    blast->SetActive(false);
    renderer->Render(engine, kW, kH);
    img = renderer->ReadScreen(kW, kH);
    EXPECT_THAT(AtWorld(img, *cam, near), NearColor(beyond, 0.03f)) << "without it the ground is even";
    EXPECT_THAT(AtWorld(img, *cam, far), NearColor(beyond, 0.03f));
}

TEST_F(DrawTest, MiniMapCameraDrawsIntoItsRenderTexture) {
    MECHA_REQUIRE_GL(gl, kW, kH);
    auto renderer = MakeGlRenderer();
    // Both shapes are unlit, so the map must show their exact colours although the scene has no
    // sun.
    Shape("Ground", PrimitiveType::Plane, {0, 0, 0}, {100, 0, 100}, Paint({0.2f, 0.6f, 0.2f, 1}, MaterialBlend::Opaque, true));
    Shape("Box", PrimitiveType::Cube, {0, 1, 0}, {4, 2, 4}, Paint({1, 0, 0, 1}, MaterialBlend::Opaque, true));
    auto map = Texture::RenderTarget("Map", 64, 64);
    // Pitched 90 degrees to look straight down from above the box.
    Camera* mapCam = MakeCamera("MapCamera", {0, 50, 0}, {90, 0, 0});
    mapCam->orthographic = true;
    // Half the height of the view, so the map shows 16 m, or 4 texels to the metre.
    mapCam->orthographicSize = 8;
    mapCam->clearFlags = CameraClearFlags::SolidColor;
    mapCam->targetTexture = map.get();
    mapCam->depth = 5;  // above the main camera, yet drawn first: it draws into a texture
    Camera* main = MakeCamera("Main", {0, 2, -20}, {0, 0, 0});
    main->clearFlags = CameraClearFlags::SolidColor;
    main->backgroundColor = {0, 0, 1, 1};
    // The main camera is picked without regard to the object named Main; here it is the one with
    // the higher depth.
    EXPECT_EQ(Camera::main(), mapCam);
    EXPECT_FLOAT_EQ(mapCam->aspect(), 1.0f) << "the texture's aspect, not the screen's";

    renderer->Render(engine, kW, kH);
    EXPECT_EQ(renderer->stats().cameras, 2);
    // ReadScreen returns only the screen, so the map is read from its own framebuffer with plain
    // GL calls.
    glBindFramebuffer(GL_FRAMEBUFFER, gl->textures().TargetFor(*map).framebuffer);
    std::vector<std::uint8_t> px(64 * 64 * 4);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // The binding is global GL state; it is put back so that later reads and draws do not land on
    // the map.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glReadPixels starts at the bottom row, so y counts upwards here, unlike in At.
    auto texel = [&](int x, int y) {
        const std::uint8_t* p = &px[(y * 64 + x) * 4];
        return Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    };
    // 16 m across 64 texels: the 4 m box covers the middle 16 texels.
    EXPECT_THAT(texel(32, 32), NearColor(Rgb{1, 0, 0}, 0.05f));
    EXPECT_THAT(texel(4, 4), NearColor(Rgb{0.2f, 0.6f, 0.2f}, 0.05f));
    // Twelve texels are 3 m from the centre, past the box's edge at 2 m, so the ground shows.
    EXPECT_THAT(texel(32 + 12, 32), NearColor(Rgb{0.2f, 0.6f, 0.2f}, 0.05f));

    // The screen shows the main camera's view, not the map.
    const ImageData screen = renderer->ReadScreen(kW, kH);
    // The main camera looks level from 2 m up, so a pixel near the top is above the ground's
    // horizon and shows the background.
    EXPECT_THAT(At(screen, 2, 2), NearColor(Rgb{0, 0, 1}, 0.02f));
}

TEST_F(DrawTest, AlphaAndAdditivePanelsBlendWithWhatIsBehind) {
    MECHA_REQUIRE_GL(gl, kW, kH);
    auto renderer = MakeGlRenderer();
    Camera* cam = MakeCamera("Camera", {0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 1, 1};
    // Left: half-transparent white over blue; right: additive red over blue;
    // middle: an opaque green wall behind a half-transparent white panel.
    Shape("Alpha", PrimitiveType::Quad, {-1.5f, 0, 0}, {1, 1, 0}, Paint({1, 1, 1, 0.5f}, MaterialBlend::Alpha, true));
    Shape("Add", PrimitiveType::Quad, {1.5f, 0, 0}, {1, 1, 0}, Paint({1, 0, 0, 1}, MaterialBlend::Additive, true));
    // Opaque and farther away than the veil, so it must already be in the picture when the veil
    // blends over it.
    Shape("Wall", PrimitiveType::Quad, {0, 0, 2}, {1, 1, 0}, Paint({0, 1, 0, 1}, MaterialBlend::Opaque, true));
    Shape("Veil", PrimitiveType::Quad, {0, 0, 1}, {1, 1, 0}, Paint({1, 1, 1, 0.5f}, MaterialBlend::Alpha, true));
    renderer->Render(engine, kW, kH);
    const ImageData img = renderer->ReadScreen(kW, kH);
    // Half white plus half blue gives (0.5, 0.5, 1). Adding red to blue gives (1, 0, 1). Half
    // white over the green wall gives (0.5, 1, 0.5); had the wall been missed, the blue background
    // would show through as (0.5, 0.5, 1).
    EXPECT_THAT(AtWorld(img, *cam, {-1.5f, 0, 0}), NearColor(Rgb{0.5f, 0.5f, 1}, 0.03f));
    EXPECT_THAT(AtWorld(img, *cam, {1.5f, 0, 0}), NearColor(Rgb{1, 0, 1}, 0.03f));
    EXPECT_THAT(AtWorld(img, *cam, {0, 0, 1}), NearColor(Rgb{0.5f, 1, 0.5f}, 0.03f));
    EXPECT_THAT(AtWorld(img, *cam, {0, 2, 0}), NearColor(Rgb{0, 0, 1}, 0.02f));
}

TEST_F(DrawTest, CamerasDrawByDepthIntoTheirViewportRects) {
    MECHA_REQUIRE_GL(gl, kW, kH);
    auto renderer = MakeGlRenderer();
    Camera* back = MakeCamera("Back", {0, 0, 0}, {0, 0, 0});
    back->clearFlags = CameraClearFlags::SolidColor;
    back->backgroundColor = {1, 0, 0, 1};
    Camera* inset = MakeCamera("Inset", {0, 0, 0}, {0, 0, 0});
    inset->clearFlags = CameraClearFlags::SolidColor;
    inset->backgroundColor = {0, 1, 0, 1};
    // The right half at full height, columns 80 to 159, so the samples at x = 10 and x = 150 fall
    // on either side of the edge.
    inset->rect = {0.5f, 0, 0.5f, 1};
    inset->depth = 1;
    // 80 by 120 pixels: the aspect follows the camera's own rectangle, not the whole screen.
    EXPECT_FLOAT_EQ(inset->aspect(), 0.5f * kW / kH);
    renderer->Render(engine, kW, kH);
    ImageData img = renderer->ReadScreen(kW, kH);
    EXPECT_THAT(At(img, 10, 60), NearColor(Rgb{1, 0, 0}, 0.01f));
    EXPECT_THAT(At(img, 150, 60), NearColor(Rgb{0, 1, 0}, 0.01f));

    // Drawn the other way round, the full-screen camera covers the inset.
    inset->depth = -1;
    renderer->Render(engine, kW, kH);
    img = renderer->ReadScreen(kW, kH);
    EXPECT_THAT(At(img, 150, 60), NearColor(Rgb{1, 0, 0}, 0.01f));

    // No camera at all: a black screen, not last frame's.
    back->SetEnabled(false);
    inset->SetEnabled(false);
    renderer->Render(engine, kW, kH);
    img = renderer->ReadScreen(kW, kH);
    EXPECT_THAT(At(img, 80, 60), NearColor(Rgb{0, 0, 0}, 0.01f));
}

TEST_F(DrawTest, ParticlesAreCameraFacingDotsSortedWithTheOtherTransparentThings) {
    MECHA_REQUIRE_GL(gl, kW, kH);
    auto renderer = MakeGlRenderer();
    Camera* cam = MakeCamera("Camera", {0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
    // One still particle of size 1 at `at`, of `color`, in `material` (none: the soft additive dot).
    auto Dot = [&](const std::string& name, Vector3 at, Color color, Material* material) {
        GameObject* go = engine.CreateGameObject(name);
        go->transform().SetPosition(at);
        auto* fx = go->AddComponent<ParticleSystem>();
        // Stops the system's own emission, so the single Emit below accounts for every particle.
        fx->Stop();
        // With no radius, spread or speed the particle sits exactly at the object's position,
        // where the tests sample it.
        fx->radius = 0;
        fx->angle = 0;
        fx->startSpeed = {0, 0};
        fx->startSize = {1, 1};
        // Ranges with equal ends leave nothing to chance, and the engine is never stepped here, so
        // the particle does not age between the two renders.
        fx->startLifetime = {10, 10};
        fx->startColor = {color, color};
        fx->material = material;
        // Comes last, once the start values it depends on are set.
        fx->Emit(1);
        return fx;
    };
    Dot("Glow", {-1.5f, 0, 0}, {1, 1, 0, 1}, nullptr);
    // A red alpha particle behind a half-transparent white veil: drawn first, so the veil tints it.
    Dot("Ember", {1.5f, 0, 1}, {1, 1, 1, 1}, Paint({1, 0, 0, 1}, MaterialBlend::Alpha));
    // At z = 0 it is nearer to the camera than the ember at z = 1, and wide enough to cover the
    // line of sight to it.
    Shape("Veil", PrimitiveType::Quad, {1.5f, 0, 0}, {1.5f, 1.5f, 0}, Paint({1, 1, 1, 0.5f}, MaterialBlend::Alpha, true));

    renderer->Render(engine, kW, kH);
    ImageData img = renderer->ReadScreen(kW, kH);
    EXPECT_THAT(AtWorld(img, *cam, {-1.5f, 0, 0}), NearColor(Rgb{1, 1, 0}, 0.05f)) << "the dot's centre in its colour";
    // A dot of size 1 has a radius of 0.5, so 0.35 is 70 percent of the way out: dimmer than the
    // centre but not yet black. At 0.6 nothing may be drawn.
    EXPECT_LT(Brightness(AtWorld(img, *cam, {-1.5f, 0.35f, 0})), 1.0f) << "fading towards its rim";
    EXPECT_GT(Brightness(AtWorld(img, *cam, {-1.5f, 0.35f, 0})), 0.05f);
    EXPECT_THAT(AtWorld(img, *cam, {-1.5f, 0.6f, 0}), NearColor(Rgb{0, 0, 0}, 0.02f)) << "nothing past its size";
    // Half white over red gives (1, 0.5, 0.5). In the opposite order the ember would cover the
    // veil's white at its centre.
    EXPECT_THAT(AtWorld(img, *cam, {1.5f, 0, 1}), NearColor(Rgb{1, 0.5f, 0.5f}, 0.05f)) << "veil over the ember";
    const int draws = renderer->stats().drawCalls;
    EXPECT_EQ(draws, 3) << "one draw per particle system and the veil";

    // Seen from the side, the quads still face the camera.
    cam->transform()->SetPosition({-6.5f, 0, 0});
    cam->transform()->SetEulerAngles({0, 90, 0});
    renderer->Render(engine, kW, kH);
    img = renderer->ReadScreen(kW, kH);
    EXPECT_THAT(AtWorld(img, *cam, {-1.5f, 0, 0}), NearColor(Rgb{1, 1, 0}, 0.05f));
    EXPECT_THAT(AtWorld(img, *cam, {-1.5f, 0, 0.35f}), ::testing::Not(NearColor(Rgb{0, 0, 0}, 0.02f)));
}

TEST_F(DrawTest, ImagesAndSlidersOutsideACanvasAreBarsInTheWorld) {
    MECHA_REQUIRE_GL(gl, kW, kH);
    auto renderer = MakeGlRenderer();
    Camera* cam = MakeCamera("Camera", {0, 0, -3}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 1, 1};
    // A quarter-filled green image above, a half-full slider below, a full red bar behind a wall.
    GameObject* health = engine.CreateGameObject("Health");
    auto* image = health->AddComponent<Image>();
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->color = {0, 1, 0, 1};
    image->SetFillAmount(0.25f);
    GameObject* gauge = engine.CreateGameObject("Gauge");
    gauge->transform().SetPosition({0, -0.6f, 0});
    gauge->AddComponent<Slider>()->SetValue(0.5f);
    GameObject* hidden = engine.CreateGameObject("Hidden");
    // Behind the wall at z = 1, so depth testing has to hide it. The wall's lower edge, at y =
    // 0.35, leaves the Health bar uncovered.
    hidden->transform().SetPosition({0, 0.6f, 2});
    hidden->AddComponent<Image>()->color = {1, 0, 0, 1};
    Shape("Wall", PrimitiveType::Quad, {0, 0.6f, 1}, {3, 0.5f, 0}, Paint({1, 1, 1, 1}, MaterialBlend::Opaque, true));

    RenderWorld& world = engine.System<RenderWorld>();
    // The engine is never stepped in this test, so the bars are gathered by hand before drawing.
    engine.System<WorldBars>().Collect(world.bars);
    ASSERT_EQ(world.bars.size(), 3u);
    renderer->Render(engine, kW, kH);
    const ImageData img = renderer->ReadScreen(kW, kH);
    const Rgb back{0.03f, 0.03f, 0.4f};  // the bar's dark back over the blue
    EXPECT_THAT(AtWorld(img, *cam, {-0.65f, 0, 0}), NearColor(Rgb{0, 1, 0}, 0.05f)) << "the filled quarter";
    EXPECT_THAT(AtWorld(img, *cam, {0.3f, 0, 0}), NearColor(back, 0.05f)) << "the empty rest";
    EXPECT_THAT(AtWorld(img, *cam, {0, 0.2f, 0}), NearColor(Rgb{0, 0, 1}, 0.02f)) << "nothing above the bar";
    // The slider is half full, so the sample left of its centre shows the fill and the one to the
    // right shows the back.
    EXPECT_THAT(AtWorld(img, *cam, {-0.4f, -0.6f, 0}), NearColor(Rgb{0.88f, 0.12f, 0.12f}, 0.05f)) << "slider half";
    EXPECT_THAT(AtWorld(img, *cam, {0.4f, -0.6f, 0}), NearColor(back, 0.05f));
    EXPECT_THAT(AtWorld(img, *cam, {0, 0.6f, 2}), NearColor(Rgb{1, 1, 1}, 0.02f)) << "the wall hides the bar behind it";

    // Disabled, or on a canvas, an image is no bar.
    image->SetEnabled(false);
    // Collect replaces the list rather than adding to it: two bars are left, not five.
    engine.System<WorldBars>().Collect(world.bars);
    EXPECT_EQ(world.bars.size(), 2u);
    // Enabled again first, so that the canvas is the only reason left for the image to drop out.
    image->SetEnabled(true);
    health->AddComponent<Canvas>();
    engine.System<WorldBars>().Collect(world.bars);
    EXPECT_EQ(world.bars.size(), 2u);
}
