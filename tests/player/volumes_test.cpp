// Hit volumes and projectiles over time: launches and lifetimes, the melee
// gate, swing particles, the blast's push, the kick's scripted entries, and a
// volume hurting a robot through the physics world.
#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "enemies/CarDamageNew.h"
#include "enemies/EnemyFireGroundedRobot.h"
#include "enemies/EnemyRobotShooter.h"
#include "player/CombatDamage.h"
#include "player/DestroyBlastEnemies.h"
#include "player/DestroyParticle.h"
#include "player/KickEffect.h"
#include "player/LaserDestroyer.h"
#include "player/MissileMover.h"
#include "player/PlayerBulletMover.h"
#include "player/croushingdamage.h"

using namespace player_test;

namespace {

// The tests mix two ways of causing a hit: most call a volume's trigger or collision handler
// directly, so the number and order of contacts is exact, while the beam and blast tests let
// stepped frames find the bodies.
class VolumesTest : public PlayerRig {
protected:
    // Builds a robot that can be hurt but neither moves nor shoots. The kinematic body keeps
    // pushes from shifting it, so a test can rely on it staying at `at`, and the disabled shooter
    // is still handed over through eRS so the health component has one to refer to.
    game::EnemyFireGroundedRobot* EnemyRobot(const Vector3& at, float health) {
        GameObject* robot = Make("EnemyRobot");
        robot->tag = "Enemy";
        robot->transform().SetPosition(at);
        robot->AddComponent<BoxCollider>()->size = {1, 2, 1};
        robot->AddComponent<Rigidbody>()->isKinematic = true;
        auto* health_ = robot->AddComponent<game::EnemyFireGroundedRobot>();
        // Both fields start from the same value, so a fresh robot counts as unhurt whichever of
        // the two is read.
        health_->enemyHealth = health_->tempHealth = health;
        auto* shooter = robot->AddComponent<game::EnemyRobotShooter>();
        shooter->isTarget = true;  // it has noticed the player; it stands still
        shooter->SetEnabled(false);
        health_->eRS = shooter;
        return health_;
    }
};

TEST_F(VolumesTest, ProjectilesFlyOffWithOneImpulseAndEndAfterTheirLifetime) {
    GameObject* bulletObject = Make("Bullet");
    bulletObject->transform().SetRotation(math::Euler(0, 90, 0));  // facing +X
    auto* body = bulletObject->AddComponent<Rigidbody>();
    // A mass other than 1 shows that the launch is an impulse divided by mass: 80 / 2 gives 40
    // m/s, where a velocity set directly would ignore the mass.
    body->mass = 2;
    body->useGravity = false;
    auto* bullet = bulletObject->AddComponent<game::PlayerBulletMover>();
    bullet->Lifetime = 0.5f;

    GameObject* missileObject = Make("Missile");
    auto* missileBody = missileObject->AddComponent<Rigidbody>();
    missileBody->useGravity = false;
    auto* missile = missileObject->AddComponent<game::MissileMover>();
    missile->Lifetime = 1;
    missile->Speed = 20;
    Frame();
    EXPECT_NEAR(body->velocity.x, 80.0f / 2, 1e-3f);
    EXPECT_NEAR(missileBody->velocity.z, 20, 1e-3f);

    // The checks bracket each lifetime. About 0.45 s in, the 0.5 s bullet must still exist; 0.1 s
    // later it must be gone while the 1 s missile flies on; another 0.5 s takes the total past 1 s
    // and ends the missile too.
    Run(0.45f);
    EXPECT_NE(engine.FindByPath("/Bullet"), nullptr);
    EXPECT_NEAR(body->velocity.x, 40, 1e-3f);  // not steered, no gravity
    Run(0.1f);
    EXPECT_EQ(engine.FindByPath("/Bullet"), nullptr);
    EXPECT_NE(engine.FindByPath("/Missile"), nullptr);
    Run(0.5f);
    EXPECT_EQ(engine.FindByPath("/Missile"), nullptr);
}

TEST_F(VolumesTest, AMissileEndsAtItsFirstContactAndLeavesOneImpactEffect) {
    GameObject* missileObject = Make("Missile");
    // The test gives the missile no collider and passes the contacts in by hand, which makes it
    // possible to report two of them within one step.
    auto* missile = missileObject->AddComponent<game::MissileMover>();
    missile->Lifetime = 10;
    missile->collisionEffect = Template("Blast");
    GameObject* tank = Make("Wall");
    auto* wall = tank->AddComponent<BoxCollider>();
    Frame();

    Collision hit;
    hit.collider = wall;
    hit.gameObject = tank;
    missile->OnCollisionEnter(hit);
    // The missile object is still there when this second contact arrives, so the handlers
    // themselves must remember that the first one was already answered; otherwise two effects
    // would be made.
    missile->OnTriggerEnter(*wall);  // reported in the same step
    EXPECT_EQ(Clones("Blast"), 1);
    Frame();
    EXPECT_EQ(engine.FindByPath("/Missile"), nullptr);
    // The effect outlives the missile and has its own lifetime of about one second: present after
    // 0.95 s, gone 0.1 s later.
    Run(0.95f);
    EXPECT_EQ(Clones("Blast"), 1);
    Run(0.1f);
    EXPECT_EQ(Clones("Blast"), 0);
}

TEST_F(VolumesTest, TheMeleeGateLetsOneEnemyHitASecondButEveryLimbAndEveryCar) {
    auto* robot = EnemyRobot({50, 0, 0}, 10000);
    GameObject* limb = Make("Arm", robot->gameObject());
    limb->tag = "RobotEnemy";
    auto* limbCollider = limb->AddComponent<BoxCollider>();
    GameObject* car = Make("Traffic");
    car->tag = "TrafficCar";
    auto* carHealth = car->AddComponent<game::CarDamageNew>();
    // Health is far above the damage dealt here, so no hit kills and each check is plain
    // subtraction of 100 per accepted hit.
    carHealth->health = 10000;
    auto* carCollider = car->AddComponent<BoxCollider>();
    auto* melee = Make("Fist")->AddComponent<game::CombatDamage>();
    melee->damage = 100;
    auto* robotCollider = robot->GetComponent<BoxCollider>();
    Frame();

    // A limb passes its damage to the robot it hangs under, so two hits of 100 take the robot from
    // 10000 to 9800.
    melee->OnTriggerEnter(*limbCollider);  // limbs do not close the gate
    melee->OnTriggerEnter(*limbCollider);
    EXPECT_FLOAT_EQ(robot->enemyHealth, 9800);
    // The body hit is accepted (9800 to 9700) and sets `hit`, which then turns away both the
    // second body contact and the limb contact.
    melee->OnTriggerEnter(*robotCollider);
    melee->OnTriggerEnter(*robotCollider);  // gated
    melee->OnTriggerEnter(*limbCollider);   // gated too
    EXPECT_FLOAT_EQ(robot->enemyHealth, 9700);
    EXPECT_TRUE(melee->hit);
    // Cars are struck even while the gate is closed: two contacts cost 200, from 10000 to 9800.
    melee->OnTriggerEnter(*carCollider);
    melee->OnTriggerEnter(*carCollider);
    EXPECT_FLOAT_EQ(carHealth->health, 9800);

    // The gate reopens by time, not by the volume leaving its target. At 0.95 s a hit is still
    // refused; 0.1 s later `hit` is false and the next one lands, giving 9600.
    Run(0.95f);
    melee->OnTriggerEnter(*robotCollider);
    EXPECT_FLOAT_EQ(robot->enemyHealth, 9700);
    Run(0.1f);
    EXPECT_FALSE(melee->hit);
    melee->OnTriggerEnter(*robotCollider);
    EXPECT_FLOAT_EQ(robot->enemyHealth, 9600);
}

TEST_F(VolumesTest, SwitchingAKickVolumeOnThrowsItsSwingParticleEachTime) {
    // The kick starts switched off so that its particle and point are in place before it is first
    // enabled. Enabling it earlier would run the hook with both fields unset.
    GameObject* kickObject = Make("Kick", nullptr, false);
    auto* kick = kickObject->AddComponent<game::KickEffect>();
    kick->kickparticle = Template("Swing");
    GameObject* point = Make("SwingPoint");
    point->transform().SetPosition({1, 2, 3});
    kick->kickparticlePoint = point;
    // On, off, on makes two enablings, and so two clones; switching off throws nothing.
    kickObject->SetActive(true);
    kickObject->SetActive(false);
    kickObject->SetActive(true);
    EXPECT_EQ(Clones("Swing"), 2);
    EXPECT_EQ(Clone("Swing")->transform().position(), Vector3(1, 2, 3));

    // Without a particle nothing is thrown.
    kick->kickparticle = nullptr;
    kickObject->SetActive(false);
    kickObject->SetActive(true);
    EXPECT_EQ(Clones("Swing"), 2);
}

TEST_F(VolumesTest, TheKicksScriptedEntriesDoNothingWithoutATarget) {
    auto* kick = Make("Kick")->AddComponent<game::KickEffect>();
    // Neither target is set yet. The call must still succeed, and the exception count at the end
    // of the test covers these two calls as well.
    EXPECT_TRUE(kick->CallOperation("Damage"));
    EXPECT_TRUE(kick->CallOperation("EnemyDamage"));

    GameObject* vehicle = Make("Vehicle");
    auto* car = vehicle->AddComponent<game::CarDamageNew>();
    car->health = 1000;
    auto* robot = EnemyRobot({0, 0, 0}, 1000);
    kick->col = car;
    kick->enemycol = robot;
    // The two entries deal different fixed amounts: 200 to the car (1000 to 800) and 50 to the
    // robot (1000 to 950).
    kick->Damage();
    kick->EnemyDamage();
    EXPECT_FLOAT_EQ(car->health, 800);
    EXPECT_FLOAT_EQ(robot->enemyHealth, 950);

    // The kick's col and enemycol are not cleared here, so the calls below meet targets that were
    // set and have since been destroyed, a different case from never having been set.
    platform::Destroy(vehicle);
    platform::Destroy(robot->gameObject());
    Frame();
    EXPECT_TRUE(kick->CallOperation("Damage"));
    EXPECT_TRUE(kick->CallOperation("EnemyDamage"));
    EXPECT_EQ(engine.log().Count("exception"), 0u);
}

TEST_F(VolumesTest, AKinematicTriggerVolumeHurtsARobotThroughThePhysicsWorld) {
    auto* robot = EnemyRobot({3, 0, 0}, 1000);
    GameObject* beam = Make("LaserBeam", nullptr, false);
    beam->AddComponent<BoxCollider>()->isTrigger = true;
    beam->AddComponent<Rigidbody>()->isKinematic = true;
    beam->AddComponent<game::LaserDestroyer>();
    beam->transform().SetPosition({0, 0, 0});
    // The beam is still switched off and away from the robot, so these frames set the baseline:
    // nothing else in the world costs the robot health.
    Frame(3);
    EXPECT_FLOAT_EQ(robot->enemyHealth, 1000);

    // The beam is moved before it is switched on, so its first active step already overlaps the
    // robot. The 0.1 s that follows spans several physics steps, and damage repeated on each would
    // take more than the single 200.
    beam->transform().SetPosition({3, 0, 0});
    beam->SetActive(true);
    Run(0.1f);
    EXPECT_FLOAT_EQ(robot->enemyHealth, 800);  // one entry, one hit
}

TEST_F(VolumesTest, TheBlastPushesBodiesInRangeWithoutHarmAndGoesAfterThreeSeconds) {
    GameObject* crate = Make("Crate");
    crate->transform().SetPosition({2, 0, 0});
    crate->AddComponent<BoxCollider>();
    auto* body = crate->AddComponent<Rigidbody>();
    body->mass = 2;
    GameObject* farCrate = Make("FarCrate");
    farCrate->transform().SetPosition({20, 0, 0});
    farCrate->AddComponent<BoxCollider>();
    auto* farBody = farCrate->AddComponent<Rigidbody>();
    Frame(3);

    GameObject* blastObject = Make("Blast");
    blastObject->AddComponent<game::DestroyBlastEnemies>();
    // The blast stands at the origin and the near crate at x = 2, so an outward push must show as
    // positive x. The bound below is 10 × 0.02 / 2 = 0.1 m/s, whereas an impulse of the same size
    // would give 10 / 2 = 5 m/s.
    Frame(3);
    EXPECT_GT(body->velocity.x, 0);
    EXPECT_GT(body->velocity.y, 0);  // lifted by the upward modifier
    // A force, not an impulse: power × step ÷ mass at most.
    EXPECT_LT(glm::length(body->velocity), 10 * 0.02f / 2 + 1e-4f);
    EXPECT_FLOAT_EQ(glm::length(farBody->velocity), 0);
    Run(2.9f);
    EXPECT_NE(engine.FindByPath("/Blast"), nullptr);
    Run(0.2f);
    EXPECT_EQ(engine.FindByPath("/Blast"), nullptr);
}

TEST_F(VolumesTest, TimedAndScriptedRemovals) {
    GameObject* shot = Make("Shot");
    shot->AddComponent<game::DestroyParticle>()->time = 0.5f;
    GameObject* crush = Make("Crush");
    auto* crushing = crush->AddComponent<game::croushingdamage>();
    GameObject* other = Make("Shot2");
    auto* touched = other->AddComponent<game::DestroyParticle>();
    GameObject* wall = Make("Wall");
    auto* wallCollider = wall->AddComponent<BoxCollider>();
    Frame();

    crushing->Destroy();
    // Both removals are asked for before one shared frame, after which the two objects must be
    // gone while the timed Shot remains.
    touched->OnTriggerEnter(*wallCollider);  // no player: no damage, still gone
    Frame();
    EXPECT_EQ(engine.FindByPath("/Crush"), nullptr);
    EXPECT_EQ(engine.FindByPath("/Shot2"), nullptr);
    EXPECT_FLOAT_EQ(gm->playerHealth, 100);
    Run(0.45f);
    EXPECT_NE(engine.FindByPath("/Shot"), nullptr);
    Run(0.1f);
    EXPECT_EQ(engine.FindByPath("/Shot"), nullptr);
}

}  // namespace
