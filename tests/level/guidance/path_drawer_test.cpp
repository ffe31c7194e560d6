// The drawn route of an open-world task: its corners follow the nav-mesh
// route around what stands in the way, its texture tiling follows the
// distance left and its texture scrolls; the drawing can be paused.
#include <gtest/gtest.h>

#include <memory>

#include "level/AutoPathDrawer.h"
#include "common/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/store/Prefs.h"

using namespace platform;
using game::AutoPathDrawer;

namespace {

// Drives AutoPathDrawer over a small nav mesh built in code and reads the result from the
// LineRenderer beside it. The fixture makes the floor, wall, player and two targets; MakeDrawer
// assembles the drawer and runs the frame that starts it. Drawing, tiling and scrolling happen in
// physics steps, so tests change the player, destination or switches and then step the engine
// again before looking. The saved open-world level index picks the target and must be set before
// the drawer starts.
constexpr float kStep = 0.02f;  // one physics step per frame

// Compares axis by axis so that a failure names the one that is off.
void ExpectNear(Vector3 got, Vector3 want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance) << "x";
    EXPECT_NEAR(got.y, want.y, tolerance) << "y";
    EXPECT_NEAR(got.z, want.z, tolerance) << "z";
}

// A 40 x 40 m floor with a wall 12 m wide across its middle; the player
// stands south of the wall and each task's target lies north of it.
class PathDrawerTest : public ::testing::Test {
protected:
    PathDrawerTest() : engine(EngineConfig{.echoLog = false}) {
        Prefs::Use(nullptr);
        // The time scale outlives a test's engine, and the scrolling test leaves it at 0; without
        // this reset, later tests would get no physics steps.
        Time::SetTimeScale(1);
        auto& nav = engine.System<NavMeshSystem>();
        nav.SetCacheDir({});
        NavMeshGeometry floor;
        floor.AddQuad(-20, -20, 20, 20, 0);
        // The second triple holds half sizes: the wall runs from x -6 to 6 and z -1 to 1, leaving
        // a way round at either end.
        floor.AddBox({0, 1, 0}, {6, 1, 1});
        nav.BuildFromGeometry(floor);

        lineMaterial = std::make_unique<Material>("GuideLine");
        player = engine.CreateGameObject("Player");
        player->transform().SetPosition({0, 0, -10});
        for (Vector3 at : {Vector3{-15, 0, 15}, Vector3{2, 0, 10}}) {
            GameObject* target = engine.CreateGameObject("Target");
            target->transform().SetPosition(at);
            targets.push_back(&target->transform());
        }
    }

    // The drawer as a task's scene holds it, through its first frame (which
    // starts it; its physics steps begin with the next frame).
    AutoPathDrawer& MakeDrawer(bool scroll = false) {
        // Built outside the scene so that the fields are filled in before the drawer starts; in
        // the scene it could start with empty ones.
        GameObject* go = engine.CreateDetached("PathDrawer");
        line = go->AddComponent<LineRenderer>();
        line->SetSharedMaterial(lineMaterial.get());
        drawer = go->AddComponent<AutoPathDrawer>();
        drawer->startPos = &player->transform();
        // Six different values, one for each distance band, so the resulting scale tells which
        // band was chosen.
        drawer->tilling = {1, 2, 3, 4, 5, 6};
        drawer->doTextureAnimation = scroll;
        for (Transform* t : targets) drawer->locPosition.push_back(t);
        engine.EnterScene(go);
        engine.Step(kStep);
        return *drawer;
    }
    // The line's own material (the renderer's copy of the shared one).
    Material& LineMaterial() { return line->material(); }

    Engine engine;
    std::unique_ptr<Material> lineMaterial;
    GameObject* player = nullptr;
    std::vector<Transform*> targets;
    LineRenderer* line = nullptr;
    AutoPathDrawer* drawer = nullptr;
};

TEST_F(PathDrawerTest, TheLineFollowsTheNavMeshRouteAroundTheWallToTheTasksTarget) {
    Prefs::SetInt(game::keys::CurrentLevel_OpenWorld, 1);
    AutoPathDrawer& d = MakeDrawer();
    d.Offset = {0, 0.5f, 0};
    engine.Step(kStep);
    EXPECT_EQ(d.levelNo, 1);
    EXPECT_EQ(d.destinationPos.get(), targets[1]) << "the second task's target";

    NavMeshPath route;
    // The start is the player's position plus the drawer's Offset. The query has to match the
    // drawer's own for the corners to agree this closely.
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0.5f, -10}, {2, 0, 10}, NavMesh::AllAreas, route));
    ASSERT_GE(route.corners.size(), 3u) << "the wall bends the route";
    ASSERT_EQ(line->positionCount(), static_cast<int>(route.corners.size()));
    for (int i = 0; i < line->positionCount(); ++i) ExpectNear(line->GetPosition(i), route.corners[i], 1e-4f);
    ExpectNear(line->GetPosition(0), {0, 0, -10}, 0.5f);
    ExpectNear(line->GetPosition(line->positionCount() - 1), {2, 0, 10}, 0.5f);
    bool aroundTheWall = false;
    // The wall ends at |x| = 6 and |z| = 1, so a corner at least that far out and within 1.5 of
    // the middle line is one that rounds its end.
    for (const Vector3& c : line->GetPositions()) aroundTheWall |= std::abs(c.x) >= 6 && std::abs(c.z) <= 1.5f;
    EXPECT_TRUE(aroundTheWall) << "a corner passes the end of the wall";

    // The player walks around the wall: the next step redraws from there.
    player->transform().SetPosition({8, 0, 4});
    engine.Step(kStep);
    ASSERT_GE(line->positionCount(), 2);
    ExpectNear(line->GetPosition(0), {8, 0, 4}, 0.5f);
    EXPECT_EQ(line->positionCount(), 2) << "a straight run to the target";

    // A target off the mesh has no route: the line empties.
    d.ChangeDestination(Vector3{0, 0, 100});
    engine.Step(kStep);
    EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(PathDrawerTest, TillingFollowsTheDistanceBandsAndKeepsItsValueOnABandsEdge) {
    AutoPathDrawer& d = MakeDrawer();
    engine.Step(kStep);
    // The order matters: exactly 150 keeps whatever came before, so it gives 1 after 200 but 6
    // after 5, and 150.01 is needed to get back to 1.
    struct Case {
        float distance, scale;
    } cases[] = {
        {200, 1}, {150, 1}, {130, 2}, {110, 2}, {90, 3}, {70, 3}, {50, 4},
        {40, 4},  {20, 5},  {15, 5},  {5, 6},   {150, 6}, {150.01f, 1},
    };
    for (const Case& c : cases) {
        // Targets 40 m away or more fall off the floor and have no route, so the tiling must come
        // from the straight distance to the target, not from the drawn line.
        d.ChangeDestination(player->transform().position() + Vector3{c.distance, 0, 0});
        engine.Step(kStep);
        EXPECT_FLOAT_EQ(LineMaterial().mainTextureScale().x, c.scale) << c.distance << " m";
        EXPECT_FLOAT_EQ(LineMaterial().mainTextureScale().y, 1);
    }
    EXPECT_EQ(lineMaterial->mainTextureScale().x, 1.0f) << "the shared material is left alone";
}

TEST_F(PathDrawerTest, TheTextureScrollsOnlyWhileAnimationIsOn) {
    AutoPathDrawer& d = MakeDrawer(/*scroll=*/true);
    engine.RunFrames(50, kStep);  // one second of physics steps
    // 50 steps of 0.02 s make one second, so the default speed is -0.5 texture widths per second
    // along x.
    EXPECT_NEAR(LineMaterial().GetTextureOffset(Material::kMainTex).x, -0.5f, 1e-4f);
    EXPECT_NEAR(d.uvOffset.y, 0, 1e-6f);

    d.StartTextureAnimation(false);
    engine.RunFrames(25, kStep);
    // Switching off freezes the offset where it is instead of resetting it.
    EXPECT_NEAR(LineMaterial().mainTextureOffset().x, -0.5f, 1e-4f);

    Time::SetTimeScale(0);
    d.StartTextureAnimation(true);
    engine.RunFrames(25, kStep);
    EXPECT_NEAR(LineMaterial().mainTextureOffset().x, -0.5f, 1e-4f) << "no physics steps while paused";
}

TEST_F(PathDrawerTest, ScrollingSwitchedOnLaterFindsTheLinesMaterial) {
    AutoPathDrawer& d = MakeDrawer(/*scroll=*/false);
    d.Animationspeed = {0, 1};
    engine.RunFrames(10, kStep);
    EXPECT_EQ(LineMaterial().mainTextureOffset(), (Vector2{0, 0}));
    d.StartTextureAnimation(true);
    engine.RunFrames(25, kStep);
    // 25 x 0.02 = 0.5 s at speed 1 along y; the ten earlier frames with scrolling off add nothing.
    EXPECT_NEAR(LineMaterial().mainTextureOffset().y, 0.5f, 1e-4f);
}

TEST_F(PathDrawerTest, PausedDrawingKeepsTheOldLineAndAHiddenLineComesBackAfterItsDelay) {
    AutoPathDrawer& d = MakeDrawer();
    engine.Step(kStep);
    const std::vector<Vector3> before = line->GetPositions();
    ASSERT_FALSE(before.empty());

    // The argument says whether to draw, so false pauses and true resumes.
    d.PauseDrawing(false);
    player->transform().SetPosition({-8, 0, -12});
    engine.RunFrames(5, kStep);
    EXPECT_EQ(line->GetPositions(), before);
    EXPECT_TRUE(line->enabled());

    d.PauseDrawing(true);
    // Drawing was resumed just above with no step in between, so from here only the hiding can
    // keep the old points. The line vanishes at once; 45 frames are 0.9 s, still hidden, and ten
    // more make 1.1 s, past the delay.
    d.DisbaleDrawingTillTime(1.0f);
    EXPECT_FALSE(line->enabled());
    engine.RunFrames(45, kStep);
    EXPECT_FALSE(line->enabled());
    EXPECT_EQ(line->GetPositions(), before) << "not redrawn while hidden";
    engine.RunFrames(10, kStep);
    EXPECT_TRUE(line->enabled());
    EXPECT_TRUE(d.isDrawing);
    ExpectNear(line->GetPosition(0), {-8, 0, -12}, 0.5f);
}

TEST_F(PathDrawerTest, BadSceneDataIsLoggedNamingTheField) {
    Prefs::SetInt(game::keys::CurrentLevel_OpenWorld, 5);
    MakeDrawer();
    engine.Step(kStep);
    EXPECT_TRUE(engine.log().Contains("locPosition")) << "two targets, none for task 5";
    EXPECT_TRUE(engine.log().Contains("task index 5"));

    // The old drawer goes before the log is cleared, so its messages cannot satisfy the checks
    // below.
    engine.DestroyImmediate(drawer->gameObject());
    engine.log().Clear();
    Prefs::SetInt(game::keys::CurrentLevel_OpenWorld, 0);
    AutoPathDrawer& d = MakeDrawer();
    // From (0, 0, -10) to the first target at (-15, 0, 15) is the root of 15² + 25², about 29.2 m.
    // That band needs the fifth value, which this list lacks.
    d.tilling = {1, 2};
    engine.Step(kStep);
    EXPECT_TRUE(engine.log().Contains("tilling")) << "29 m away: band 4 of a two-value list";
    EXPECT_GE(line->positionCount(), 2) << "the route is drawn all the same";
}

}  // namespace
