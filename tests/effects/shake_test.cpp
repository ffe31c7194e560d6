// The camera shake: random steps inside the power's circle in X and Y while
// the timer lasts, adding up; a new shake replaces the old one.
#include <gtest/gtest.h>

#include "effects/ShakeObject.h"
#include "platform/core/Engine.h"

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
