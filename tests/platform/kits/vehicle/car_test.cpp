// Driving the raycast car: throttle, steering, brakes, speed limits, wheel
// models, and switching the car off, moving it and back on.
#include "CarFixture.h"

using namespace cartest;

namespace {

class CarTest : public CarFixture {};

TEST_F(CarTest, SettlesOnItsFourWheelsAtRest) {
    Seconds(1.5f);
    EXPECT_EQ(controller->wheelsOnGround(), 4);
    EXPECT_LT(horizontalSpeed(), 0.05f);
    // Suspension holds the chassis (bottom 0.4 below its origin) clear of the road.
    EXPECT_GT(position().y, 0.6f);
    EXPECT_LT(position().y, 1.0f);
}

TEST_F(CarTest, ThrottleOnTheVerticalAxisDrivesStraightAhead) {
    Seconds(1);
    engine.System<InputSystem>().InjectAxis("Vertical", 1, 100);
    Seconds(2);
    EXPECT_GT(controller->speed(), 5);
    EXPECT_GT(position().z, 4);
    EXPECT_NEAR(position().x, 0, 0.3f);
    EXPECT_NEAR(heading(), 0, 2);
}

TEST_F(CarTest, ReverseFromRestDrivesBackwards) {
    Seconds(1);
    Drive(-1, 0, false, 2);
    EXPECT_LT(controller->speed(), -2);
    EXPECT_LT(position().z, -2);
    EXPECT_GE(controller->speed(), -controller->maxReverseSpeed - 0.5f);
}

TEST_F(CarTest, SteeringTurnsTheCarToTheSideAsked) {
    struct Case {
        float steer;
        float side;  // +1 right (+X), -1 left
    };
    for (const Case c : {Case{1, 1}, Case{-1, -1}}) {
        SCOPED_TRACE(c.steer);
        engine.ClearScene();
        SetUp();
        Seconds(1);
        Drive(1, c.steer, false, 3);
        EXPECT_GT(position().x * c.side, 2);
        EXPECT_GT(heading() * c.side, 20);
        EXPECT_NEAR(controller->steerAngle(), c.steer * controller->maxSteerAngle, 1e-3f);
    }
}

TEST_F(CarTest, BrakeStopsAMovingCarAndHoldsIt) {
    Seconds(1);
    Drive(1, 0, false, 2.5f);
    const float v0 = controller->speed();
    ASSERT_GT(v0, 6);
    const float z0 = position().z;
    Drive(0, 0, true, 3);
    EXPECT_LT(horizontalSpeed(), 0.1f);
    // The brakes bite hard: stopped well within what 3 m/s² of deceleration would need.
    EXPECT_LT(position().z - z0, v0 * v0 / (2 * 3));
    const float stoppedAt = position().z;
    Drive(0, 0, true, 1);
    EXPECT_NEAR(position().z, stoppedAt, 0.02f);
}

TEST_F(CarTest, ReleasingTheThrottleRollsOutAndReversingWhileRollingBrakes) {
    Seconds(1);
    Drive(1, 0, false, 2);
    const float v0 = controller->speed();
    Drive(0, 0, false, 1);
    EXPECT_LT(controller->speed(), v0);
    EXPECT_GT(controller->speed(), 0);
    EXPECT_GT(controller->brakeForce(), 0);
    EXPECT_EQ(controller->engineForce(), 0);

    // Pulling back while still rolling forwards brakes rather than driving backwards.
    Drive(-1, 0, false, 0.1f);
    EXPECT_EQ(controller->engineForce(), 0);
    EXPECT_GT(controller->brakeForce(), 0);
}

TEST_F(CarTest, EngineStopsPushingAtMaxSpeed) {
    controller->maxSpeed = 6;
    Seconds(1);
    Drive(1, 0, false, 5);
    EXPECT_GT(controller->speed(), 5);
    EXPECT_LT(controller->speed(), 6.5f);
}

TEST_F(CarTest, WheelModelsFollowTheSimulatedWheels) {
    std::vector<Transform*> models;
    for (const char* name : {"FL", "FR", "RL", "RR"}) {
        GameObject* w = engine.CreateGameObject(name);
        w->transform().SetParent(&car->transform(), false);
        models.push_back(&w->transform());
        controller->wheelModels.push_back(&w->transform());
    }
    Seconds(1);
    const float x = controller->trackWidth / 2, z = controller->wheelBase / 2;
    const Vector3 expected[] = {{-x, 0, z}, {x, 0, z}, {-x, 0, -z}, {x, 0, -z}};
    for (int i = 0; i < 4; ++i) {
        const Vector3 local = car->transform().InverseTransformPoint(models[i]->position());
        EXPECT_NEAR(local.x, expected[i].x, 0.02f) << i;
        EXPECT_NEAR(local.z, expected[i].z, 0.02f) << i;
        // Hanging below the mount by the compressed spring.
        EXPECT_LT(local.y, -0.1f) << i;
        EXPECT_GT(local.y, -controller->suspensionRestLength - 0.01f) << i;
    }
    // Steering right turns the front models right; the rear ones stay straight.
    Drive(0, 1, false, 0.5f);
    auto yaw = [&](Transform* t) {
        const Vector3 f = car->transform().InverseTransformDirection(t->forward());
        return std::atan2(f.x, f.z) * math::kRad2Deg;
    };
    EXPECT_NEAR(yaw(models[0]), controller->maxSteerAngle, 1);
    EXPECT_NEAR(yaw(models[1]), controller->maxSteerAngle, 1);
    EXPECT_NEAR(yaw(models[2]), 0, 1);
    EXPECT_NEAR(yaw(models[3]), 0, 1);
}

TEST_F(CarTest, SwitchedOffMovedAndSwitchedOnStartsAtTheNewPoseAtRest) {
    Seconds(1);
    Drive(1, 0.3f, false, 2);
    ASSERT_GT(horizontalSpeed(), 5);

    car->SetActive(false);
    const Vector3 target{50, 1.0f, -30};
    const Quaternion facing = math::Euler(0, 90, 0);
    car->transform().SetPositionAndRotation(target, facing);
    Seconds(0.5f);  // the world goes on without it
    EXPECT_EQ(position(), target);

    car->SetActive(true);
    Seconds(0.04f);
    EXPECT_NEAR(position().x, target.x, 0.02f);
    EXPECT_NEAR(position().z, target.z, 0.02f);
    EXPECT_LT(horizontalSpeed(), 0.05f);

    // It stays put, facing the new way, on fresh wheels: no stored speed, no jump back.
    Seconds(1.5f);
    EXPECT_NEAR(position().x, target.x, 0.05f);
    EXPECT_NEAR(position().z, target.z, 0.05f);
    EXPECT_NEAR(heading(), 90, 1);
    EXPECT_LT(horizontalSpeed(), 0.05f);
    EXPECT_EQ(controller->wheelsOnGround(), 4);

    // And it drives from there along its new heading (+X).
    Drive(1, 0, false, 2);
    EXPECT_GT(position().x, target.x + 4);
    EXPECT_NEAR(position().z, target.z, 0.5f);
}

TEST_F(CarTest, ARigidBodySwitchedOffUnderTheCarIsNeverTouched) {
    Seconds(1);
    Drive(1, 0, false, 0.5f);
    // Off and on between steps: the Bullet body behind it is replaced.
    rb->SetEnabled(false);
    Seconds(0.2f);
    EXPECT_FALSE(controller->hasVehicle());
    rb->SetEnabled(true);
    Drive(1, 0, false, 1);
    EXPECT_TRUE(controller->hasVehicle());
    EXPECT_GT(controller->speed(), 1);
}

}  // namespace

namespace {

TEST_F(CarTest, ABadWheelSizeIsNamedAndTheCarStillDrives) {
    controller->wheelRadius = 0;
    controller->suspensionRestLength = -1;
    Seconds(1);
    EXPECT_TRUE(engine.log().Contains("/Car"));
    EXPECT_TRUE(engine.log().Contains("wheelRadius 0.000000 must be above 0"));
    EXPECT_TRUE(engine.log().Contains("suspensionRestLength -1.000000 must be above 0"));
    EXPECT_EQ(controller->wheelsOnGround(), 4);
    Drive(1, 0, false, 2);
    EXPECT_GT(controller->speed(), 4);
}

}  // namespace
