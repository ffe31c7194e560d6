/*
 * Tests create objects through the fixture's builders, advance simulated time with Step, then
 * compare recorded event strings or ask the physics world directly. The builders return raw
 * pointers for further set-up, so a test can still change a body before the step that should see
 * it. Contact callbacks run inside a step and reach a test as text, in the order they were made.
 */
#pragma once
// A small world for physics tests: an engine, helpers that build bodies and
// scenery, and a component that writes down every contact callback.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace physics_test {

using namespace platform;

// Writes "TriggerEnter Other" and the like; for collisions the touched object's name.
struct Recorder : Behaviour {
    std::vector<std::string> events;
    // Not owned, so the vector must outlive the callbacks. Several recorders pointed at one vector
    // show the order of events across objects.
    std::vector<std::string>* shared = nullptr;  // also "Self:Event Other" here
    Collision lastCollision;
    Collision firstCollision;
    Collider* lastOther = nullptr;

    void Note(const std::string& e) {
        events.push_back(e);
        if (shared) shared->push_back(gameObject()->name + ":" + e);
    }
    void OnTriggerEnter(Collider& o) override { lastOther = &o, Note("TriggerEnter " + o.gameObject()->name); }
    void OnTriggerStay(Collider& o) override { lastOther = &o, Note("TriggerStay " + o.gameObject()->name); }
    void OnTriggerExit(Collider& o) override { lastOther = &o, Note("TriggerExit " + o.gameObject()->name); }
    void OnCollisionEnter(const Collision& c) override {
        // Looks at the whole event list, so a trigger event noted earlier also stops the capture.
        // It must run before Note, which makes the list non-empty.
        if (events.empty()) firstCollision = c;
        lastCollision = c;
        Note("CollisionEnter " + c.gameObject->name);
    }
    void OnCollisionStay(const Collision& c) override {
        lastCollision = c;
        Note("CollisionStay " + c.gameObject->name);
    }
    void OnCollisionExit(const Collision& c) override {
        lastCollision = c;
        Note("CollisionExit " + c.gameObject->name);
    }
    // Matches from the start of the string only: "TriggerEnter" counts such events for every
    // object, and "TriggerEnter Box" would count "Box2" as well. An empty prefix counts
    // everything.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : events) n += e.rfind(prefix, 0) == 0;
        return n;
    }
};

// Throws out of a callback, for tests of what a failing handler does to the step around it.
struct Thrower : Behaviour {
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("handler fault"); }
};

class PhysicsFixture : public ::testing::Test {
protected:
    // Only the echo is turned off; messages are still kept, and tests look them up with Contains.
    PhysicsFixture() { engine.log().SetEchoEnabled(false); }

    // In seconds: 50 steps make one simulated second.
    static constexpr float kStep = 0.02f;
    Engine engine;

    PhysicsWorld& world() { return engine.System<PhysicsWorld>(); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }

    // Without a Rigidbody the box counts as scenery, moved only through its transform.
    GameObject* StaticBox(const std::string& name, const Vector3& at, const Vector3& size, bool trigger = false) {
        GameObject* go = engine.CreateGameObject(name);
        go->transform().SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return go;
    }
    GameObject* KinematicSphere(const std::string& name, const Vector3& at, float radius) {
        GameObject* go = engine.CreateGameObject(name);
        go->transform().SetPosition(at);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        go->AddComponent<SphereCollider>()->radius = radius;
        return go;
    }
    GameObject* DynamicBox(const std::string& name, const Vector3& at, const Vector3& size, float mass = 1) {
        GameObject* go = engine.CreateGameObject(name);
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>()->size = size;
        go->AddComponent<Rigidbody>()->mass = mass;
        return go;
    }
};

// Compares axis by axis, so a failure names the axis, and does not end the test.
inline void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace physics_test
