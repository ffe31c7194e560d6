// Walking, turning, walls, jumping, switching off and locking the character.
#include <gtest/gtest.h>

#include <memory>

#include "CharacterFixture.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"

using namespace platform;
using namespace character_test;

namespace {

class MotorTest : public CharacterFixture {};

TEST_F(MotorTest, WalksAlongTheViewRelativeDirectionAtItsSpeedAndTurnsToFaceIt) {
    struct Case {
        const char* what;
        float viewYaw, h, v, multiplier;
        Vector3 expectedDirection;
    };
    const Case cases[] = {
        {"forward, view ahead", 0, 0, 1, 1, {0, 0, 1}},
        {"forward, view turned right", 90, 0, 1, 1, {1, 0, 0}},
        {"right, view ahead", 0, 1, 0, 1, {1, 0, 0}},
        {"back, view turned left", -90, 0, -1, 1, {1, 0, 0}},
        {"diagonal at double speed", 0, 1, 1, 2, glm::normalize(Vector3{1, 0, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->transform().SetPositionAndRotation({0, 1.0f, 0}, Quaternion{1, 0, 0, 0});
        view->transform().SetEulerAngles({20, c.viewYaw, 0});  // looking down a little, as a follow camera does
        motor->moveSpeedMultiplier = c.multiplier;
        Stick(c.h, c.v);
        Run(0.5f);  // start off and finish turning
        const Vector3 from = position();
        Run(1.0f);
        const Vector3 moved = Flat(position() - from);
        EXPECT_NEAR(glm::length(moved), motor->moveSpeed * c.multiplier, 0.05f * motor->moveSpeed * c.multiplier);
        EXPECT_GT(glm::dot(glm::normalize(moved), c.expectedDirection), 0.999f);
        EXPECT_GT(glm::dot(player->transform().forward(), c.expectedDirection), 0.999f);
        EXPECT_TRUE(motor->isGrounded());
        Stick(0, 0);
        Run(0.1f);
    }
}

TEST_F(MotorTest, TurnsAtTheTurnSpeedRatherThanAtOnce) {
    motor->turnSpeed = 90;
    Stick(1, 0);  // a quarter turn to the right
    Run(0.5f);
    EXPECT_NEAR(player->transform().eulerAngles().y, 45.0f, 3.0f);
    Run(1.0f);
    EXPECT_NEAR(player->transform().eulerAngles().y, 90.0f, 0.5f);
}

TEST_F(MotorTest, AWallStopsTheWalkAndTheCharacterStaysOnTheGround) {
    StaticBox("Wall", {0, 1.5f, 3.5f}, {10, 3, 1});  // face at z = 3
    Stick(0, 1);
    Run(2.0f);
    EXPECT_LE(position().z, 3.0f - controller->radius + 1e-3f);
    EXPECT_GT(position().z, 3.0f - controller->radius - 0.15f);
    EXPECT_NEAR(position().y, 1.0f, 0.15f);
    EXPECT_TRUE(motor->isGrounded());
}

TEST_F(MotorTest, JumpsToTheHeightItsSpeedGivesAndLands) {
    const float startY = position().y;
    ASSERT_TRUE(motor->isGrounded());
    PressJump();
    Frames(1);
    EXPECT_FALSE(motor->isGrounded());
    float peak = startY;
    int frames = 0;
    while (!motor->isGrounded() && frames < 200) {
        Frames(1);
        peak = std::max(peak, position().y);
        ++frames;
    }
    EXPECT_TRUE(motor->isGrounded());
    const float expectedPeak = motor->jumpSpeed * motor->jumpSpeed / (2 * 9.81f);
    EXPECT_NEAR(peak - startY, expectedPeak, 0.15f);
    EXPECT_NEAR(frames * kFrame, 2 * motor->jumpSpeed / 9.81f, 0.1f);  // up and down again
    EXPECT_NEAR(position().y, startY, 0.1f);

    // No jump while airborne: a press in the air is not a second jump.
    PressJump();
    Frames(5);
    PressJump();
    Run(1.5f);
    EXPECT_NEAR(position().y, startY, 0.1f);
}

TEST_F(MotorTest, SwitchedOffTheMotorStandsWhileTheInputStillReads) {
    motor->SetEnabled(false);
    const Vector3 at = position();
    Stick(0, 1);
    Run(1.0f);
    PressJump();
    Run(0.5f);
    EXPECT_GT(input->move().z, 0.99f);  // the reader still reads
    EXPECT_EQ(position(), at);          // but nothing moves the character

    motor->SetEnabled(true);
    Run(0.5f);
    EXPECT_GT(position().z - at.z, 1.0f);  // walks again when switched back on
    EXPECT_NEAR(position().y, at.y, controller->skinWidth + 0.02f);  // the jump pressed meanwhile has expired

    // With the reader off, the wish is gone and the character stands too.
    input->SetEnabled(false);
    EXPECT_EQ(input->move(), Vector3{0});
    Run(0.1f);
    const Vector3 stopped = position();
    Run(0.5f);
    EXPECT_NEAR(glm::length(position() - stopped), 0.0f, 0.01f);
}

TEST_F(MotorTest, AMovementLockHoldsTheCharacterUntilItRunsOut) {
    Stick(0, 1);
    motor->LockMovement(0.5f);
    const Vector3 at = position();
    PressJump();  // dropped: not saved for after the lock
    Run(0.4f);
    EXPECT_NEAR(glm::length(Flat(position() - at)), 0.0f, 1e-3f);
    EXPECT_NEAR(position().y, at.y, 0.05f);
    Run(0.6f);
    EXPECT_GT(position().z - at.z, 1.0f);
    EXPECT_NEAR(position().y, at.y, controller->skinWidth + 0.02f);  // walking keeps the skin off the floor

    motor->StopMoving();
    const Vector3 held = position();
    Run(0.5f);
    EXPECT_NEAR(glm::length(Flat(position() - held)), 0.0f, 1e-3f);
    motor->ResumeMoving();
    Run(0.5f);
    EXPECT_GT(position().z - held.z, 1.0f);
}

TEST_F(MotorTest, DrivesTheAnimatorParametersItsControllerHas) {
    // "Turn" is left out on purpose: a controller without it must not be written to.
    const auto controllerData = nlohmann::json::parse(R"({
        "parameters": [ {"name": "Forward", "type": "float"}, {"name": "OnGround", "type": "bool"},
                        {"name": "Jump", "type": "float"} ],
        "layers": [ {"name": "Base", "states": [ {"name": "Move", "loop": true} ]} ]
    })");
    std::unique_ptr<AnimatorController> owned = AnimatorController::FromJson(controllerData, "Walker", "test");
    auto* anim = player->AddComponent<Animator>();
    anim->controller = owned.get();
    motor->animator = anim;

    Stick(0, 1);
    Run(0.3f);
    EXPECT_NEAR(anim->GetFloat("Forward"), 1.0f, 1e-4f);
    EXPECT_TRUE(anim->GetBool("OnGround"));
    PressJump();
    Frames(2);
    EXPECT_FALSE(anim->GetBool("OnGround"));
    EXPECT_GT(anim->GetFloat("Jump"), 0.0f);  // rising
    Stick(0, 0);
    Run(1.5f);
    EXPECT_NEAR(anim->GetFloat("Forward"), 0.0f, 1e-4f);
    EXPECT_TRUE(anim->GetBool("OnGround"));
    EXPECT_FALSE(engine.log().Contains("Turn"));  // no complaint about a parameter it lacks
}

TEST_F(MotorTest, WithoutACharacterControllerTheMotorSaysSoOnceAndStands) {
    GameObject* loose = engine.CreateGameObject("Loose");
    loose->AddComponent<ThirdPersonInput>();
    loose->AddComponent<ThirdPersonMotor>();
    Stick(0, 1);
    Run(0.5f);
    EXPECT_EQ(loose->transform().position(), Vector3{0});
    EXPECT_EQ(engine.log().Count("ThirdPersonMotor on /Loose: no enabled CharacterController"), 1u);
}

}  // namespace
