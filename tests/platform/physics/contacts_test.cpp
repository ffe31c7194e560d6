// Contacts: trigger and collision callbacks, their order, who receives them,
// the touched object, exits on removal, and the impact speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "physics_fixture.h"

using namespace platform;
using namespace physics_test;

namespace {

class ContactsTest : public PhysicsFixture {};

TEST_F(ContactsTest, TriggerEntersStaysAndExitsAsABodyPassesThrough) {
    GameObject* gate = StaticBox("Gate", {0, 0, 0}, {2, 2, 2}, /*trigger=*/true);
    auto* gateLog = gate->AddComponent<Recorder>();
    GameObject* probe = KinematicSphere("Probe", {-5, 0, 0}, 0.5f);
    auto* probeLog = probe->AddComponent<Recorder>();

    Step();
    EXPECT_TRUE(gateLog->events.empty());
    probe->transform().SetPosition({0, 0, 0});
    Step();
    Step();
    probe->transform().SetPosition({5, 0, 0});
    Step();
    Step();
    const std::vector<std::string> expectGate = {"TriggerEnter Probe", "TriggerStay Probe", "TriggerExit Probe"};
    const std::vector<std::string> expectProbe = {"TriggerEnter Gate", "TriggerStay Gate", "TriggerExit Gate"};
    EXPECT_EQ(gateLog->events, expectGate);
    EXPECT_EQ(probeLog->events, expectProbe);
    EXPECT_TRUE(world().ContactPairs().empty());
}

TEST_F(ContactsTest, TriggersNeedABodyInThePair) {
    // Two pieces of scenery never report, even when one is a trigger.
    GameObject* zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    GameObject* wall = StaticBox("Wall", {0, 0, 0}, {1, 1, 1});
    auto* wallLog = wall->AddComponent<Recorder>();
    // A character controller counts as a body.
    GameObject* walker = engine.CreateGameObject("Walker");
    walker->AddComponent<CharacterController>();
    walker->transform().SetPosition({1, 0, 0});
    Step();
    Step();
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"TriggerEnter Walker", "TriggerStay Walker"}));
    EXPECT_TRUE(wallLog->events.empty());
}

TEST_F(ContactsTest, FallingBodyCollidesAndTheTouchedObjectIsTheBodyOwner) {
    GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* groundLog = ground->AddComponent<Recorder>();
    // The body's collider sits on a child object.
    GameObject* crate = engine.CreateGameObject("Crate");
    crate->transform().SetPosition({0, 1, 0});
    auto* rb = crate->AddComponent<Rigidbody>();
    auto* crateLog = crate->AddComponent<Recorder>();
    GameObject* shell = engine.CreateGameObject("Shell");
    shell->transform().SetParent(&crate->transform(), false);
    auto* box = shell->AddComponent<BoxCollider>();
    auto* shellLog = shell->AddComponent<Recorder>();

    for (int i = 0; i < 60 && groundLog->events.empty(); ++i) Step();
    ASSERT_FALSE(groundLog->events.empty());
    EXPECT_EQ(groundLog->events[0], "CollisionEnter Crate");  // the rigid body's object, not the collider's
    EXPECT_EQ(groundLog->lastCollision.collider, box);
    EXPECT_EQ(groundLog->lastCollision.rigidbody, rb);
    EXPECT_EQ(groundLog->lastCollision.gameObject, crate);
    ASSERT_GT(groundLog->lastCollision.contactCount(), 0);
    // The normal seen by the ground points from the crate down into the ground.
    EXPECT_LT(groundLog->lastCollision.GetContact(0).normal.y, -0.9f);
    // Both the collider's object and the body's object hear it; the ground has no body, so it is touched itself.
    ASSERT_FALSE(shellLog->events.empty());
    ASSERT_FALSE(crateLog->events.empty());
    EXPECT_EQ(shellLog->events[0], "CollisionEnter Ground");
    EXPECT_EQ(crateLog->events[0], "CollisionEnter Ground");
    EXPECT_EQ(crateLog->lastCollision.rigidbody, nullptr);
    EXPECT_GT(crateLog->lastCollision.contacts[0].normal.y, 0.9f);

    // Settles and stays in contact, then leaves when lifted away.
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_EQ(groundLog->events.back(), "CollisionStay Crate");
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
    crate->transform().SetPosition({0, 5, 0});
    Step();
    EXPECT_EQ(groundLog->events.back(), "CollisionExit Crate");
    EXPECT_EQ(groundLog->Count("CollisionEnter"), 1);
}

TEST_F(ContactsTest, RemovingAColliderDuringContactSendsExitsAtOnce) {
    enum class How { DestroyObject, Deactivate, DisableCollider, RemoveBody };
    for (How how : {How::DestroyObject, How::Deactivate, How::DisableCollider, How::RemoveBody}) {
        SCOPED_TRACE(static_cast<int>(how));
        GameObject* zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
        auto* zoneLog = zone->AddComponent<Recorder>();
        GameObject* probe = KinematicSphere("Probe", {0, 0, 0}, 0.5f);
        auto* probeLog = probe->AddComponent<Recorder>();
        Step();
        ASSERT_EQ(zoneLog->events, std::vector<std::string>{"TriggerEnter Probe"});
        switch (how) {
            case How::DestroyObject: engine.DestroyImmediate(probe); break;
            case How::Deactivate: probe->SetActive(false); break;
            case How::DisableCollider: probe->GetComponent<Collider>()->SetEnabled(false); break;
            case How::RemoveBody: break;
        }
        if (how == How::RemoveBody) {
            // Without its body the sphere is scenery: scenery and a static trigger do not meet.
            engine.Destroy(probe->GetComponent<Rigidbody>());
            engine.Step(0.0f);  // removal at the end of the frame
            Step();
        }
        EXPECT_EQ(zoneLog->events.back(), "TriggerExit Probe");
        EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);
        if (how != How::DestroyObject) EXPECT_EQ(probeLog->events.back(), "TriggerExit Zone");
        Step();
        EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);
        EXPECT_TRUE(world().ContactPairs().empty());
        engine.ClearScene();
    }
}

TEST_F(ContactsTest, ABodyThatLeavesEndsItsChildrensContactsAsTheBody) {
    // The body's collider sits on a child, as hit volumes and car shells do. Its
    // exits reach the body's object too, and the other side is told the body's
    // object was touched, whichever way the body goes.
    enum class How { Deactivate, Destroy, DisableBody };
    for (bool trigger : {true, false}) {
        for (How how : {How::Deactivate, How::Destroy, How::DisableBody}) {
            SCOPED_TRACE(std::string(trigger ? "trigger child, " : "solid child, ") + std::to_string(static_cast<int>(how)));
            GameObject* other = StaticBox("Other", {0, -0.5f, 0}, {20, 1, 20});
            auto* otherLog = other->AddComponent<Recorder>();
            GameObject* robot = engine.CreateGameObject("Robot");
            robot->transform().SetPosition({0, 0.5f, 0});
            auto* rb = robot->AddComponent<Rigidbody>();
            auto* robotLog = robot->AddComponent<Recorder>();
            GameObject* part = engine.CreateGameObject("Part");
            part->transform().SetParent(&robot->transform(), false);
            part->AddComponent<BoxCollider>()->isTrigger = trigger;
            if (trigger) {
                rb->useGravity = false;
                part->transform().SetLocalPosition({0, -0.4f, 0});  // dips into the ground
            }
            auto* partLog = part->AddComponent<Recorder>();
            Step(3);
            const std::string kind = trigger ? "Trigger" : "Collision";
            ASSERT_EQ(otherLog->Count(kind + "Enter"), 1);
            const std::size_t before = otherLog->events.size();
            switch (how) {
                case How::Deactivate: robot->SetActive(false); break;
                case How::Destroy: engine.DestroyImmediate(robot); break;
                case How::DisableBody: rb->SetEnabled(false); break;
            }
            // At once, before any further step.
            ASSERT_EQ(otherLog->events.size(), before + 1);
            EXPECT_EQ(otherLog->events.back(), kind + "Exit " + (trigger ? "Part" : "Robot"));
            if (how != How::Destroy) {
                EXPECT_EQ(robotLog->events.back(), kind + "Exit Other");
                EXPECT_EQ(partLog->events.back(), kind + "Exit Other");
            }
            // Scenery now or gone: nothing more is heard.
            Step();
            EXPECT_EQ(otherLog->events.size(), before + 1);
            engine.ClearScene();
        }
    }
}

TEST_F(ContactsTest, SwitchingATriggerToSolidAndBackStartsItsContactsAfresh) {
    GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* groundLog = ground->AddComponent<Recorder>();
    GameObject* car = DynamicBox("Car", {0, 0.5f, 0}, {1, 1, 1});
    auto* carLog = car->AddComponent<Recorder>();
    Step(3);
    ASSERT_EQ(groundLog->events.back(), "CollisionStay Car");

    car->GetComponent<Collider>()->isTrigger = true;
    Step();
    EXPECT_EQ(std::vector<std::string>(groundLog->events.end() - 2, groundLog->events.end()),
              (std::vector<std::string>{"CollisionExit Car", "TriggerEnter Car"}));
    EXPECT_EQ(std::vector<std::string>(carLog->events.end() - 2, carLog->events.end()),
              (std::vector<std::string>{"CollisionExit Ground", "TriggerEnter Ground"}));

    car->GetComponent<Collider>()->isTrigger = false;
    Step();
    EXPECT_EQ(groundLog->Count("TriggerExit"), 1);
    EXPECT_EQ(groundLog->Count("TriggerStay"), 0);
    EXPECT_EQ(groundLog->Count("CollisionEnter"), 2);
    EXPECT_EQ(groundLog->events.back(), "CollisionEnter Car");
}

TEST_F(ContactsTest, TriggerChildOfABodyReportsToTheBodysObject) {
    GameObject* robot = engine.CreateGameObject("Robot");
    auto* rb = robot->AddComponent<Rigidbody>();
    rb->useGravity = false;
    robot->AddComponent<BoxCollider>();
    auto* robotLog = robot->AddComponent<Recorder>();
    GameObject* fist = engine.CreateGameObject("Fist");
    fist->transform().SetParent(&robot->transform(), false);
    fist->transform().SetLocalPosition({0, 0, 2});
    auto* hitVolume = fist->AddComponent<SphereCollider>();
    hitVolume->isTrigger = true;
    auto* fistLog = fist->AddComponent<Recorder>();
    GameObject* enemy = StaticBox("Enemy", {0, 0, 2.8f}, {1, 1, 1});
    auto* enemyLog = enemy->AddComponent<Recorder>();

    Step();
    // The trigger never reports its own body; the enemy is reported to both objects.
    EXPECT_EQ(fistLog->events, std::vector<std::string>{"TriggerEnter Enemy"});
    EXPECT_EQ(robotLog->events, std::vector<std::string>{"TriggerEnter Enemy"});
    // For trigger contact the touched object is the other collider's own object.
    EXPECT_EQ(enemyLog->events, std::vector<std::string>{"TriggerEnter Fist"});
    EXPECT_EQ(enemyLog->lastOther, hitVolume);
    EXPECT_EQ(hitVolume->attachedRigidbody(), rb);
}

TEST_F(ContactsTest, ImpactSpeedIsTheApproachSpeedAroundTheDamageThreshold) {
    world().SetGravity({0, 0, 0});
    struct Case {
        float speed;
        bool damages;  // game rule: relative speed above 0.5
    };
    for (Case c : {Case{0.3f, false}, Case{0.45f, false}, Case{0.55f, true}, Case{3.0f, true}}) {
        SCOPED_TRACE(c.speed);
        GameObject* wall = StaticBox("Wall", {2, 0, 0}, {1, 4, 4});
        auto* wallLog = wall->AddComponent<Recorder>();
        GameObject* ball = engine.CreateGameObject("Ball");
        ball->AddComponent<SphereCollider>()->radius = 0.5f;
        auto* rb = ball->AddComponent<Rigidbody>();
        rb->velocity = {c.speed, 0, 0};
        for (int i = 0; i < 400 && wallLog->events.empty(); ++i) Step();
        ASSERT_FALSE(wallLog->events.empty());
        EXPECT_EQ(wallLog->events[0], "CollisionEnter Ball");
        const float impact = glm::length(wallLog->firstCollision.relativeVelocity);
        EXPECT_NEAR(impact, c.speed, 0.01f);
        EXPECT_EQ(impact > 0.5f, c.damages);
        engine.ClearScene();
    }
}

TEST_F(ContactsTest, RollingBallsHearTheirOwnFreshGroundContactEveryStep) {
    // Balls rolling on the ground touch the same pairs step after step. Each
    // stay carries the ball's own contact, measured where the ball stood when
    // that step began (a ball covers 7-10 cm a step here), also in the
    // steps where another ball leaves or arrives.
    struct Ball : Behaviour {
        Vector3 stepStart{0};
        int stays = 0, wrong = 0;
        void FixedUpdate() override { stepStart = transform()->position(); }
        void OnCollisionStay(const Collision& c) override {
            ++stays;
            // Bullet keeps an older point under a rolling ball for a step or
            // two: one point is this step's, and every one lies close under it.
            bool fresh = false, under = c.gameObject && c.gameObject->name == "Ground";
            for (const ContactPoint& p : c.contacts) {
                const float off = glm::length(Vector3(p.point.x - stepStart.x, p.point.y, p.point.z - stepStart.z));
                fresh = fresh || off < 0.01f;
                under = under && off < 0.2f && p.normal.y > 0.9f;
            }
            wrong += !(fresh && under);
        }
    };
    GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {200, 1, 200});
    auto* groundLog = ground->AddComponent<Recorder>();
    std::vector<Ball*> balls;
    auto addBall = [&](const Vector3& at, const Vector3& velocity) {
        GameObject* go = engine.CreateGameObject("Ball" + std::to_string(balls.size()));
        go->transform().SetPosition(at);
        go->AddComponent<SphereCollider>()->radius = 0.5f;
        go->AddComponent<Rigidbody>()->velocity = velocity;
        balls.push_back(go->AddComponent<Ball>());
        return go;
    };
    const Vector3 velocities[] = {{5, 0, 0}, {0, 0, -5}, {-4, 0, 3}, {3, 0, 4}, {-5, 0, -1}};
    for (int i = 0; i < 5; ++i) addBall({static_cast<float>(i) * 4 - 8, 0.5f, 0}, velocities[i]);
    for (int step = 0; step < 60; ++step) {
        if (step == 15) engine.DestroyImmediate(balls[1]->gameObject());  // leaves: its pair ends at once
        if (step == 20) addBall({0, 0.6f, 10}, {0, 0, 5});                  // drops in and meets the ground
        if (step == 30) balls[2]->transform()->SetPosition({-2, 8, 0});     // lifted off the ground
        Step();
    }
    for (std::size_t i = 0; i < balls.size(); ++i) {
        if (i == 1) continue;
        SCOPED_TRACE("ball " + std::to_string(i));
        EXPECT_GT(balls[i]->stays, i == 2 || i == 5 ? 25 : 55);
        EXPECT_EQ(balls[i]->wrong, 0);
    }
    EXPECT_EQ(groundLog->Count("CollisionEnter"), 6);
    EXPECT_EQ(groundLog->Count("CollisionExit"), 2);
}

TEST_F(ContactsTest, RestingCratesHearTheirCornersAsleepAndAfterAPush) {
    // Bullet leaves the contacts of resting bodies alone while they sleep;
    // every stay still carries the crate's bottom corners (all four at rest)
    // as they stood when the step began, asleep, woken by a push, and sliding.
    struct Crate : Behaviour {
        Vector3 stepStart{0};
        Quaternion turnAtStart{1, 0, 0, 0};
        int stays = 0, wrong = 0;
        Rigidbody* body = nullptr;
        void FixedUpdate() override {
            body = GetComponent<Rigidbody>();
            stepStart = transform()->position();
            turnAtStart = transform()->rotation();
        }
        void OnCollisionStay(const Collision& c) override {
            ++stays;
            // Four points at rest; sliding, Bullet drops and finds some of them.
            bool fine = c.gameObject && c.gameObject->name == "Ground" && c.contactCount() > 0 &&
                        (c.contactCount() == 4 || !body->IsSleeping());
            for (const ContactPoint& p : c.contacts) {
                float nearest = 1e9f;
                for (float x : {-0.5f, 0.5f})
                    for (float z : {-0.5f, 0.5f})
                        nearest = std::min(nearest, glm::length(stepStart + turnAtStart * Vector3(x, -0.5f, z) - p.point));
                fine = fine && nearest < 0.02f;
            }
            wrong += !fine;
        }
    };
    world().SetGravity({0, -9.81f, 0});
    StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* pushed = DynamicBox("Pushed", {0, 0.5f, 0}, {1, 1, 1});
    GameObject* resting = DynamicBox("Resting", {6, 0.5f, 0}, {1, 1, 1});
    auto* pushedLog = pushed->AddComponent<Crate>();
    auto* restingLog = resting->AddComponent<Crate>();
    Step(60);
    ASSERT_TRUE(pushed->GetComponent<Rigidbody>()->IsSleeping());
    ASSERT_TRUE(resting->GetComponent<Rigidbody>()->IsSleeping());
    Step(10);
    pushed->GetComponent<Rigidbody>()->velocity = {3, 0, 1};
    Step(15);
    EXPECT_FALSE(pushed->GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_GT(pushed->transform().position().x, 0.5f);
    EXPECT_TRUE(resting->GetComponent<Rigidbody>()->IsSleeping());
    for (Crate* crate : {pushedLog, restingLog}) {
        SCOPED_TRACE(crate->gameObject()->name);
        EXPECT_GT(crate->stays, 80);
        EXPECT_EQ(crate->wrong, 0);
    }
}

TEST_F(ContactsTest, CallbacksRunInCreationOrderAndSurviveThrowingHandlers) {
    GameObject* a = StaticBox("A", {0, 0, 0}, {1, 1, 1}, true);
    GameObject* b = StaticBox("B", {10, 0, 0}, {1, 1, 1}, true);
    auto* thrower = a->AddComponent<Thrower>();
    (void)thrower;
    std::vector<std::string> order;
    a->AddComponent<Recorder>()->shared = &order;
    b->AddComponent<Recorder>()->shared = &order;
    GameObject* probe = KinematicSphere("P", {0, 0, 0}, 0.5f);
    GameObject* probe2 = KinematicSphere("Q", {10, 0, 0}, 0.5f);
    (void)probe;
    (void)probe2;
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"A:TriggerEnter P", "B:TriggerEnter Q"}));
    EXPECT_TRUE(engine.log().Contains("OnTriggerEnter"));
    engine.ClearScene();  // exits land in `order` while it still exists
}

}  // namespace
