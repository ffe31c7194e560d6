#pragma once
// A small gameplay world for the level's objective pieces: the singletons they
// talk to (GameManager, UIManager, the statistics script) live on objects
// outside the scene with only the fields these pieces reach, so their own
// start-up never runs; the pieces under test live in the scene with real
// physics. Saved progress is a fresh in-memory store.
#include <gtest/gtest.h>

#include <string>

#include "level/GameManager.h"
#include "level/UIManager.h"
#include "menus/playerPreferenceManagerScript.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/GameplayWorld.h"
#include "support/GlobalState.h"
#include "support/QuietEngine.h"

namespace objtest {

using namespace platform;
using game::GameManager;
using game::UIManager;

constexpr float kStep = 0.02f;
constexpr float kFullHealth = testsupport::GameplayWorld::kFullHealth;

class ObjectivesRig : public ::testing::Test {
protected:
    ObjectivesRig() {
        engine.System<PhysicsWorld>();
        gm = &world.Manager();
        ui = &world.Ui(game::modes::openWorld);
        ui->TaskCompleted = Offstage("TaskCompleted");
        ui->TaskCompleted->SetActive(false);
        world.Statistics();

        player = Body("RobotPlayer", "Player", {0, 0, -20});
        gm->activePlayer = player;
    }
    ~ObjectivesRig() override { engine.ClearScene(); }

    GameObject* Offstage(const std::string& name) { return world.Offstage(name); }

    // A kinematic ball with a tag, moved by setting its position.
    GameObject* Body(const std::string& name, const std::string& tag, const Vector3& at) {
        GameObject* go = engine.CreateGameObject(name);
        go->tag = tag;
        go->transform().SetPosition(at);
        go->AddComponent<Rigidbody>()->isKinematic = true;
        go->AddComponent<SphereCollider>()->radius = 0.5f;
        return go;
    }
    // A trigger box of 4 m at `at`, in the scene.
    GameObject* Volume(const std::string& name, const Vector3& at, GameObject* parent = nullptr) {
        GameObject* go = engine.CreateGameObject(name);
        if (parent) go->transform().SetParent(&parent->transform(), false);
        go->transform().SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = Vector3{4};
        box->isTrigger = true;
        return go;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kStep);
    }
    void Run(float seconds) { engine.RunSeconds(seconds, kStep); }
    // Puts `body` at `at` and lets the physics notice it.
    void MoveTo(GameObject* body, const Vector3& at) {
        body->transform().SetPosition(at);
        Step(2);
    }

    testsupport::ScopedGlobalState state;
    testsupport::QuietEngine engine;
    testsupport::GameplayWorld world{engine};
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    GameObject* player = nullptr;
};

}  // namespace objtest
