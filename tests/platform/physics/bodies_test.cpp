// Rigid bodies: force modes, explosions, constraints, drag, kinematic moves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "physics_fixture.h"

using namespace platform;
using namespace physics_test;

namespace {

class BodiesTest : public PhysicsFixture {
protected:
    BodiesTest() { world().SetGravity({0, 0, 0}); }
};

TEST_F(BodiesTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step from a push of 10 on a body of mass 2
    };
    for (Case c : {Case{ForceMode::Force, 10 * kStep / 2}, Case{ForceMode::Acceleration, 10 * kStep},
                   Case{ForceMode::Impulse, 10.0f / 2}, Case{ForceMode::VelocityChange, 10}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject* go = DynamicBox("Body", {0, 0, 0}, {1, 1, 1}, 2);
        auto* rb = go->GetComponent<Rigidbody>();
        Step();
        rb->AddForce({10, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(rb->velocity.x, c.expected, 1e-4f);
        EXPECT_NEAR(go->transform().position().x, c.expected * kStep, 1e-4f);
        // A force lasts one step only.
        Step();
        EXPECT_NEAR(rb->velocity.x, c.expected, 1e-4f);
        engine.ClearScene();
    }
}

TEST_F(BodiesTest, ExplosionForceFallsOffLinearlyAndLiftsWithTheUpwardsModifier) {
    // A body whose nearest surface is 2 m from the blast in a 10 m radius gets 80 % of the force.
    GameObject* go = DynamicBox("Crate", {3, 0, 0}, {2, 2, 2}, 4);
    auto* rb = go->GetComponent<Rigidbody>();
    Step();
    rb->AddExplosionForce(1000, {0, 0, 0}, 10, 0, ForceMode::Force);
    Step();
    const float dv = 1000 * 0.8f * kStep / 4;
    ExpectNear(rb->velocity, {dv, 0, 0}, 1e-3f);

    // With an upwards modifier the push comes from below the centre.
    rb->velocity = Vector3(0);
    const Vector3 at = go->transform().position();
    rb->AddExplosionForce(1000, {0, 0, 0}, 10, 3, ForceMode::Force);
    Step();
    const float lifted = 1000 * (1 - (at.x - 1) / 10) * kStep / 4;
    const Vector3 dir = glm::normalize(at - Vector3(0, -3, 0));
    ExpectNear(rb->velocity, dir * lifted, 1e-3f);

    // Beyond the radius nothing happens.
    rb->velocity = Vector3(0);
    rb->AddExplosionForce(1000, {-20, 0, 0}, 10, 0, ForceMode::Force);
    Step();
    ExpectNear(rb->velocity, Vector3(0));
}

TEST_F(BodiesTest, ConstraintsFreezeChosenAxes) {
    world().SetGravity({0, -9.81f, 0});
    GameObject* go = DynamicBox("Tank", {0, 5, 0}, {1, 1, 1});
    auto* rb = go->GetComponent<Rigidbody>();
    rb->constraints = FreezePositionY | FreezeRotationX | FreezeRotationZ;
    rb->velocity = {1, 3, 0};
    rb->AddTorque({5, 5, 5}, ForceMode::VelocityChange);
    Step(10);
    EXPECT_NEAR(go->transform().position().y, 5.0f, 1e-4f);  // no fall, no rise
    EXPECT_NEAR(go->transform().position().x, 10 * kStep, 1e-3f);
    EXPECT_EQ(rb->angularVelocity.x, 0.0f);
    EXPECT_EQ(rb->angularVelocity.z, 0.0f);
    EXPECT_GT(rb->angularVelocity.y, 1.0f);
    const Vector3 up = go->transform().up();
    EXPECT_NEAR(up.y, 1.0f, 1e-4f);  // turning only about the vertical axis

    // Clearing the constraints lets gravity act again.
    rb->constraints = None;
    Step(5);
    EXPECT_LT(go->transform().position().y, 5.0f);
}

TEST_F(BodiesTest, DragSlowsByTheDocumentedFactor) {
    GameObject* go = DynamicBox("Car", {0, 0, 0}, {1, 1, 1});
    auto* rb = go->GetComponent<Rigidbody>();
    rb->drag = 1;
    rb->velocity = {10, 0, 0};
    Step();
    EXPECT_NEAR(rb->velocity.x, 10 / (1 + kStep), 1e-4f);
}

TEST_F(BodiesTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
    GameObject* pusher = engine.CreateGameObject("Pusher");
    auto* krb = pusher->AddComponent<Rigidbody>();
    krb->isKinematic = true;
    pusher->AddComponent<BoxCollider>()->size = {1, 2, 2};
    GameObject* crate = DynamicBox("Crate", {1.5f, 0, 0}, {1, 1, 1});
    Step();
    for (int i = 0; i < 50; ++i) {
        krb->MovePosition(pusher->transform().position() + Vector3(0.04f, 0, 0));
        Step();
    }
    EXPECT_NEAR(pusher->transform().position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(krb->velocity.x, 2.0f, 1e-2f);  // 0.04 m per 0.02 s step
    EXPECT_GT(crate->transform().position().x, 2.4f);  // shoved ahead of it
    // Forces on a kinematic body do nothing.
    krb->AddForce({100, 0, 0}, ForceMode::Impulse);
    Step();
    EXPECT_NEAR(pusher->transform().position().x, 2.0f, 1e-4f);
}

TEST_F(BodiesTest, TeleportingTheTransformMovesTheBodyAndWritingVelocityWakesIt) {
    world().SetGravity({0, -9.81f, 0});
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* go = DynamicBox("Ball", {0, 0.5f, 0}, {1, 1, 1});
    auto* rb = go->GetComponent<Rigidbody>();
    Step(50);  // a body at rest sleeps after half a second
    EXPECT_TRUE(rb->IsSleeping());
    rb->velocity = {0, 5, 0};
    Step();
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(go->transform().position().y, 0.55f);
    go->transform().SetPosition({7, 3, 0});
    Step();
    EXPECT_NEAR(go->transform().position().x, 7.0f, 1e-3f);
    EXPECT_GT(go->transform().position().y, 2.9f);
}

TEST_F(BodiesTest, AnythingTheGameDoesToASleepingBodyWakesIt) {
    world().SetGravity({0, -9.81f, 0});
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    struct Case {
        const char* what;
        void (*act)(Rigidbody&);
    };
    const Case cases[] = {
        {"velocity", [](Rigidbody& rb) { rb.velocity = {1, 0, 0}; }},
        {"spin", [](Rigidbody& rb) { rb.angularVelocity = {0, 3, 0}; }},
        {"force", [](Rigidbody& rb) { rb.AddForce({200, 0, 0}); }},
        {"acceleration", [](Rigidbody& rb) { rb.AddForce({200, 0, 0}, ForceMode::Acceleration); }},
        {"torque", [](Rigidbody& rb) { rb.AddTorque({0, 50, 0}); }},
        {"teleport", [](Rigidbody& rb) { rb.transform()->SetPosition({3, 0.5f, 0}); }},
        {"turn", [](Rigidbody& rb) { rb.transform()->SetRotation(math::Euler({0, 30, 0})); }},
        {"move", [](Rigidbody& rb) { rb.MovePosition({-3, 0.5f, 0}); }},
        {"wake", [](Rigidbody& rb) { rb.WakeUp(); }},
        // The crate hangs under a holder at the origin.
        {"holder moved", [](Rigidbody& rb) { rb.transform()->parent()->SetPosition({3, 0, 0}); }},
        {"holder turned", [](Rigidbody& rb) { rb.transform()->parent()->SetEulerAngles({0, 30, 0}); }},
        {"hung elsewhere as it stands in its holder", [](Rigidbody& rb) {
             rb.transform()->SetParent(&rb.engine().FindByPath("/Elsewhere")->transform(), false);
         }},
    };
    GameObject* holder = engine.CreateGameObject("Holder");
    engine.CreateGameObject("Elsewhere")->transform().SetPosition({-3, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        holder->transform().SetPositionAndRotation({0, 0, 0}, Quaternion(1, 0, 0, 0));
        GameObject* go = DynamicBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
        go->transform().SetParent(&holder->transform(), false);
        auto* rb = go->GetComponent<Rigidbody>();
        Step(50);
        ASSERT_TRUE(rb->IsSleeping());
        const Vector3 before = go->transform().position();
        const Quaternion turn = go->transform().rotation();
        Step(5);  // asleep, it stays exactly where it is
        EXPECT_EQ(go->transform().position(), before);
        EXPECT_EQ(go->transform().rotation(), turn);
        c.act(*rb);
        Step();
        EXPECT_FALSE(rb->IsSleeping());
        Step(5);
        const bool moved = glm::length(go->transform().position() - before) > 1e-3f ||
                           std::fabs(glm::dot(go->transform().rotation(), turn)) < 1 - 1e-6f;
        EXPECT_EQ(moved, std::string(c.what) != "wake");
        engine.DestroyImmediate(go);
        Step();
    }
}

// A sleeping crate struck by a ball wakes, is pushed, and is found by rays
// where it went, not where it slept.
TEST_F(BodiesTest, ASleepingBodyStruckByAnotherWakesAndIsFoundWhereItWent) {
    world().SetGravity({0, -9.81f, 0});
    StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* crate = DynamicBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
    auto* rb = crate->GetComponent<Rigidbody>();
    Step(50);
    ASSERT_TRUE(rb->IsSleeping());
    GameObject* ball = engine.CreateGameObject("Ball");
    ball->transform().SetPosition({-3, 0.5f, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* ballBody = ball->AddComponent<Rigidbody>();
    ballBody->mass = 5;
    ballBody->velocity = {8, 0, 0};
    for (int i = 0; i < 60 && crate->transform().position().x < 1.5f; ++i) Step();
    EXPECT_FALSE(rb->IsSleeping());
    const float x = crate->transform().position().x;
    ASSERT_GT(x, 1.5f);
    RaycastHit hit;
    ASSERT_TRUE(world().Raycast({x, 5, 0}, {0, -1, 0}, 10, &hit));
    EXPECT_EQ(hit.collider->gameObject(), crate);
    EXPECT_NEAR(hit.point.y, 1.0f, 0.15f);  // its top, on the ground
    ASSERT_TRUE(world().Raycast({0, 5, 0}, {0, -1, 0}, 10, &hit));
    EXPECT_NE(hit.collider->gameObject(), crate);
}

// Boxes resting on one another stay put and fall asleep: a column, and a
// pyramid whose upper boxes each stand on two below.
TEST_F(BodiesTest, StackedBoxesStandStillAndSleep) {
    world().SetGravity({0, -9.81f, 0});
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    struct Case {
        const char* name;
        std::vector<Vector3> at;  // box centres, 0.8 m boxes
    };
    const float s = 0.8f;
    const Case cases[] = {
        {"column", {{0, s / 2, 0}, {0, 1.5f * s, 0}, {0, 2.5f * s, 0}, {0, 3.5f * s, 0}, {0, 4.5f * s, 0}, {0, 5.5f * s, 0}}},
        {"pyramid",
         {{-s, s / 2, 0}, {0, s / 2, 0}, {s, s / 2, 0}, {-s / 2, 1.5f * s, 0}, {s / 2, 1.5f * s, 0}, {0, 2.5f * s, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> boxes;
        for (const Vector3& p : c.at) boxes.push_back(DynamicBox("Box", p + Vector3(0, 0.01f, 0), {s, s, s}, 1));
        Step(150);  // 3 s
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectNear(boxes[i]->transform().position(), c.at[i], 0.025f);
            EXPECT_TRUE(boxes[i]->GetComponent<Rigidbody>()->IsSleeping());
        }
        for (GameObject* b : boxes) engine.DestroyImmediate(b);
        Step();
    }
}

// A collider joins a body when any object above it comes under the body, and
// is scenery again once taken out from under it.
TEST_F(BodiesTest, SceneryPutUnderABodyMovesWithItAndStaysWhenTakenOut) {
    GameObject* cart = DynamicBox("Cart", {0, 0, 0}, {1, 1, 1});
    auto* rb = cart->GetComponent<Rigidbody>();
    GameObject* shelf = engine.CreateGameObject("Shelf");
    shelf->transform().SetPosition({3, 0, 0});
    GameObject* plank = StaticBox("Plank", {3, 0, 0}, {1, 0.2f, 1});
    plank->transform().SetParent(&shelf->transform(), true);
    auto bodyOf = [&] {
        for (const ColliderInfo& info : world().Colliders())
            if (info.collider->gameObject() == plank) return info.body;
        return static_cast<Rigidbody*>(nullptr);
    };
    Step();
    EXPECT_EQ(bodyOf(), nullptr);
    shelf->transform().SetParent(&cart->transform(), true);  // the plank's parent's parent is the cart now
    Step();
    EXPECT_EQ(bodyOf(), rb);
    rb->velocity = {2, 0, 0};
    Step(10);
    EXPECT_NEAR(plank->transform().position().x, 3 + 2 * 10 * kStep, 1e-3f);
    shelf->transform().SetParent(nullptr, true);
    Step();
    EXPECT_EQ(bodyOf(), nullptr);
    const Vector3 left = plank->transform().position();
    Step(10);
    EXPECT_GT(cart->transform().position().x, 0.6f);
    EXPECT_EQ(plank->transform().position(), left);
}

TEST_F(BodiesTest, BadMassIsReportedAndSimulatedWithASmallOne) {
    GameObject* go = DynamicBox("Feather", {0, 0, 0}, {1, 1, 1}, 0);
    Step();
    EXPECT_TRUE(engine.log().Contains("Rigidbody on /Feather: mass 0"));
    EXPECT_EQ(go->GetComponent<Rigidbody>()->mass, 0.0f);  // the field keeps what the data said
}

}  // namespace
