#pragma once
// A flat test track: a wide static ground whose top is at y = 0, and a car
// built as a scene would build it (box chassis, rigid body, CarController).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/kits/vehicle/CarController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace cartest {

using namespace platform;

class CarFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;
    Engine engine{EngineConfig{.echoLog = false}};
    GameObject* car = nullptr;
    CarController* controller = nullptr;
    Rigidbody* rb = nullptr;

    void SetUp() override {
        GameObject* ground = engine.CreateGameObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {400, 1, 400};

        car = engine.CreateGameObject("Car");
        car->transform().SetPosition({0, 1.0f, 0});
        car->AddComponent<BoxCollider>()->size = {1.8f, 0.8f, 4.2f};
        rb = car->AddComponent<Rigidbody>();
        rb->mass = 1200;
        controller = car->AddComponent<CarController>();
    }

    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s / kStep)); i < n; ++i) engine.Step(kStep);
    }
    // Drives with a fixed wish (the on-board input switched off).
    void Drive(float throttle, float steer, bool brake, float seconds) {
        controller->readInput = false;
        controller->SetDriveInput(throttle, steer, brake);
        Seconds(seconds);
    }
    Vector3 position() const { return car->transform().position(); }
    float heading() const {
        const Vector3 f = car->transform().forward();
        return std::atan2(f.x, f.z) * math::kRad2Deg;
    }
    float horizontalSpeed() const { return glm::length(Vector3(rb->velocity.x, 0, rb->velocity.z)); }
};

}  // namespace cartest
