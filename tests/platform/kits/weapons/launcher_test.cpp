#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"
#include "platform/kits/weapons/MissileLauncher.h"
#include "platform/kits/weapons/Projectile.h"
#include "platform/physics/SphereCollider.h"
#include "weapons_fixture.h"

namespace weapons_test {
namespace {

class LauncherTest : public WeaponsFixture {
protected:
    // A launcher at the origin facing +Z.
    MissileLauncher* Launcher(bool seeking) {
        GameObject* go = engine.CreateGameObject("Launcher");
        auto* l = go->AddComponent<MissileLauncher>();
        l->targetSeeking = seeking;
        return l;
    }
    Projectile* MissileOf(GameObject* shot) { return shot ? shot->GetComponent<Projectile>() : nullptr; }
};

// The target sits well off the launcher's line of fire: only a missile that
// turns can reach it.
TEST_F(LauncherTest, SeekingMissileTurnsOntoTargetAndHitsIt) {
    DamageProbe* target = Target("Tank", {10, 0, 20});
    target->gameObject()->tag = "Enemy";
    MissileLauncher* launcher = Launcher(true);

    GameObject* shot = launcher->Fire();
    Projectile* missile = MissileOf(shot);
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->target.get(), target->gameObject());
    Ref<GameObject> alive(shot);

    Frames(4);
    ASSERT_TRUE(alive);
    EXPECT_GT(shot->transform().forward().x, 0.2f) << "the missile should have turned towards the target";

    Seconds(2);
    ASSERT_EQ(target->hits.size(), 1u);
    ASSERT_TRUE(target->hits[0].record);
    EXPECT_EQ(target->hits[0].amount, 25);
    EXPECT_EQ(target->hits[0].record->source.get(), launcher->gameObject());
    EXPECT_FALSE(alive) << "the missile removes itself when it explodes";
}

TEST_F(LauncherTest, NonSeekingMissileFliesStraightPastTheTarget) {
    DamageProbe* target = Target("Tank", {10, 0, 20});
    target->gameObject()->tag = "Enemy";
    MissileLauncher* launcher = Launcher(true);
    ASSERT_TRUE(launcher->CallOperation("SetTargetSeeking", false));  // as the pause menu does
    launcher->target = target->gameObject();  // ignored while seeking is off

    GameObject* shot = launcher->Fire();
    Projectile* missile = MissileOf(shot);
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->target.get(), nullptr);
    Ref<GameObject> alive(shot);

    Seconds(1);
    ASSERT_TRUE(alive);
    const Vector3 p = shot->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
    EXPECT_NEAR(p.z, missile->speed * missile->age(), 1e-2);
    EXPECT_GT(p.z, 30);

    Seconds(missile->lifetime);
    EXPECT_FALSE(alive) << "the lifetime ends the flight";
    EXPECT_TRUE(target->hits.empty());
}

TEST_F(LauncherTest, TargetIsTheNearestTaggedObjectInRange) {
    MissileLauncher* launcher = Launcher(true);
    launcher->range = 50;
    struct Case {
        const char* name;
        Vector3 at;
        const char* tag;
    };
    const Case cases[] = {
        {"Far", {0, 0, 40}, "Enemy"},
        {"Near", {5, 0, 12}, "Enemy"},
        {"OutOfRange", {0, 0, 51}, "Enemy"},
        {"Untagged", {0, 0, 3}, "Untagged"},
    };
    for (const Case& c : cases) Target(c.name, c.at)->gameObject()->tag = c.tag;
    // The shooter's own parts carry the tag too and must never be chosen.
    GameObject* own = engine.CreateGameObject("OwnTurret");
    own->tag = "Enemy";
    own->transform().SetParent(&launcher->gameObject()->transform());

    ASSERT_NE(launcher->FindTarget(), nullptr);
    EXPECT_EQ(launcher->FindTarget()->name, "Near");

    engine.Find("Near")->SetActive(false);
    EXPECT_EQ(launcher->FindTarget()->name, "Far");

    // An explicit target wins over the tag while it is active.
    launcher->target = engine.Find("Untagged");
    EXPECT_EQ(launcher->FindTarget()->name, "Untagged");

    engine.Find("Far")->SetActive(false);
    launcher->target = nullptr;
    EXPECT_EQ(launcher->FindTarget(), nullptr);
}

TEST_F(LauncherTest, FiresAtItsRateWhileFiringAndNeverFasterAcrossStops) {
    MissileLauncher* launcher = Launcher(false);
    launcher->fireInterval = 0.5f;

    ASSERT_TRUE(launcher->CallOperation("StartFiring"));  // as a fire button's binding does
    EXPECT_EQ(launcher->shotsFired(), 1) << "the first shot leaves at once";
    Frames(4);  // 0.25 s
    launcher->StopFiring();
    launcher->StartFiring();
    EXPECT_EQ(launcher->shotsFired(), 1) << "restarting within the interval must not fire early";
    Frames(4);  // 0.5 s
    EXPECT_EQ(launcher->shotsFired(), 2);
    Frames(16);  // 1.5 s: shots at 1.0 and 1.5
    EXPECT_EQ(launcher->shotsFired(), 4);

    launcher->StopFiring();
    Frames(32);
    EXPECT_EQ(launcher->shotsFired(), 4);

    // Frames longer than the interval still fire every shot that fell due.
    launcher->fireInterval = 0.125f;
    launcher->StartFiring();
    EXPECT_EQ(launcher->shotsFired(), 5);
    engine.RunFrames(2, 0.25f);  // 0.5 s
    EXPECT_EQ(launcher->shotsFired(), 9);
}

// A fire button fires one shot per press, never faster than the rate, and
// only while the launcher's object is active.
TEST_F(LauncherTest, AFireButtonFiresOneShotPerPressAtTheRate) {
    MissileLauncher* launcher = Launcher(false);
    launcher->fireInterval = 2.0f;
    launcher->fireButton = "FireMissile";
    auto& input = engine.System<InputSystem>();
    auto press = [&] {
        input.InjectButton("FireMissile", true);
        Frames(1);
        input.InjectButton("FireMissile", false);
        Frames(1);
    };
    Frames(1);
    input.InjectButton("FireMissile", true);
    Frames(8);  // held: still one shot
    EXPECT_EQ(launcher->shotsFired(), 1);
    input.InjectButton("FireMissile", false);
    Frames(1);
    press();  // within the interval: nothing, and nothing queued
    Frames(24);
    EXPECT_EQ(launcher->shotsFired(), 1);
    press();
    EXPECT_EQ(launcher->shotsFired(), 2);

    launcher->gameObject()->SetActive(false);
    Frames(40);
    press();
    EXPECT_EQ(launcher->shotsFired(), 2);
    EXPECT_FALSE(launcher->firing) << "a press is one shot, not a stream";
}

// A steer-only missile homes like any other but leaves its contacts and its
// end to the shot's own components: it flies on through what it touches.
TEST_F(LauncherTest, ASteerOnlyMissileHomesAndNeverExplodesOnItsOwn) {
    DamageProbe* target = Target("Tank", {10, 0, 20});
    target->gameObject()->tag = "Enemy";
    MissileLauncher* launcher = Launcher(true);
    GameObject* shot = launcher->Fire();
    Projectile* missile = MissileOf(shot);
    ASSERT_NE(missile, nullptr);
    missile->steerOnly = true;
    missile->lifetime = 0.5f;
    const Ref<GameObject> held = shot;
    Seconds(2.0f);
    ASSERT_TRUE(held) << "neither the contact nor the lifetime ended it";
    EXPECT_FALSE(missile->hasExploded());
    EXPECT_TRUE(target->hits.empty());
    EXPECT_GT(held->transform().position().x, 3.0f) << "it turned towards the target";
}

TEST_F(LauncherTest, ShotsCopyTheTemplateAtTheMuzzle) {
    GameObject* rocket = engine.CreateDetached("Rocket");
    rocket->AddComponent<Rigidbody>()->isKinematic = true;
    rocket->AddComponent<SphereCollider>()->isTrigger = true;
    rocket->AddComponent<Projectile>()->damage = 70;

    MissileLauncher* launcher = Launcher(true);
    launcher->targetTag = "";
    GameObject* muzzle = engine.CreateGameObject("Muzzle");
    muzzle->transform().SetPositionAndRotation({1, 2, 3}, math::Euler(0, 90, 0));
    launcher->muzzle = &muzzle->transform();
    launcher->projectile = rocket;

    GameObject* shot = launcher->Fire();
    ASSERT_NE(shot, rocket);
    ASSERT_NE(shot->GetComponent<Projectile>(), nullptr);
    EXPECT_EQ(shot->GetComponent<Projectile>()->damage, 70);
    EXPECT_EQ(shot->GetComponent<Projectile>()->source.get(), launcher->gameObject());
    EXPECT_NEAR(glm::length(shot->transform().position() - Vector3{1, 2, 3}), 0, 1e-5);
    EXPECT_NEAR(shot->transform().forward().x, 1, 1e-5);
}

}  // namespace
}  // namespace weapons_test
