/*
 * Checks that a weapon accepts or refuses shots by cooldown and ammunition, and that hitscan and
 * projectile shots damage what lies ahead but spare the shooter. The tests share one tank, whose
 * gun sits inside the hull's own collider. They ask for shots through Fire, run frames where time
 * must pass, then compare the hits the probes recorded.
 */
#include <gtest/gtest.h>

#include "platform/kits/weapons/Projectile.h"
#include "platform/kits/weapons/WeaponController.h"
#include "platform/physics/SphereCollider.h"
#include "weapons_fixture.h"

namespace weapons_test {
namespace {

class WeaponControllerTest : public WeaponsFixture {
protected:
    // A tank at the origin facing +Z, its gun inside its own hull.
    WeaponControllerTest() {
        tank = engine.CreateGameObject("Tank");
        // Spans z from -2 to 2, so a shot starting at the gun has to leave its own hull first.
        tank->AddComponent<BoxCollider>()->size = {3, 2, 4};
        hull = tank->AddComponent<DamageProbe>();
        GameObject* gun = engine.CreateGameObject("Gun");
        gun->transform().SetParent(&tank->transform(), false);
        weapon = gun->AddComponent<WeaponController>();
        // The hits' records must name the tank as their source, not the gun that fired.
        weapon->shooter = tank;
    }

    GameObject* tank;
    DamageProbe* hull;
    WeaponController* weapon;
};

// The caller asks every frame, as a held fire button does.
TEST_F(WeaponControllerTest, FiresOneShotPerRequestAndNoneDuringTheCooldown) {
    weapon->fireInterval = 0.25f;
    int accepted = 0;
    for (int frame = 0; frame < 16; ++frame) {  // 1 s
        // A true result adds 1: at 0.0625 s a frame the interval is four frames, so frames 0, 4, 8
        // and 12 each give one shot.
        accepted += weapon->Fire();
        accepted += weapon->Fire();  // a second request in the same frame
        Frames(1);
    }
    EXPECT_EQ(accepted, 4);
    EXPECT_EQ(weapon->shotsFired(), 4);
}

TEST_F(WeaponControllerTest, AmmunitionRunsOut) {
    // With no cooldown, a request can be refused here only for want of ammunition.
    weapon->fireInterval = 0;
    weapon->ammo = 2;
    ASSERT_TRUE(weapon->CallOperation("Fire"));  // as a fire button's binding does
    EXPECT_TRUE(weapon->Fire());
    EXPECT_FALSE(weapon->Fire());
    EXPECT_EQ(weapon->ammo, 0);
    EXPECT_EQ(weapon->shotsFired(), 2);
}

TEST_F(WeaponControllerTest, HitscanDamagesTheFirstForeignColliderAndSparesItsOwnHull) {
    DamageProbe* nearWall = Target("Wall", {0, 0, 20});
    DamageProbe* behind = Target("Behind", {0, 0, 30});
    Target("OutOfReach", {0, 0, 20})->gameObject()->transform().SetPosition({0, 0, 200});
    weapon->damage = 12;
    weapon->hitEffect = engine.CreateDetached("Sparks");
    Frames(1);  // the world takes the new colliders' sizes and poses at its step

    ASSERT_TRUE(weapon->Fire());
    EXPECT_TRUE(hull->hits.empty());
    ASSERT_EQ(nearWall->hits.size(), 1u);
    EXPECT_EQ(nearWall->hits[0].amount, 12);
    ASSERT_TRUE(nearWall->hits[0].record);
    EXPECT_EQ(nearWall->hits[0].record->source.get(), tank);
    EXPECT_TRUE(behind->hits.empty());
    EXPECT_EQ(weapon->lastHitObject(), nearWall->gameObject());
    // The wall is 2 deep and centred at z 20, so its near face is at 19.
    EXPECT_NEAR(weapon->lastHitPoint().z, 19, 1e-3);
    GameObject* sparks = engine.Find("Sparks(Clone)");
    ASSERT_NE(sparks, nullptr);
    EXPECT_NEAR(sparks->transform().forward().z, -1, 1e-4) << "the effect faces out of the struck surface";

    // Out of range, nothing is struck.
    nearWall->gameObject()->SetActive(false);
    behind->gameObject()->SetActive(false);
    // Lets the cooldown run out, since the next shot must be accepted and still strike nothing.
    Seconds(1);
    ASSERT_TRUE(weapon->Fire());
    EXPECT_EQ(weapon->lastHitObject(), nullptr);
}

TEST_F(WeaponControllerTest, ProjectileShotLeavesTheMuzzleAndHitsForTheShooter) {
    GameObject* shell = engine.CreateDetached("Shell");
    shell->AddComponent<Rigidbody>()->isKinematic = true;
    shell->AddComponent<SphereCollider>()->isTrigger = true;
    shell->AddComponent<Projectile>()->damage = 33;
    weapon->projectile = shell;
    GameObject* muzzle = engine.CreateGameObject("Muzzle");
    muzzle->transform().SetParent(&weapon->gameObject()->transform(), false);
    muzzle->transform().SetLocalPosition({0, 0, 1});  // still inside the hull
    weapon->muzzle = &muzzle->transform();
    DamageProbe* wall = Target("Wall", {0, 0, 15});

    ASSERT_TRUE(weapon->Fire());
    // The shell has 13 m to cover, from the muzzle at z 1 to the wall's near face at 14.
    Seconds(1);
    EXPECT_TRUE(hull->hits.empty()) << "the shell must not go off inside its own tank";
    ASSERT_EQ(wall->hits.size(), 1u);
    EXPECT_EQ(wall->hits[0].amount, 33);
    EXPECT_EQ(wall->hits[0].record->source.get(), tank);
}

}  // namespace
}  // namespace weapons_test
