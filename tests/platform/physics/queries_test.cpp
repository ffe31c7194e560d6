// Overlaps, raycasts, layers, the static-geometry list and the debug view.
#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace platform;
using namespace physics_test;

namespace {

class QueriesTest : public PhysicsFixture {};

TEST_F(QueriesTest, OverlapSphereListsEveryColliderOnceInCreationOrder) {
    GameObject* wall = StaticBox("Wall", {0, 0, 3}, {4, 4, 1});
    // A body with two colliders counts twice: one on itself, one on a child.
    GameObject* tank = engine.CreateGameObject("Tank");
    auto* rb = tank->AddComponent<Rigidbody>();
    // Keeps the hull at the origin during the step, so the distances below hold.
    rb->useGravity = false;
    auto* hull = tank->AddComponent<BoxCollider>();
    GameObject* turret = engine.CreateGameObject("Turret");
    turret->transform().SetParent(&tank->transform(), false);
    turret->transform().SetLocalPosition({0, 1, 0});
    auto* gun = turret->AddComponent<SphereCollider>();
    GameObject* zone = StaticBox("Zone", {0, 0, 0}, {1, 1, 1}, true);
    GameObject* far = StaticBox("Far", {50, 0, 0}, {1, 1, 1});
    (void)far;
    // Set before the step; everything else here stays on layer 0, which the masks below rely on.
    zone->layer = 5;
    Step();

    auto all = Physics::OverlapSphere({0, 0, 0}, 3.0f);
    // The vectors are compared element by element, so this checks the order as well as the
    // members. Far is absent: its nearest face is at x = 49.5, well outside the radius of 3.
    std::vector<Collider*> expected = {wall->GetComponent<Collider>(), hull, gun, zone->GetComponent<Collider>()};
    EXPECT_EQ(all, expected);
    // A layer mask without layer 5 and a query that ignores triggers both drop the zone.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3.0f, ~(1 << 5)).size(), 3u);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3.0f, Physics::kAllLayers, QueryTriggers::Ignore).size(), 3u);
    // Just reaching the wall face (z = 2.5) and the hull (z = 0.5) counts; just short of both does not.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 1.5f}, 1.01f, 1 << 0), (std::vector<Collider*>{expected[0], hull}));
    // From z = 1.5 a radius of 0.98 spans 0.52 to 2.48, 0.02 short at both ends, while 1.01 spans
    // 0.49 to 2.51. The layer 0 mask matters because the zone also has a face at z = 0.5.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 1.5f}, 0.98f, 1 << 0).empty());
    // The wall's lower edge is at y = -2, 3 m above this centre.
    EXPECT_EQ(Physics::OverlapSphere({0, -5, 5}, 1.0f).size(), 0u);
    // A disabled collider is gone from the world at once.
    gun->SetEnabled(false);
    // No step runs in between. The wall, the hull and the zone remain, since triggers count by
    // default.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3.0f).size(), 3u);
}

TEST_F(QueriesTest, RaycastFindsTheNearestAndRaycastAllEveryCollider) {
    StaticBox("Near", {0, 0, 5}, {2, 2, 1});
    GameObject* farBox = StaticBox("FarBox", {0, 0, 10}, {2, 2, 1});
    // Created last but nearest to the ray's start, so creation order and distance order differ.
    StaticBox("Trigger", {0, 0, 2}, {2, 2, 1}, true);
    farBox->layer = 3;
    Step();

    RaycastHit hit;
    // Ignoring triggers lets the ray pass the nearer box. Near is centred at z = 5 and 1 m deep,
    // so its face is at 5 - 0.5 = 4.5, and the normal points back at the ray's start.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers, QueryTriggers::Ignore));
    EXPECT_EQ(hit.gameObject->name, "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ExpectNear(hit.point, {0, 0, 4.5f}, 1e-3f);
    ExpectNear(hit.normal, {0, 0, -1}, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.gameObject->name, "Trigger");
    // The ray ends at 4.0, half a metre before Near's face, and the trigger at 1.5 is ignored.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f, Physics::kAllLayers, QueryTriggers::Ignore));
    // With only layer 3 in the mask, the nearer boxes do not block the ray.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1 << 3));
    EXPECT_EQ(hit.gameObject->name, "FarBox");

    // The direction has length 2, so callers need not normalise it. Hits come sorted by distance.
    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 2}, 100);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject->name, "Trigger");
    EXPECT_EQ(all[1].gameObject->name, "Near");
    EXPECT_EQ(all[2].gameObject->name, "FarBox");
    // A zero direction has no line to follow and gives an empty result.
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 0}, 100).empty());
}

TEST_F(QueriesTest, MovedSceneryAndBodyChildrenAreFoundWhereTheyAreNow) {
    GameObject* door = StaticBox("Door", {0, 0, 0}, {1, 1, 1});
    GameObject* car = DynamicBox("Car", {10, 0, 0}, {1, 1, 1});
    car->GetComponent<Rigidbody>()->useGravity = false;
    Step();
    // The door has no body, so the move goes through its transform alone and the next step has to
    // notice it.
    door->transform().SetPosition({0, 20, 0});
    car->GetComponent<Rigidbody>()->velocity = {0, 0, 50};
    Step();
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.9f).empty());
    EXPECT_EQ(Physics::OverlapSphere({0, 20, 0}, 0.9f).size(), 1u);
    EXPECT_EQ(Physics::OverlapSphere({10, 0, 1}, 0.6f).size(), 1u);  // moved 1 m in the step
}

TEST_F(QueriesTest, SceneryIsFoundWhereverAnyChangeAboveOrOnItPutsIt) {
    // A door 1 m wide hangs under a hinge under a wall, all at rest for a few
    // steps first. Every change that moves its volume in the world, on the
    // door or on anything above it, shows at the next step.
    struct Case {
        const char* what;
        // The lambdas below capture nothing, so they convert to this plain function pointer; each
        // gets all four objects and uses the ones it needs.
        void (*act)(GameObject& wall, GameObject& hinge, GameObject& door, GameObject& elsewhere);
        Vector3 found;  // a point inside the door afterwards, 2 m or more from where it was
    };
    // The door starts at x = 2 + 2 = 4. Turning the hinge 90 degrees swings the door's local (2,
    // 0, 0) to (0, 0, -2), so it lands at (2, 0, -2). Scaling the hinge by 3 puts it at 2 + 2 * 3
    // = 8. Under Elsewhere it keeps its local (2, 0, 0) and lands at (2, 0, 10).
    const Case cases[] = {
        {"door moved", [](GameObject&, GameObject&, GameObject& d, GameObject&) { d.transform().SetLocalPosition({2, 0, 3}); },
         {4, 0, 3}},
        {"hinge moved", [](GameObject&, GameObject& h, GameObject&, GameObject&) { h.transform().SetLocalPosition({2, 3, 0}); },
         {4, 3, 0}},
        {"wall moved", [](GameObject& w, GameObject&, GameObject&, GameObject&) { w.transform().SetPosition({0, 0, -4}); },
         {4, 0, -4}},
        {"hinge turned", [](GameObject&, GameObject& h, GameObject&, GameObject&) { h.transform().SetLocalEulerAngles({0, 90, 0}); },
         {2, 0, -2}},
        {"hinge scaled", [](GameObject&, GameObject& h, GameObject&, GameObject&) { h.transform().SetLocalScale({3, 3, 3}); },
         {8, 0, 0}},
        {"door's centre shifted", [](GameObject&, GameObject&, GameObject& d, GameObject&) {
             // The only case in which no transform changes: just the collider's own offset moves
             // the volume.
             d.GetComponent<BoxCollider>()->center = {0, 0, 2.5f};
         }, {4, 0, 2.5f}},
        {"door hung elsewhere as it stands in its parent",
         [](GameObject&, GameObject&, GameObject& d, GameObject& e) { d.transform().SetParent(&e.transform(), false); },
         {2, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* wall = engine.CreateGameObject("Wall");
        GameObject* hinge = engine.CreateGameObject("Hinge");
        hinge->transform().SetParent(&wall->transform(), false);
        hinge->transform().SetLocalPosition({2, 0, 0});
        GameObject* door = StaticBox("Door", {0, 0, 0}, {1, 1, 1});
        door->transform().SetParent(&hinge->transform(), false);
        // Set after the parenting, so this is relative to the hinge.
        door->transform().SetLocalPosition({2, 0, 0});
        GameObject* elsewhere = engine.CreateGameObject("Elsewhere");
        elsewhere->transform().SetPosition({0, 0, 10});
        Step(3);
        // Proves the door was found at its old place; otherwise the emptiness check after the
        // change could pass without showing anything.
        ASSERT_EQ(Physics::OverlapSphere({4, 0, 0}, 0.2f).size(), 1u);
        c.act(*wall, *hinge, *door, *elsewhere);
        Step();
        EXPECT_TRUE(Physics::OverlapSphere({4, 0, 0}, 0.2f).empty());
        const std::vector<Collider*> found = Physics::OverlapSphere(c.found, 0.2f);
        // An assertion, because the next line indexes the result.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->gameObject(), door);
        // Each case builds its objects at the same places, so leftovers would be counted in the
        // next one.
        engine.ClearScene();
    }
}

TEST_F(QueriesTest, MeshCollidersCollideAndBadMeshesAreReported) {
    GameObject* floor = engine.CreateGameObject("Floor");
    floor->AddComponent<MeshCollider>()->SetPlane(10, 10);
    GameObject* ramp = engine.CreateGameObject("Ramp");
    auto* bad = ramp->AddComponent<MeshCollider>();
    // Three vertices allow indices 0 to 2; the 7 at position 2 is what the message must name.
    bad->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 7});
    EXPECT_TRUE(engine.log().Contains("MeshCollider on /Ramp: triangle index 2 is 7, outside the 3 vertices"));
    RaycastHit hit;
    // Cast before any step has run: the floor can be hit as soon as its mesh is set.
    ASSERT_TRUE(Physics::Raycast({1, 5, 1}, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.gameObject, floor);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    // A body falls onto the mesh and rests there.
    GameObject* crate = DynamicBox("Crate", {0, 2, 0}, {1, 1, 1});
    // Two simulated seconds, time for the 1.5 m drop and for settling. At rest the crate's centre
    // is half its height above the floor.
    Step(100);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
}

TEST_F(QueriesTest, StaticCollidersAndTheDebugViewDescribeTheWorld) {
    GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    StaticBox("Zone", {0, 3, 0}, {1, 1, 1}, true);
    // Touches the ground's top at y = 0, yet a kinematic body on scenery is not expected among the
    // contact pairs below.
    GameObject* lift = KinematicSphere("Lift", {5, 0.5f, 0}, 0.5f);
    // The crate's underside starts at 0.49 - 0.5 = -0.01, already 1 cm into the ground, so a
    // single step is enough for a contact.
    GameObject* crate = DynamicBox("Crate", {0, 0.49f, 0}, {1, 1, 1});
    Step();
    // The trigger, the kinematic lift and the dynamic crate are left out; passing true adds only
    // the lift.
    EXPECT_EQ(StaticColliders(engine), std::vector<Collider*>{ground->GetComponent<Collider>()});
    EXPECT_EQ(StaticColliders(engine, true),
              (std::vector<Collider*>{ground->GetComponent<Collider>(), lift->GetComponent<Collider>()}));

    auto pairs = world().ContactPairs();
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].a, ground->GetComponent<Collider>());
    EXPECT_EQ(pairs[0].b, crate->GetComponent<Collider>());
    EXPECT_FALSE(pairs[0].trigger);
    EXPECT_GT(pairs[0].points, 0);

    auto colliders = world().Colliders();
    // Triggers and bodies are listed too, in creation order, which the fixed indices below depend
    // on.
    ASSERT_EQ(colliders.size(), 4u);
    EXPECT_EQ(colliders[3].body, crate->GetComponent<Rigidbody>());
    ExpectNear(colliders[0].bounds.min, {-10, -1, -10});
    ExpectNear(colliders[0].bounds.max, {10, 0, 10});
    EXPECT_TRUE(colliders[1].trigger);
}

}  // namespace
