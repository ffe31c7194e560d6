// One physics step of a busy city block: 300 bodies tumbling among 200
// static boxes, with 60 trigger volumes. Bodies are thrown back up every
// 100 steps (outside the timing) so that the world never falls asleep.
// BM_PhysicsStepOpenField: the wide world of ../shared/peer (PeerPhysics):
// a 400 m floor, 200 tall blocks, 60 trigger spheres and 300 balls thrown
// across it at up to 15 m/s, stepped at 50 Hz.
#include <memory>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

// Times PhysicsWorld::OnFixedStep on two scenes, calling it directly instead of stepping the whole
// engine. Block is a crowded scene that is built once and kept moving: its constructor collects
// the bodies, and Throw gives them new places and speeds whenever the benchmark asks. OpenField
// keeps no list of its balls, so its benchmark replaces the whole scene to start again. Both take
// their random values from their own engine's generator and run some untimed steps before
// measuring.
struct Block {
    Engine engine;
    std::vector<Rigidbody*> bodies;

    Block() {
        engine.log().SetEchoEnabled(false);
        GameObject* ground = engine.CreateGameObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {120, 1, 120};
        // With the ground these make the 200 static boxes. The 4 m cubes stand 8 m apart in rows
        // of 14, leaving 4 m gaps, and their centre height of 2 puts them on the ground's top face
        // at y = 0.
        for (int i = 0; i < 199; ++i) {
            GameObject* b = engine.CreateGameObject("Building");
            b->transform().SetPosition({(i % 14) * 8.0f - 52, 2, (i / 14) * 8.0f - 52});
            b->AddComponent<BoxCollider>()->size = {4, 4, 4};
        }
        for (int i = 0; i < 60; ++i) {
            GameObject* t = engine.CreateGameObject("Zone");
            t->transform().SetPosition({(i % 10) * 10.0f - 45, 1, (i / 10) * 16.0f - 45});
            auto* box = t->AddComponent<BoxCollider>();
            box->size = {3, 2, 3};
            box->isTrigger = true;
        }
        for (int i = 0; i < 300; ++i) {
            GameObject* go = engine.CreateGameObject("Body");
            // Odd indices get a box and even ones a sphere, 150 of each.
            if (i % 2) go->AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
            else go->AddComponent<SphereCollider>()->radius = 0.4f;
            bodies.push_back(go->AddComponent<Rigidbody>());
        }
        Throw();
    }
    // Resets position and linear velocity only; a body keeps its rotation and spin from before.
    // Heights start between 1 and 6 while the buildings reach 4, so a body can start overlapping
    // one. The generator runs on between calls, so each throw differs from the last.
    void Throw() {
        Random& rnd = engine.random();
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            Rigidbody* rb = bodies[i];
            rb->transform()->SetPosition({rnd.Range(-50.0f, 50.0f), rnd.Range(1.0f, 6.0f), rnd.Range(-50.0f, 50.0f)});
            rb->velocity = {rnd.Range(-3.0f, 3.0f), rnd.Range(-1.0f, 2.0f), rnd.Range(-3.0f, 3.0f)};
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Block block;
    PhysicsWorld& world = block.engine.System<PhysicsWorld>();
    const float step = block.engine.time().fixedDeltaTime;
    world.OnFixedStep(step);  // settle shapes and the broadphase
    int n = 0;
    for (auto _ : state) {
        world.OnFixedStep(step);
        if (++n % 100 == 0) {
            state.PauseTiming();
            block.Throw();
            state.ResumeTiming();
        }
    }
    // A count from the last step alone, not an average over the run.
    state.counters["pairs"] = static_cast<double>(world.ContactPairs().size());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// Everything random comes from one generator, zones first and balls after, so adding or reordering
// a draw shifts every later position and speed.
struct OpenField {
    Engine engine;

    OpenField() {
        engine.log().SetEchoEnabled(false);
        Random& rnd = engine.random();
        GameObject* floor = engine.CreateGameObject("Floor");
        floor->transform().SetPosition({0, -1, 0});
        floor->AddComponent<BoxCollider>()->size = {400, 2, 400};
        // Twenty columns 20 m apart by ten rows 40 m apart: x runs from -190 to 190 and z from
        // -180 to 180.
        for (int i = 0; i < 200; ++i) {
            GameObject* b = engine.CreateGameObject("Block");
            b->transform().SetPosition({(i % 20) * 20.0f - 190, 10, (i / 20) * 40.0f - 180});
            b->AddComponent<BoxCollider>()->size = {10, 20, 10};
        }
        for (int i = 0; i < 60; ++i) {
            GameObject* t = engine.CreateGameObject("Zone");
            t->transform().SetPosition({rnd.Range(-190.0f, 190.0f), 2, rnd.Range(-190.0f, 190.0f)});
            auto* sphere = t->AddComponent<SphereCollider>();
            sphere->radius = 6;
            sphere->isTrigger = true;
        }
        for (int i = 0; i < 300; ++i) {
            GameObject* go = engine.CreateGameObject("Ball");
            go->transform().SetPosition({rnd.Range(-190.0f, 190.0f), rnd.Range(1.0f, 20.0f), rnd.Range(-190.0f, 190.0f)});
            go->AddComponent<SphereCollider>()->radius = 0.5f;
            go->AddComponent<Rigidbody>()->velocity = {rnd.Range(-15.0f, 15.0f), 0, rnd.Range(-15.0f, 15.0f)};
        }
    }
};

void BM_PhysicsStepOpenField(benchmark::State& state) {
    const float step = 0.02f;
    std::unique_ptr<OpenField> field;
    PhysicsWorld* world = nullptr;
    // Destroys the old field before building the next, so two engines never exist at once here.
    // The world belongs to the field's engine, so the pointer has to be fetched again each time;
    // the loop sees the new one because the lambda captures by reference. The 50 steps cover one
    // simulated second.
    auto fresh = [&] {
        field.reset();
        field = std::make_unique<OpenField>();
        world = &field->engine.System<PhysicsWorld>();
        for (int i = 0; i < 50; ++i) world->OnFixedStep(step);  // the balls land
    };
    fresh();
    int n = 0;
    for (auto _ : state) {
        world->OnFixedStep(step);
        if (++n % 500 == 0) {  // a fresh field now and then, as the peer's run measures 500 steps
            state.PauseTiming();
            fresh();
            state.ResumeTiming();
        }
    }
    // If the run ends on a multiple of 500 steps, this counts the pairs of a newly built field
    // after its 50 untimed steps.
    state.counters["pairs"] = static_cast<double>(world->ContactPairs().size());
}
BENCHMARK(BM_PhysicsStepOpenField)->Unit(benchmark::kMicrosecond);

}  // namespace
