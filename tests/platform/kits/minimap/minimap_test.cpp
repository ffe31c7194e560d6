// The mini-map: following its target, placing marker icons, keeping them in
// step with their markers' life.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/kits/minimap/MiniMap.h"
#include "platform/kits/minimap/MiniMapMarker.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60;

// A 200 x 200 map showing 100 m across (2 canvas units per metre), centred on a canvas.
class MiniMapTest : public ::testing::Test {
protected:
    Engine engine{EngineConfig{.echoLog = false}};
    MiniMap* map = nullptr;
    GameObject* player = nullptr;

    void SetUp() override {
        GameObject* canvas = engine.CreateGameObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
        GameObject* mapObject = engine.CreateGameObject("Map");
        mapObject->transform().SetParent(&canvas->transform(), false);
        mapObject->AddComponent<RectTransform>()->sizeDelta = {200, 200};
        map = mapObject->AddComponent<MiniMap>();
        map->zoom = 100;
        player = engine.CreateGameObject("Player");
        map->SetTarget(player);
    }

    MiniMapMarker* Marker(const std::string& name, Vector3 at, float size = 20) {
        GameObject* go = engine.CreateGameObject(name);
        go->transform().SetPosition(at);
        auto* m = go->AddComponent<MiniMapMarker>();
        m->size = size;
        return m;
    }
    const MiniMapIcon& IconOf(const MiniMapMarker* m) {
        const MiniMapIcon* icon = map->FindIcon(*m);
        if (!icon) throw std::runtime_error("no icon for " + m->gameObject()->name);
        return *icon;
    }
};

void ExpectNear(Vector2 got, Vector2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-3f) << "y";
}
void ExpectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-3f) << "y";
    EXPECT_NEAR(got.z, want.z, 1e-3f) << "z";
}

TEST_F(MiniMapTest, CentreFollowsTheTargetAndIconsAreImagesUnderTheMap) {
    GameObject* camObject = engine.CreateGameObject("MapCamera");
    map->mapCamera = camObject->AddComponent<Camera>();
    MiniMapMarker* tower = Marker("Tower", {30, 5, 20});
    player->transform().SetPosition({10, 2, 20});
    engine.Step(kDt);

    ExpectNear(map->center(), {10, 20});
    const MiniMapIcon& icon = IconOf(tower);
    ExpectNear(icon.position, {40, 0});  // 20 m east, height ignored
    ASSERT_TRUE(icon.icon);
    EXPECT_EQ(icon.icon->transform().parent(), map->transform());
    EXPECT_TRUE(icon.icon->activeInHierarchy());
    ExpectNear(icon.icon->GetComponent<RectTransform>()->anchoredPosition, {40, 0});
    // The camera hangs above the target, looking down, its view 100 m across.
    ExpectNear(camObject->transform().position(), {10, 102, 20});
    ExpectNear(camObject->transform().forward(), {0, -1, 0});
    ExpectNear(camObject->transform().up(), {0, 0, 1});
    EXPECT_FLOAT_EQ(map->mapCamera->orthographicSize, 50);

    // The target moves: the map follows in the same frame's late update.
    player->transform().SetPosition({30, 0, 0});
    engine.Step(kDt);
    ExpectNear(map->center(), {30, 0});
    ExpectNear(IconOf(tower).position, {0, 40});

    // A new target, turned to face +X, with the map turning with it: what lies
    // north of the target is now on its left.
    GameObject* car = engine.CreateGameObject("Car");
    car->transform().SetPosition({30, 0, 0});
    car->transform().SetEulerAngles({0, 90, 0});
    map->rotateWithTarget = true;
    map->SetTarget(car);
    engine.Step(kDt);
    EXPECT_NEAR(map->heading(), 90, 1e-3f);
    ExpectNear(IconOf(tower).position, {-40, 0});
    ExpectNear(camObject->transform().up(), {1, 0, 0});

    // No target: the centre stays where it was.
    map->SetTarget(nullptr);
    car->transform().SetPosition({500, 0, 500});
    engine.Step(kDt);
    ExpectNear(map->center(), {30, 0});
}

TEST_F(MiniMapTest, MarkerShownHiddenAndRemovedWithItsObject) {
    MiniMapMarker* a = Marker("A", {10, 0, 0});
    MiniMapMarker* b = Marker("B", {0, 0, 10});
    MiniMapMarker* c = Marker("C", {-10, 0, 0});
    engine.Step(kDt);
    ASSERT_EQ(map->icons().size(), 3u);
    Ref<GameObject> iconA = IconOf(a).icon;

    b->Hide();
    engine.Step(kDt);
    EXPECT_FALSE(IconOf(b).visible);
    EXPECT_FALSE(IconOf(b).icon->activeSelf());
    b->Show();
    engine.Step(kDt);
    EXPECT_TRUE(IconOf(b).visible);

    // An inactive object's marker is not drawn, and is again once it is back.
    c->gameObject()->SetActive(false);
    engine.Step(kDt);
    EXPECT_FALSE(IconOf(c).visible);
    EXPECT_FALSE(IconOf(c).icon->activeSelf());
    c->gameObject()->SetActive(true);
    engine.Step(kDt);
    EXPECT_TRUE(IconOf(c).visible);

    // Removing the first marker's object takes its icon away by the end of the
    // frame; the others keep their own icons and places.
    Destroy(a->gameObject());
    engine.Step(kDt);
    EXPECT_FALSE(iconA);
    ASSERT_EQ(map->icons().size(), 2u);
    EXPECT_EQ(map->icons()[0].marker.get(), b);
    EXPECT_EQ(map->icons()[1].marker.get(), c);
    ExpectNear(IconOf(b).position, {0, 20});
    ExpectNear(IconOf(c).position, {-20, 0});

    // The marker's own Remove (the game calls it when an enemy dies) keeps the object.
    Ref<GameObject> iconB = IconOf(b).icon;
    GameObject* bObject = b->gameObject();
    b->gameObject()->SendMessage("Remove");
    engine.Step(kDt);
    EXPECT_FALSE(iconB);
    EXPECT_EQ(bObject->GetComponent<MiniMapMarker>(), nullptr);
    ASSERT_EQ(map->icons().size(), 1u);
    EXPECT_EQ(map->icons()[0].marker.get(), c);

    // A marker that arrives later gets an icon too, and a removed map leaves no list behind.
    MiniMapMarker* d = Marker("D", {0, 0, -10});
    engine.Step(kDt);
    ExpectNear(IconOf(d).position, {0, -20});
    Destroy(map->gameObject());
    engine.Step(kDt);
    Destroy(d->gameObject());
    engine.Step(kDt);  // tells no map of the removal
    EXPECT_FALSE(engine.log().Contains("exception"));
}

TEST_F(MiniMapTest, OutOfRangeMarkersAreClampedToTheEdgeOrHidden) {
    // 2 units per metre, half size 100, icon size 20: centres keep 90 units from the centre.
    struct Case {
        const char* what;
        bool round, clampToBorder;
        Vector3 world;
        bool visible, clamped;
        Vector2 position;
    };
    const Case cases[] = {
        {"inside", false, false, {20, 0, 10}, true, false, {40, 20}},
        {"beyond east, clamped", false, true, {100, 0, 25}, true, true, {90, 22.5f}},
        {"beyond east, hidden", false, false, {100, 0, 25}, false, false, {90, 22.5f}},
        {"beyond the north-west corner", false, true, {-100, 0, 100}, true, true, {-90, 90}},
        {"corner inside the box", false, false, {40, 0, 40}, true, false, {80, 80}},
        {"corner outside the disc, clamped", true, true, {40, 0, 40}, true, true, {63.6396f, 63.6396f}},
        {"corner outside the disc, hidden", true, false, {40, 0, 40}, false, false, {63.6396f, 63.6396f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map->round = c.round;
        MiniMapMarker* m = Marker(c.what, c.world);
        m->clampToBorder = c.clampToBorder;
        engine.Step(kDt);
        const MiniMapIcon& icon = IconOf(m);
        EXPECT_EQ(icon.visible, c.visible);
        EXPECT_EQ(icon.icon->activeSelf(), c.visible);
        EXPECT_EQ(icon.clamped, c.clamped);
        ExpectNear(icon.position, c.position);
        Destroy(m->gameObject());
        engine.Step(kDt);
    }
}

TEST_F(MiniMapTest, ABadZoomIsRefusedAndNamed) {
    MiniMapMarker* m = Marker("M", {10, 0, 0});
    map->SetZoom(0);
    EXPECT_FLOAT_EQ(map->zoom, 100);
    EXPECT_TRUE(engine.log().Contains("MiniMap on /Canvas/Map: zoom 0"));

    map->zoom = -5;  // as a broken scene or automation call would leave it
    engine.Step(kDt);
    engine.Step(kDt);
    ExpectNear(IconOf(m).position, {20, 0});  // still drawn at the last good zoom
    EXPECT_EQ(engine.log().Count("zoom -5"), 1u);

    map->SetZoom(50);
    engine.Step(kDt);
    ExpectNear(IconOf(m).position, {40, 0});
}

}  // namespace
