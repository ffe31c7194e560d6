// The look-at rig: turning to a moving target at once or eased, keeping its
// up direction, and standing still while disabled.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/kits/minimap/LookAtTarget.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60;

void ExpectNear(Vector3 got, Vector3 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance) << "x";
    EXPECT_NEAR(got.y, want.y, tolerance) << "y";
    EXPECT_NEAR(got.z, want.z, tolerance) << "z";
}

class LookAtTargetTest : public ::testing::Test {
protected:
    Engine engine{EngineConfig{.echoLog = false}};
    GameObject* rig = engine.CreateGameObject("Rig");
    GameObject* target = engine.CreateGameObject("Target");
    LookAtTarget* look = rig->AddComponent<LookAtTarget>();

    void SetUp() override {
        rig->transform().SetPosition({0, 1, 0});
        look->SetTarget(target);
    }
};

TEST_F(LookAtTargetTest, FacesAMovingTargetAndStandsStillWhenDisabled) {
    target->transform().SetPosition({10, 1, 0});
    engine.Step(kDt);
    ExpectNear(rig->transform().forward(), {1, 0, 0});
    ExpectNear(rig->transform().up(), {0, 1, 0});

    // Moved during Update: the rig follows in the same frame's late update.
    target->transform().SetPosition({0, 1, -10});
    engine.Step(kDt);
    ExpectNear(rig->transform().forward(), {0, 0, -1});

    // Switched off (as an enemy car does when the player leaves its range).
    look->SetEnabled(false);
    const Quaternion held = rig->transform().rotation();
    target->transform().SetPosition({0, 11, 0});
    engine.RunFrames(5, kDt);
    EXPECT_EQ(rig->transform().rotation(), held);

    // Back on: it turns to face the target even straight overhead, where its
    // up direction cannot be kept.
    look->SetEnabled(true);
    engine.Step(kDt);
    ExpectNear(rig->transform().forward(), {0, 1, 0});

    // Its own up: the rig's top stays as near +X as facing the target allows.
    look->up = {1, 0, 0};
    target->transform().SetPosition({0, 1, 10});
    engine.Step(kDt);
    ExpectNear(rig->transform().forward(), {0, 0, 1});
    ExpectNear(rig->transform().up(), {1, 0, 0});

    // Without a target it keeps its pose and does not throw.
    look->SetTarget(nullptr);
    engine.Step(kDt);
    ExpectNear(rig->transform().forward(), {0, 0, 1});
    EXPECT_FALSE(engine.log().Contains("exception"));
}

TEST_F(LookAtTargetTest, SmoothedTurnEasesWithoutOvershoot) {
    look->turnSpeed = 3;
    target->transform().SetPosition({10, 1, 0});  // 90 degrees to the right of +Z
    engine.Step(kDt);
    const float expected = 90 * std::exp(-3 * kDt);
    EXPECT_NEAR(math::Angle(rig->transform().forward(), {1, 0, 0}), expected, 0.05f);

    float previous = expected;
    for (int i = 0; i < 120; ++i) {
        engine.Step(kDt);
        const float left = math::Angle(rig->transform().forward(), {1, 0, 0});
        ASSERT_LE(left, previous + 1e-3f) << "frame " << i;
        // Never past the target: the forward stays on the near side of +X.
        ASSERT_GE(rig->transform().forward().z, -1e-4f) << "frame " << i;
        previous = left;
    }
    EXPECT_LT(previous, 0.5f);
}

}  // namespace
