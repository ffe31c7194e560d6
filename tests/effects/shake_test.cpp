// The camera shake: random steps inside the power's circle in X and Y while
// the timer lasts, adding up; a new shake replaces the old one.
#include <gtest/gtest.h>

#include "effects/ShakeObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/kits/character/FollowCamera.h"

using namespace platform;

namespace {

TEST(ShakeObjectTest, StepsStayInThePowersCircleAddUpAndStopWhenTheTimerRunsOut) {
    Engine engine(EngineConfig{.echoLog = false});
    GameObject* camera = engine.CreateGameObject("MainCamera");
    camera->transform().SetPosition({0, 5, -10});
    auto* shake = camera->AddComponent<game::ShakeObject>();
    engine.Step(0.01f);
    EXPECT_EQ(camera->transform().position(), Vector3(0, 5, -10));  // the first step is of size 0

    shake->ShakeCamera(1, 5);
    shake->ShakeCamera(0.5f, 0.3f);  // the second one wins
    EXPECT_FLOAT_EQ(shake->shakeAmount, 0.5f);
    EXPECT_FLOAT_EQ(shake->shakeTimer, 0.3f);

    Vector3 last = camera->transform().position();
    int moved = 0;
    int steps = 0;
    for (; shake->shakeTimer >= 0 && steps < 100; ++steps) {
        engine.Step(0.01f);
        const Vector3 now = camera->transform().position();
        EXPECT_FLOAT_EQ(now.z, -10);
        EXPECT_LE(glm::distance(now, last), 0.5f + 1e-5f);
        moved += now != last;
        last = now;
    }
    // 0.3 s at 0.01 s a frame: 30 steps, or 31 when the timer lands on 0.
    EXPECT_GE(steps, 30);
    EXPECT_LE(steps, 31);
    EXPECT_GE(moved, steps - 2);
    // Over: the camera stays where the steps left it.
    engine.RunFrames(5, 0.01f);
    EXPECT_EQ(camera->transform().position(), last);
    EXPECT_LT(shake->shakeTimer, 0);
}

}  // namespace

namespace {

TEST(ShakeObjectTest, APausedGameDoesNotDriftAndAFollowingRigDoesNotUndoTheShake) {
    Engine engine(EngineConfig{.echoLog = false});
    GameObject* target = engine.CreateGameObject("Robot");
    GameObject* camera = engine.CreateGameObject("MainCamera");
    auto* follow = camera->AddComponent<FollowCamera>();
    follow->target = &target->transform();
    auto* shake = camera->AddComponent<game::ShakeObject>();
    engine.RunFrames(30, 0.02f);
    const Vector3 rest = camera->transform().position();

    shake->ShakeCamera(0.5f, 10);
    Time::SetTimeScale(0);
    engine.RunFrames(20, 0.02f);
    EXPECT_EQ(camera->transform().position(), rest) << "no steps while paused";
    EXPECT_FLOAT_EQ(shake->shakeTimer, 10);

    Time::SetTimeScale(1);
    int shaken = 0;
    for (int i = 0; i < 20; ++i) {
        engine.Step(0.02f);
        shaken += glm::distance(camera->transform().position(), rest) > 1e-4f;
    }
    EXPECT_GE(shaken, 18) << "the shake shows on top of where the rig put the camera";
}

}  // namespace
