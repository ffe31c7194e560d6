/*
 * Builds a small physics scene in the constructor, so a derived test starts with a character
 * already at rest on the ground. Stick and PressJump feed virtual input into the engine's
 * InputSystem; the reader and motor act on it only once Run or Frames advances the engine. The
 * engine owns the objects and components, and the raw pointers here just refer to them. A
 * component added by a derived constructor misses the settling frames and first updates when the
 * test runs one.
 */
#pragma once
// A flat test yard: ground, a walking character (controller, input reader,
// motor) and a view to steer relative to.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/kits/character/ThirdPersonInput.h"
#include "platform/kits/character/ThirdPersonMotor.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"

namespace character_test {

using namespace platform;

class CharacterFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    CharacterFixture() {
        engine.log().SetEchoEnabled(false);
        // One unit thick and centred at -0.5, so the walking surface lies at y = 0.
        StaticBox("Ground", {0, -0.5f, 0}, {200, 1, 200});
        view = engine.CreateGameObject("View");
        player = engine.CreateGameObject("Player");
        player->transform().SetPosition({0, 1.0f, 0});  // capsule 2 m tall standing on the ground
        controller = player->AddComponent<CharacterController>();
        input = player->AddComponent<ThirdPersonInput>();
        input->cameraTransform = &view->transform();
        motor = player->AddComponent<ThirdPersonMotor>();
        Run(0.2f);  // settle on the ground
    }

    GameObject* StaticBox(const std::string& name, const Vector3& at, const Vector3& size) {
        GameObject* go = engine.CreateGameObject(name);
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    void Run(float seconds) { engine.RunSeconds(seconds, kFrame); }
    void Frames(int n) { engine.RunFrames(n, kFrame); }
    InputSystem& inputs() { return engine.System<InputSystem>(); }
    // The values persist across frames, so a walk ends only after Stick(0, 0).
    void Stick(float h, float v) {
        inputs().SetVirtualAxis("Horizontal", h);
        inputs().SetVirtualAxis("Vertical", v);
    }
    // Presses the jump button for one frame.
    void PressJump() {
        inputs().SetVirtualButton("Jump", true);
        Frames(1);
        // Released without running a frame, so the motor first sees the release on the caller's
        // next frame.
        inputs().SetVirtualButton("Jump", false);
    }
    Vector3 Flat(Vector3 v) const { return {v.x, 0, v.z}; }
    Vector3 position() const { return player->transform().position(); }

    Engine engine;
    GameObject* view;
    GameObject* player;
    CharacterController* controller;
    ThirdPersonInput* input;
    ThirdPersonMotor* motor;
};

}  // namespace character_test
