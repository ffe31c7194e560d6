// The step's islands solved in batches on worker threads: the same to the bit
// as Bullet's own solve, for any number of threads, and the same game for
// any number of the engine's workers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "physics_fixture.h"
#include "platform/core/Workers.h"
#include "platform/physics/IslandSolver.h"

using namespace platform;
using namespace physics_test;

namespace {

// A Bullet world solving with IslandSolver, or with Bullet's own solve when
// given no workers.
struct TestWorld : btDiscreteDynamicsWorld {
    TestWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
              Workers* workers)
        : btDiscreteDynamicsWorld(d, b, s, c) {
        if (workers) islands = std::make_unique<IslandSolver>(*workers);
    }
    std::unique_ptr<IslandSolver> islands;
    int mostBatches = 0, mostJoined = 0;  // batches in a step; batches solved after another of their group
    void solveConstraints(btContactSolverInfo& info) override {
        if (!islands) return btDiscreteDynamicsWorld::solveConstraints(info);
        islands->Solve(*this, *m_islandManager, m_constraints, info, nullptr);
        mostBatches = std::max(mostBatches, islands->batchCount());
        mostJoined = std::max(mostJoined, islands->batchCount() - islands->groupCount());
    }
};

// Balls thrown over a ground (many islands of one body), columns of boxes
// (islands of several), a kinematic plank sliding under a row of balls that
// falls into many batches, and a chain of boxes hung from a kinematic hook by
// joints. Returns every body's pose after each step, as raw floats.
struct Scene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<Workers> workers;
    std::unique_ptr<TestWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    btRigidBody* plank = nullptr;
    btRigidBody* hook = nullptr;

    explicit Scene(int threads) {  // negative: Bullet's own solve
        if (threads >= 0) workers = std::make_unique<Workers>(threads);
        world = std::make_unique<TestWorld>(&dispatcher, &broadphase, &solver, &config, workers.get());
        world->setGravity(btVector3(0, -9.81f, 0));
        btCollisionShape* ground = Shape(new btBoxShape(btVector3(60, 0.5f, 60)));
        btCollisionShape* ball = Shape(new btSphereShape(0.4f));
        btCollisionShape* box = Shape(new btBoxShape(btVector3(0.4f, 0.4f, 0.4f)));
        Body(ground, 0, {0, -0.5f, 0});
        for (int i = 0; i < 70; ++i) {
            btRigidBody* b = Body(ball, 1, {-30.0f + 0.9f * (i % 10) * 6, 0.4f + (i % 3) * 0.2f, -30.0f + 8.5f * (i / 10)});
            b->setLinearVelocity(btVector3((i % 7) - 3.0f, 0, (i % 5) - 2.0f));
        }
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 4; ++k) Body(box, 1, {20.0f + 3 * c, 0.41f + 0.81f * k, 20});
        plank = Body(Shape(new btBoxShape(btVector3(20, 0.2f, 1))), 0, {0, 1.0f, 40}, true);
        for (int i = 0; i < 40; ++i) Body(ball, 1, {-19.0f + i, 1.65f, 40});
        hook = Body(box, 0, {-20, 8, -40}, true);
        btRigidBody* up = hook;
        for (int k = 0; k < 3; ++k) {
            btRigidBody* link = Body(box, 1, {-20, 6.8f - 1.2f * k, -40});
            joints.emplace_back(new btPoint2PointConstraint(*up, *link, btVector3(0, -0.6f, 0), btVector3(0, 0.6f, 0)));
            world->addConstraint(joints.back().get(), true);
            link->setLinearVelocity(btVector3(1.5f, 0, 0));
            up = link;
        }
    }
    ~Scene() {
        for (auto& j : joints) world->removeConstraint(j.get());
        for (auto& b : bodies) world->removeRigidBody(b.get());
    }
    btCollisionShape* Shape(btCollisionShape* s) {
        shapes.emplace_back(s);
        return s;
    }
    btRigidBody* Body(btCollisionShape* shape, float mass, const btVector3& at, bool kinematic = false) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.emplace_back(new btRigidBody(info));
        btRigidBody* b = bodies.back().get();
        if (kinematic) {
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b->setActivationState(DISABLE_DEACTIVATION);
        }
        b->setCcdMotionThreshold(0.2f);
        b->setCcdSweptSphereRadius(0.3f);
        world->addRigidBody(b);
        return b;
    }
    std::vector<float> Run(int steps) {
        std::vector<float> poses;
        for (int s = 0; s < steps; ++s) {
            for (btRigidBody* k : {plank, hook}) {  // kinematic bodies move by their transforms
                btTransform t = k->getWorldTransform();
                t.setOrigin(t.getOrigin() + btVector3(0.03f, 0, 0.01f * (s % 20 < 10 ? 1 : -1)));
                k->setWorldTransform(t);
            }
            world->stepSimulation(1.0f / 50, 0, 1.0f / 50);
            for (auto& b : bodies) {
                const btTransform& t = b->getWorldTransform();
                const float* basis = &t.getBasis()[0][0];
                poses.insert(poses.end(), basis, basis + 12);  // three rows of four
                poses.insert(poses.end(), &t.getOrigin()[0], &t.getOrigin()[0] + 3);
                poses.insert(poses.end(), &b->getLinearVelocity()[0], &b->getLinearVelocity()[0] + 3);
                poses.insert(poses.end(), &b->getAngularVelocity()[0], &b->getAngularVelocity()[0] + 3);
            }
        }
        return poses;
    }
};

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(IslandSolverTest, SolvesLikeBulletsOwnSolveToTheBitForAnyNumberOfThreads) {
    constexpr int kSteps = 150;
    const std::vector<float> bullet = Scene(-1).Run(kSteps);
    for (int threads : {0, 1, 3}) {
        SCOPED_TRACE(threads);
        Scene scene(threads);
        const std::vector<float> ours = scene.Run(kSteps);
        EXPECT_TRUE(SameBits(ours, bullet));
        // The scene is what it should be: many batches, some joined through
        // the kinematic plank.
        EXPECT_GE(scene.world->mostBatches, 6);
        EXPECT_GE(scene.world->mostJoined, 2);
    }
}

// The game's step with the engine's workers: bodies thrown about a ground, a
// kinematic pusher sweeping through them, for 0, 1 and 3 worker threads.
std::vector<float> GameRun(int threads) {
    Engine engine(EngineConfig{.echoLog = false, .workerThreads = threads});
    GameObject* ground = engine.CreateGameObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {80, 1, 80};
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 80; ++i) {
        GameObject* go = engine.CreateGameObject("Body");
        go->transform().SetPosition({-20.0f + 4.5f * (i % 10), 0.5f + 1.5f * (i % 3), -20.0f + 5 * (i / 10)});
        if (i % 2) go->AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
        else go->AddComponent<SphereCollider>()->radius = 0.4f;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->velocity = {static_cast<float>(i % 5) - 2, 0, static_cast<float>(i % 3) - 1};
        bodies.push_back(go);
    }
    GameObject* pusher = engine.CreateGameObject("Pusher");
    pusher->transform().SetPosition({-25, 0.5f, 0});
    pusher->AddComponent<Rigidbody>()->isKinematic = true;
    pusher->AddComponent<BoxCollider>()->size = {1, 1, 50};
    std::vector<float> poses;
    for (int s = 0; s < 200; ++s) {
        pusher->GetComponent<Rigidbody>()->MovePosition(pusher->transform().position() + Vector3(0.25f, 0, 0));
        engine.Step(0.02f);
        for (GameObject* go : bodies) {
            const Vector3 p = go->transform().position();
            const Quaternion q = go->transform().rotation();
            poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
    }
    return poses;
}

TEST(IslandSolverTest, TheGameComesOutTheSameForAnyNumberOfWorkers) {
    const std::vector<float> alone = GameRun(0);
    for (int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        EXPECT_TRUE(SameBits(GameRun(threads), alone));
    }
}

}  // namespace
