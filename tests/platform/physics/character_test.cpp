// The character controller: walls, steps, ledges, slopes and hit reports.
#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace platform;
using namespace physics_test;

namespace {

// Appends the name of each object the controller reports hitting. Nothing clears the list between
// phases of a test, so tests look for a name anywhere in it or at the last entry, not at exact
// contents.
struct HitLog : Behaviour, ControllerHitListener {
    std::vector<std::string> hits;
    void OnControllerColliderHit(const ControllerColliderHit& hit) override { hits.push_back(hit.gameObject->name); }
};

class CharacterTest : public PhysicsFixture {
protected:
    // The ground box is 1 m thick and centred at y = -0.5, which puts its top at y = 0, the level
    // that feet() is measured from.
    CharacterTest() {
        StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
        player = engine.CreateGameObject("Player");
        player->transform().SetPosition({0, 1.0f, 0});  // capsule 2 m tall, feet at the ground
        cc = player->AddComponent<CharacterController>();
        log = player->AddComponent<HitLog>();
    }
    // Walks at `speed` m/s along +X for `frames` frames, as game code would each frame.
    void Walk(float speed, int frames) {
        // One move is paired with one step per frame. A speed of zero is useful too: Walk(0, n)
        // lets the player settle before a test starts measuring.
        for (int i = 0; i < frames; ++i) {
            cc->SimpleMove({speed, 0, 0});
            Step();
        }
    }
    // Holds only while the capsule stays 2 m tall and centred on the transform.
    float feet() const { return player->transform().position().y - 1.0f; }

    GameObject* player;
    CharacterController* cc;
    HitLog* log;
};

TEST_F(CharacterTest, StandsOnTheGroundAndStopsAtAWall) {
    Walk(0, 3);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_GE(feet(), 0.0f);
    EXPECT_LE(feet(), cc->skinWidth + 0.02f);
    StaticBox("Wall", {3, 1, 0}, {1, 4, 10});  // face at x = 2.5
    Walk(5, 60);
    const float x = player->transform().position().x;
    // The capsule's centre cannot come nearer the face than its radius; the lower bound below also
    // allows for the skin gap.
    EXPECT_LE(x, 2.5f - cc->radius + 1e-3f);
    EXPECT_GE(x, 2.5f - cc->radius - cc->skinWidth - 0.02f);
    EXPECT_TRUE(cc->collisionFlags() & CollidedSides);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_EQ(std::count(log->hits.begin(), log->hits.end(), "Wall") > 0, true);
}

TEST_F(CharacterTest, SlidesAlongAWallItMeetsAtAnAngle) {
    StaticBox("Wall", {3, 1, 0}, {1, 4, 40});
    Walk(0, 2);
    for (int i = 0; i < 50; ++i) {
        cc->SimpleMove({4, 0, 4});
        Step();
    }
    EXPECT_LT(player->transform().position().x, 2.5f - cc->radius + 1e-3f);
    EXPECT_GT(player->transform().position().z, 3.0f);  // kept going along the wall
}

TEST_F(CharacterTest, ClimbsStepsUpToTheStepOffsetOnly) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    for (Case c : {Case{0.2f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.stepHeight);
        player->transform().SetPosition({0, 1.0f, 0});
        // Centring the box at half its height rests it on the ground with its top at stepHeight;
        // it spans x = 2 to 6.
        GameObject* step = StaticBox("Step", {4, c.stepHeight / 2, 0}, {4, c.stepHeight, 10});
        Step();
        Walk(0, 2);
        Walk(4, 60);
        if (c.climbs) {
            EXPECT_GT(player->transform().position().x, 3.0f);
            EXPECT_NEAR(feet(), c.stepHeight + cc->skinWidth, 0.03f);
            EXPECT_TRUE(cc->isGrounded());
        } else {
            EXPECT_LT(player->transform().position().x, 2.0f - cc->radius + 1e-3f);
            EXPECT_NEAR(feet(), cc->skinWidth, 0.03f);
        }
        // Both cases share one scene, so this step must go before the next is built in the same
        // place.
        engine.DestroyImmediate(step);
    }
}

TEST_F(CharacterTest, WalksOffALedgeFallsAndLands) {
    GameObject* ground = engine.Find("Ground");
    engine.DestroyImmediate(ground);
    StaticBox("Roof", {0, 2.5f, 0}, {4, 1, 4});    // top at y = 3, edge at x = 2
    StaticBox("Street", {0, -0.5f, 0}, {40, 1, 40});
    player->transform().SetPosition({0, 4.0f, 0});
    Walk(0, 3);
    ASSERT_TRUE(cc->isGrounded());
    bool leftGround = false;
    // The player starts grounded, so the loop may end on isGrounded() only after leftGround has
    // latched. The cap of 200 ends a run that never lands.
    for (int i = 0; i < 200 && !(leftGround && cc->isGrounded()); ++i) {
        cc->SimpleMove({3, 0, 0});
        Step();
        leftGround = leftGround || !cc->isGrounded();
    }
    EXPECT_TRUE(leftGround);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(feet(), cc->skinWidth, 0.03f);
    EXPECT_GT(player->transform().position().x, 2.0f);
}

TEST_F(CharacterTest, BigDropSnapsToTheGroundWithoutPassingThrough) {
    Walk(0, 2);
    player->transform().SetPosition({0, 1.5f, 0});
    Step();
    // The feet start at 0.5, so an unchecked move would leave them at -4.5, well below the slab's
    // underside at -1.
    const int flags = cc->Move({0, -5, 0});
    EXPECT_TRUE(flags & CollidedBelow);
    EXPECT_NEAR(feet(), cc->skinWidth, 0.02f);
    EXPECT_EQ(log->hits.back(), "Ground");
}

TEST_F(CharacterTest, WalksUpGentleSlopesButNotSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case c : {Case{20, true}, Case{60, false}}) {
        SCOPED_TRACE(c.degrees);
        player->transform().SetPosition({0, 1.0f, 0});
        GameObject* ramp = StaticBox("Ramp", {6, 0, 0}, {6, 0.2f, 6});
        ramp->transform().SetEulerAngles({0, 0, c.degrees});  // rises towards +X
        Step();
        Walk(0, 2);
        // Walking one frame at a time stops the player at x = 7.5, before the 20 degree ramp's
        // high end near x = 8.8. The surface there is about 0.65 high, hence the 0.5 bound on the
        // feet.
        for (int i = 0; i < 200 && player->transform().position().x < 7.5f; ++i) Walk(3, 1);
        if (c.climbs) {
            EXPECT_GE(player->transform().position().x, 7.5f);
            EXPECT_GT(feet(), 0.5f);
        } else {
            EXPECT_LT(player->transform().position().x, 7.5f);
            EXPECT_LT(feet(), 0.4f);
        }
        engine.DestroyImmediate(ramp);
    }
}

}  // namespace
