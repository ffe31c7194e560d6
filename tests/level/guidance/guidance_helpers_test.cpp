// The smaller guidance helpers: the second level's target indicator, the
// open-world task panel and boss banner, mini-map markers in step with their
// objects, and objects pinned to the edges of an orthographic view.
#include <gtest/gtest.h>

#include "level/CameraSideScriptAndExpansion.h"
#include "level/GameManager.h"
#include "level/Hide_Minimap_Item.h"
#include "common/SavedKeys.h"
#include "level/ShowOpwnWorldTask.h"
#include "level/TrafficTargetIndicator.h"
#include "platform/core/Engine.h"
#include "platform/kits/minimap/MiniMap.h"
#include "platform/kits/minimap/MiniMapMarker.h"
#include "platform/render/Camera.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace {

// Runs small guidance components in scenes built in code, then reads back what they switched,
// moved or logged. GuidanceTest supplies a quiet engine and a helper for inactive objects;
// EdgeTest adds an orthographic camera and a maker of pinned walls. Some components act as soon as
// they are added or their object is activated, others only when the engine steps, so the order of
// adding, filling in fields, activating and stepping matters throughout.
constexpr float kFrame = 0.02f;

class GuidanceTest : public ::testing::Test {
protected:
    GuidanceTest() : engine(EngineConfig{.echoLog = false}) { Prefs::Use(nullptr); }
    // Objects start inactive so that a test can add components and fill in their fields before the
    // first activation runs them.
    GameObject* Hidden(const std::string& name) {
        GameObject* go = engine.CreateGameObject(name);
        go->SetActive(false);
        return go;
    }
    Engine engine;
};

TEST_F(GuidanceTest, TheTargetIndicatorShowsOnTheSecondClassicLevelOnly) {
    for (int level : {0, 1, 2}) {
        // Saved before the component exists, because it copies the index into levelNo when it
        // starts.
        Prefs::SetInt(game::keys::CurrentLevel, level);
        GameObject* indicator = Hidden("TargetIndicator");
        auto* c = engine.CreateGameObject("Indicator")->AddComponent<game::TrafficTargetIndicator>();
        // Set after AddComponent on an active object, so the component can use it only from the
        // step onwards.
        c->TargetIndicator = indicator;
        engine.Step(kFrame);
        EXPECT_EQ(c->levelNo, level);
        EXPECT_EQ(indicator->activeSelf(), level == 1) << "level index " << level;
    }
}

TEST_F(GuidanceTest, ATaskCheckpointShowsOrHidesThePanelAndRaisesTheBossBannerEachActivation) {
    GameObject* managers = Hidden("Managers");
    auto* gm = managers->AddComponent<game::GameManager>();
    // Managers stays inactive, so the test registers the instance itself for the checkpoint to
    // find.
    game::GameManager::instance = gm;
    gm->bosscoming = Hidden("BossComing");
    GameObject* panel = Hidden("OpenWorldTaskPanel");

    GameObject* checkpoint = Hidden("Checkpoint");
    auto* show = checkpoint->AddComponent<game::ShowOpwnWorldTask>();
    show->OpenworldTask = panel;
    show->task = true;
    checkpoint->SetActive(true);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(gm->bosscoming->activeSelf());

    // The flags are read on activation, so the checkpoint is switched off, changed and switched on
    // again. With task false the panel is now hidden, and boss raises the banner.
    checkpoint->SetActive(false);
    show->task = false;
    show->boss = true;
    checkpoint->SetActive(true);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(gm->bosscoming->activeSelf());
}

TEST_F(GuidanceTest, MiniMapMarkersFollowTheirObjectsAndTheirActiveState) {
    GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
    GameObject* mapObject = engine.CreateGameObject("Map");
    mapObject->transform().SetParent(&canvas->transform(), false);
    mapObject->AddComponent<RectTransform>()->sizeDelta = {200, 200};
    auto* map = mapObject->AddComponent<MiniMap>();
    // The map is 200 units wide and shows 100 m, hence 200 / 100 = 2. With the player at the
    // origin, an enemy at x 10, z 5 gets its icon at (20, 10): world z becomes map y.
    map->zoom = 100;  // 2 canvas units per metre
    map->SetTarget(engine.CreateGameObject("Player"));

    GameObject* enemy = engine.CreateGameObject("Enemy");
    auto* marker = enemy->AddComponent<MiniMapMarker>();
    // The marker is added first because this component looks for one beside it as soon as it is
    // added and logs an error if there is none.
    enemy->AddComponent<game::Hide_Minimap_Item>();
    enemy->transform().SetPosition({10, 0, 5});
    engine.Step(kFrame);
    const MiniMapIcon* icon = map->FindIcon(*marker);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->visible);
    EXPECT_NEAR(icon->position.x, 20, 1e-3f);
    EXPECT_NEAR(icon->position.y, 10, 1e-3f);

    enemy->transform().SetPosition({-5, 0, 0});
    engine.Step(kFrame);
    // The icon is looked up again after each step rather than read through the earlier pointer.
    EXPECT_NEAR(map->FindIcon(*marker)->position.x, -10, 1e-3f);

    enemy->SetActive(false);
    engine.Step(kFrame);
    EXPECT_FALSE(marker->shown);
    EXPECT_FALSE(map->FindIcon(*marker)->visible);

    // Reactivation shows the marker again, even one hidden meanwhile.
    enemy->SetActive(true);
    // The marker's flag changes within SetActive itself; the icon on the map is checked only after
    // a step.
    EXPECT_TRUE(marker->shown);
    marker->Hide();
    enemy->SetActive(false);
    enemy->SetActive(true);
    engine.Step(kFrame);
    EXPECT_TRUE(map->FindIcon(*marker)->visible);
}

TEST_F(GuidanceTest, AnObjectWithoutAMarkerIsLoggedByName) {
    engine.CreateGameObject("Crate")->AddComponent<game::Hide_Minimap_Item>();
    // No step has run, so the report comes from adding the component.
    EXPECT_TRUE(engine.log().Contains("no MiniMapMarker beside"));
    EXPECT_TRUE(engine.log().Contains("Crate"));
}

// An orthographic view 10 units high and 20 wide (half sizes 5 and 10).
class EdgeTest : public GuidanceTest {
protected:
    // This is the scene's only camera, so it serves as the main one. Half the height is
    // orthographicSize, 5; half the width is 5 x 2 = 10.
    EdgeTest() {
        cam = engine.CreateGameObject("UICamera")->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 5;
        cam->SetAspect(2);
    }
    using Side = game::CameraSideScriptAndExpansion;
    // Position and scale differ on each axis, so a change to the wrong axis shows up. The offsets
    // differ for the same reason.
    Side& Make(Side::PlacementMode mode, Side::ScreenEdge edge) {
        GameObject* go = engine.CreateGameObject("Wall");
        go->transform().SetPosition({1, 2, 3});
        go->transform().SetLocalScale({2, 3, 4});
        auto* s = go->AddComponent<Side>();
        s->Mode = mode;
        s->screenEdge = edge;
        s->xOffset = 0.5f;
        s->yOffset = 0.25f;
        return *s;
    }
    Camera* cam = nullptr;
};

TEST_F(EdgeTest, InModeAllTheObjectIsPinnedToItsEdgeOfTheMainCamerasView) {
    using E = Side::ScreenEdge;
    // Offsets are added with their sign, not turned inwards: LEFT is -10 + 0.5 = -9.5, RIGHT 10 +
    // 0.5 = 10.5, TOP 5 + 0.25 = 5.25, BOTTOM -5 + 0.25 = -4.75. LEFT, RIGHT and TOP keep the
    // object's other coordinate, while BOTTOM also adds the x offset: 1 + 0.5 = 1.5.
    struct Case {
        E edge;
        float x, y;
    } cases[] = {
        {E::LEFT, -9.5f, 2},        {E::RIGHT, 10.5f, 2},     {E::TOP, 1, 5.25f},
        {E::BOTTOM, 1.5f, -4.75f},  {E::TOPLEFT, -9.5f, 5.25f}, {E::TOPRIGHT, 10.5f, 5.25f},
        {E::BOTTOMLEFT, -9.5f, -4.75f}, {E::BOTTOMRIGHT, 10.5f, -4.75f},
    };
    for (const Case& c : cases) {
        Side& s = Make(Side::PlacementMode::All, c.edge);
        engine.Step(kFrame);
        // Make leaves mycam unset, so the component has to fill it in.
        EXPECT_EQ(s.mycam.get(), cam) << "the main camera stands in";
        const Vector3 p = s.transform()->position();
        EXPECT_NEAR(p.x, c.x, 1e-4f) << static_cast<int>(c.edge);
        EXPECT_NEAR(p.y, c.y, 1e-4f) << static_cast<int>(c.edge);
        EXPECT_NEAR(p.z, 3, 1e-4f);
    }
}

TEST_F(EdgeTest, ExpansionStretchesOneAxisToTheWallsAfterATenthOfASecondInEveryMode) {
    GameObject* top = engine.CreateGameObject("Top");
    GameObject* bottom = engine.CreateGameObject("Bottom");
    top->transform().SetPosition({0, 4, 0});
    bottom->transform().SetPosition({0, -2, 0});  // 6 apart
    // The walls are 4 - (-2) = 6 apart. Horizontal stretching adds 0.85, giving 6.85, or 1.5 for a
    // shadow, giving 7.5; vertical adds nothing, or 1.5 for a shadow. NONE leaves the scale alone
    // even for a shadow.
    struct Case {
        Side::PlacementMode mode;
        Side::ExpansionState expansion;
        bool shadow;
        Vector3 scale;
    } cases[] = {
        {Side::PlacementMode::EXPAND, Side::ExpansionState::HORIZONTAL, false, {6.85f, 3, 4}},
        {Side::PlacementMode::SETPOSITION, Side::ExpansionState::HORIZONTAL, true, {7.5f, 3, 4}},
        {Side::PlacementMode::EXPAND, Side::ExpansionState::VERTICAL, false, {2, 6, 4}},
        {Side::PlacementMode::All, Side::ExpansionState::VERTICAL, true, {2, 7.5f, 4}},
        {Side::PlacementMode::EXPAND, Side::ExpansionState::NONE, true, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        Side& s = Make(c.mode, Side::ScreenEdge::TOP);
        s.myExpansion = c.expansion;
        s.isShadow = c.shadow;
        s.walltoporright = &top->transform();
        s.wallbottomorleft = &bottom->transform();
        engine.Step(kFrame);
        EXPECT_EQ(s.transform()->localScale(), (Vector3{2, 3, 4})) << "not before 0.1 s";
        // Mode All also pins the object to its edge, so its position is left out of this check.
        if (c.mode != Side::PlacementMode::All) EXPECT_EQ(s.transform()->position(), (Vector3{1, 2, 3})) << "only stretched";
        // Five more frames make 6 x 0.02 = 0.12 s, just past the delay.
        engine.RunFrames(5, kFrame);
        const Vector3 got = s.transform()->localScale();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.scale[i], 1e-4f) << "axis " << i << ", case " << (&c - cases);
    }
}

}  // namespace
