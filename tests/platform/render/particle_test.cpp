// Particle systems: emission by rate and bursts, cycles, life, size and
// colour over life, world and local space, collisions and their hook.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleSystem.h"

using namespace platform;

namespace {

// Counts the particle hits the system's object hears of.
struct HitLog : Behaviour {
    std::vector<std::string> hits;
    // Stores the name of the object that was struck, one entry per call, so a test can check both
    // what was hit and how many times.
    void OnParticleCollision(GameObject& other) override { hits.push_back(other.name); }
};

// Each test gets a fresh engine holding one particle system under a parent that can be moved or
// turned separately.
class ParticleTest : public ::testing::Test {
protected:
    ParticleTest() {
        holder = engine.CreateGameObject("Holder");
        GameObject* o = engine.CreateGameObject("Sparks");
        o->transform().SetParent(&holder->transform(), false);
        // Everything from one point straight ahead (+Z), lasting, unless a test says otherwise.
        fx = o->AddComponent<ParticleSystem>();
        // Leaves the system idle and empty, so the counts in a test start from zero whatever it
        // did on being added.
        fx->Stop();
        fx->Clear();
        fx->rateOverTime = 0;
        fx->shape = ParticleShape::Cone;
        fx->radius = 0;
        fx->angle = 0;
        // Both ends of a range are equal, which takes chance out of the value and lets tests
        // expect exact numbers.
        fx->startSpeed = {0, 0};
        fx->startLifetime = {10, 10};
    }
    Engine engine{EngineConfig{.echoLog = false}};
    GameObject* holder;
    ParticleSystem* fx;
};

}  // namespace

MECHA_COMPONENT(HitLog) {}

TEST_F(ParticleTest, EmitsAtItsRateAndInBurstsEachCycle) {
    fx->duration = 1;
    fx->rateOverTime = 10;
    fx->bursts = {{0, 5}, {0.5f, 3}};
    fx->Play();
    EXPECT_EQ(fx->particleCount(), 5) << "the burst at 0 goes out at once";
    fx->Simulate(0.25f);
    // The unspent half particle carries over: the next quarter second owes 0.5 + 2.5 = 3.
    EXPECT_EQ(fx->particleCount(), 7) << "2.5 owed by the rate: 2 now";
    fx->Simulate(0.25f);
    EXPECT_EQ(fx->particleCount(), 13) << "3 from the rate, 3 from the burst at 0.5";
    fx->Simulate(0.5f);
    EXPECT_EQ(fx->particleCount(), 23) << "5 more, and the next cycle's burst at 0";
    EXPECT_FLOAT_EQ(fx->time(), 0);

    fx->maxParticles = 25;
    // A whole cycle would add 10 by rate and 3 + 5 from bursts, making 41, but just two places are
    // left under the limit.
    fx->Simulate(1);
    EXPECT_EQ(fx->particleCount(), 25) << "never more than maxParticles";

    // Stopped: no more emission, the living stay; Clear removes them.
    fx->Stop();
    // Raised so that an unchanged count of 25 shows the effect of Stop and not of the limit.
    fx->maxParticles = 100;
    fx->Simulate(1);
    EXPECT_EQ(fx->particleCount(), 25);
    EXPECT_FALSE(fx->isPlaying());
    fx->Clear();
    EXPECT_EQ(fx->particleCount(), 0);
}

TEST_F(ParticleTest, OneShotStopsEmittingAfterItsDurationAndPlayingWithItsLastParticle) {
    fx->loop = false;
    fx->duration = 0.5f;
    fx->rateOverTime = 4;
    fx->startLifetime = {1, 1};
    fx->Play();
    // The first step covers the whole duration and emits 4 * 0.5 = 2; the second lies past it and
    // would bring the count to 4 if emission went on.
    fx->Simulate(0.5f);
    fx->Simulate(0.5f);
    EXPECT_EQ(fx->particleCount(), 2) << "emitted only in the first 0.5 s";
    EXPECT_TRUE(fx->isPlaying()) << "while its particles live";
    EXPECT_FALSE(fx->isEmitting());
    // Longer than the full lifetime of 1, so both particles die whatever age they had reached.
    fx->Simulate(1.1f);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(ParticleTest, LifetimeSizeAndColourOverLife) {
    fx->startLifetime = {2, 2};
    fx->startSize = {2, 2};
    fx->startColor = {Color{1, 0.5f, 1, 1}, Color{1, 0.5f, 1, 1}};
    fx->sizeOverLifetime.keys = {{0, 1}, {1, 0}};
    fx->colorOverLifetime.keys = {{0, Color{1, 1, 1, 1}}, {0.5f, Color{1, 1, 0, 1}}, {1, Color{1, 1, 0, 0}}};
    fx->Play();
    fx->Emit(1);
    ASSERT_EQ(fx->particleCount(), 1);
    fx->Simulate(0.5f);  // a quarter of its life
    const auto& p = fx->particles()[0];
    EXPECT_FLOAT_EQ(p.age, 0.5f);
    // At 0.25 of its life the size curve from 1 to 0 gives 0.75, times the start size of 2. Blue
    // is halfway between the keys at 0 and 0.5, hence 0.5.
    EXPECT_FLOAT_EQ(p.size, 1.5f);
    EXPECT_FLOAT_EQ(p.color.g, 0.5f) << "start colour times the gradient";
    EXPECT_FLOAT_EQ(p.color.b, 0.5f);
    EXPECT_FLOAT_EQ(p.color.a, 1);
    fx->Simulate(1);
    // Age 1.5 of 2 is 0.75 of its life, halfway between the last two colour keys, where alpha
    // falls from 1 to 0.
    EXPECT_FLOAT_EQ(fx->particles()[0].color.a, 0.5f);
    fx->Simulate(0.6f);
    EXPECT_EQ(fx->particleCount(), 0) << "dead at the end of its lifetime";
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindAMovingParentLocalOnesFollow) {
    holder->transform().SetEulerAngles({0, 90, 0});  // forward is +X
    fx->startSpeed = {2, 2};
    for (const auto space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local}) {
        const bool world = space == ParticleSimulationSpace::World;
        SCOPED_TRACE(world ? "world" : "local");
        holder->transform().SetPosition({0, 0, 0});
        // Drops the particle of the previous pass, so that index 0 below is the one emitted in
        // this pass.
        fx->Clear();
        fx->simulationSpace = space;
        fx->Play();
        fx->Emit(1);
        fx->Simulate(0.5f);
        // The parent moves halfway through the flight: a world particle must ignore this, while a
        // local one is carried 10 along Z.
        holder->transform().SetPosition({0, 0, 10});
        fx->Simulate(0.5f);
        const auto& p = fx->particles().at(0);
        // A local particle keeps its position in the system's own axes, here (0, 0, 2); the
        // parent's turn and move bring that to (2, 0, 10).
        const Vector3 seen = world ? p.position : fx->transform()->TransformPoint(p.position);
        const Vector3 expected = world ? Vector3{2, 0, 0} : Vector3{2, 0, 10};
        EXPECT_NEAR(glm::distance(seen, expected), 0, 1e-4) << seen.x << " " << seen.y << " " << seen.z;
        const Vector3 v = world ? Vector3{2, 0, 0} : Vector3{0, 0, 2};
        EXPECT_NEAR(glm::distance(p.velocity, v), 0, 1e-4) << "velocity in the system's space";
        fx->Stop();
    }
}

TEST_F(ParticleTest, ParticlesHitCollidersAndTellTheSystemOncePerHit) {
    GameObject* wall = engine.CreateGameObject("Wall");
    wall->transform().SetPosition({0, 0, 5});
    wall->layer = 3;
    wall->AddComponent<BoxCollider>()->size = Vector3{4, 4, 1};  // its face at z = 4.5
    // The log sits on the particle system's object, not on the wall, because it is the system's
    // side that is being told.
    auto* log = fx->gameObject()->AddComponent<HitLog>();
    struct Case {
        const char* name;
        bool kill;
        int mask;
        std::size_t hits;
        int alive;
    };
    // The last case masks out layer 3, the wall's, so its particles fly through unharmed and
    // unreported.
    for (const Case c : {Case{"dies", true, ~0, 3, 0}, Case{"bounces", false, ~0, 3, 3},
                         Case{"other layers", true, ~(1 << 3), 0, 3}}) {
        SCOPED_TRACE(c.name);
        fx->Clear();
        // One log serves all the cases, so hits from the case before must go first.
        log->hits.clear();
        fx->collision = true;
        fx->killOnCollision = c.kill;
        fx->collidesWith = c.mask;
        fx->bounce = 0.5f;
        fx->startSpeed = {10, 10};
        fx->Play();
        fx->Emit(3);
        // At speed 10 the face at 4.5 is reached after about 0.45 s, which leaves time for a
        // second, wrong report of the same hit to show up.
        for (int i = 0; i < 50; ++i) engine.Step(0.02f);  // 1 s: 10 m, through the wall's place
        // Three particles give three entries; a count of 0 makes an empty list, which demands that
        // nothing was logged.
        EXPECT_EQ(log->hits, std::vector<std::string>(c.hits, "Wall"));
        EXPECT_EQ(fx->particleCount(), c.alive);
        // Just the bouncing case has rebounding particles to look at: a speed of 10 times the
        // bounce of 0.5, reversed, is -5.
        if (!c.kill && c.mask == ~0)
            for (const auto& p : fx->particles()) {
                EXPECT_NEAR(p.velocity.z, -5, 1e-3) << "back off the wall at half speed";
                EXPECT_LT(p.position.z, 4.5f);
            }
        fx->Stop();
    }
}
