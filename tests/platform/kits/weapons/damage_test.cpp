/*
 * Checks how damage travels from a hit to a wreck. A projectile's direct hit or explosion delivers
 * a DamageRecord, which reaches components as the damage message and can be read as the current
 * record only while that delivery runs. Probes on the targets note the amount and record they saw,
 * which shows who was hit, how often and by which kind of damage. The later tests put a
 * DamageManager on a car and follow its health down to zero, where it switches parts off, shows or
 * spawns a wreck and calls back once.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/kits/weapons/DamageManager.h"
#include "platform/kits/weapons/DamageRecord.h"
#include "platform/kits/weapons/Projectile.h"
#include "platform/physics/SphereCollider.h"
#include "weapons_fixture.h"

namespace weapons_test {
namespace {

class DamageTest : public WeaponsFixture {
protected:
    // A missile at `at` facing +Z, fired by `source`.
    Projectile* Missile(const Vector3& at, GameObject* source) {
        GameObject* go = engine.CreateGameObject("Missile");
        go->transform().SetPosition(at);
        go->AddComponent<Rigidbody>()->isKinematic = true;
        go->AddComponent<SphereCollider>()->radius = 0.3f;
        // A trigger reports what it overlaps without pushing it, so the missile does not shove its
        // target.
        go->GetComponent<SphereCollider>()->isTrigger = true;
        auto* p = go->AddComponent<Projectile>();
        p->source = source;
        return p;
    }
};

// A car: a body with two side-by-side panels the missile touches at once.
TEST_F(DamageTest, MissileDeliversItsRecordToTheHitObjectAndEachParentOnce) {
    GameObject* car = engine.CreateGameObject("Car");
    car->transform().SetPosition({0, 0, 10});
    car->AddComponent<Rigidbody>()->isKinematic = true;
    // The car has no collider of its own, so whatever this probe records has come up from a panel.
    auto* carProbe = car->AddComponent<DamageProbe>();
    DamageProbe* panels[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* panel = engine.CreateGameObject(i ? "Right" : "Left");
        panel->transform().SetParent(&car->transform(), false);
        // The panels are 1 wide and centred at x = -0.5 and 0.5, so they meet at x = 0, right on
        // the missile's path. Its 0.3 radius overlaps both.
        panel->transform().SetLocalPosition({i ? 0.5f : -0.5f, 0, 0});
        panel->AddComponent<BoxCollider>()->size = {1, 1, 1};
        panels[i] = panel->AddComponent<DamageProbe>();
    }
    GameObject* shooter = engine.CreateGameObject("Shooter");
    Projectile* missile = Missile({0, 0, 0}, shooter);
    // Direct and area damage differ, so the amount tells which of the two arrived.
    missile->damage = 40;
    missile->areaDamage = 5;
    missile->explosionRadius = 3;  // reaches the other panel: still one delivery to the car

    Seconds(1);
    ASSERT_EQ(carProbe->hits.size(), 1u);
    ASSERT_TRUE(carProbe->hits[0].record);
    // The car gets the direct 40, and the splash on the other panel does not add a second hit of
    // 5.
    EXPECT_EQ(carProbe->hits[0].amount, 40);
    EXPECT_EQ(carProbe->hits[0].record->amount, 40);
    EXPECT_EQ(carProbe->hits[0].record->source.get(), shooter);
    EXPECT_FALSE(carProbe->hits[0].record->splash);
    EXPECT_EQ(panels[0]->hits.size() + panels[1]->hits.size(), 2u) << "one direct hit, one splash";
    EXPECT_EQ(DamageRecord::Current(), nullptr);
}

TEST_F(DamageTest, ExplosionSparesTheShooterAndReachesOnlyWhatIsInRange) {
    GameObject* shooter = engine.CreateGameObject("Shooter");
    // Well inside the explosion radius of 4 but clear of the missile's own collider, so only the
    // source rule can spare the shooter.
    shooter->transform().SetPosition({0, 0, -1});
    shooter->AddComponent<BoxCollider>()->size = {1, 1, 1};
    auto* shooterProbe = shooter->AddComponent<DamageProbe>();
    DamageProbe* near = Target("Near", {2, 0, 0}, Vector3{1});
    DamageProbe* far = Target("Far", {9, 0, 0}, Vector3{1});

    // Detached, so the template is not in the scene itself; the lookups below search for its
    // spawned copy, named with "(Clone)".
    GameObject* boom = engine.CreateDetached("Boom");
    Projectile* missile = Missile({0, 0, 0}, shooter);
    // With no speed it touches nothing, and the explosion comes from its lifetime running out at
    // 0.5 s.
    missile->speed = 0;
    missile->lifetime = 0.5f;
    missile->areaDamage = 15;
    missile->explosionRadius = 4;
    missile->explosionTemplate = boom;
    missile->explosionLifetime = 1;

    // Ends 0.25 s after the burst, while the effect, which lasts 1 s, is still there. The later
    // 1.5 s runs to 2.25 s, past its end at about 1.5 s.
    Seconds(0.75f);
    ASSERT_EQ(near->hits.size(), 1u);
    EXPECT_EQ(near->hits[0].amount, 15);
    EXPECT_TRUE(near->hits[0].record->splash);
    EXPECT_TRUE(far->hits.empty());
    EXPECT_TRUE(shooterProbe->hits.empty());
    EXPECT_NE(engine.Find("Boom(Clone)"), nullptr) << "the explosion effect is spawned";
    Seconds(1.5f);
    EXPECT_EQ(engine.Find("Boom(Clone)"), nullptr) << "and removed after its lifetime";
}

TEST_F(DamageTest, PlainMessageCarriesNoRecordAndNestedDeliveriesRestoreTheirOwn) {
    DamageProbe* probe = Target("Box", {0, 0, 0});
    // Sent directly rather than through DamageRecord::Deliver, so the amount arrives with no
    // record behind it.
    probe->gameObject()->SendMessage(kApplyDamage, 7);
    ASSERT_EQ(probe->hits.size(), 1u);
    EXPECT_EQ(probe->hits[0].amount, 7);
    EXPECT_FALSE(probe->hits[0].record);

    GameObject* first = engine.CreateGameObject("First");
    // While handling the outer record of 30, the relay delivers a record of 1 to the box.
    auto* chain = first->AddComponent<DamageRelay>();
    chain->next = probe->gameObject();
    DamageRecord outer;
    outer.amount = 30;
    EXPECT_EQ(DamageRecord::Deliver(*first, outer), 1);
    // After the inner delivery the relay must see 30 again: each delivery puts back the record
    // that was current before it, not null.
    EXPECT_EQ(chain->seenAfter, 30);
    ASSERT_EQ(probe->hits.size(), 2u);
    EXPECT_EQ(probe->hits[1].record->amount, 1);
    EXPECT_EQ(DamageRecord::Current(), nullptr);
}

class DamageManagerTest : public WeaponsFixture {
protected:
    // The base fixture is built first, so its engine can be used here, and all the pointers are
    // set before a test body runs.
    DamageManagerTest() {
        car = engine.CreateGameObject("TrafficCar");
        car->tag = "TrafficCar";
        // Away from the origin, so an explosion or wreck left at the default position would fail
        // the position checks.
        car->transform().SetPosition({4, 0, 7});
        body = engine.CreateGameObject("Body");
        body->transform().SetParent(&car->transform(), false);
        wreck = engine.CreateGameObject("Wreck");
        wreck->transform().SetParent(&car->transform(), false);
        wreck->SetActive(false);
        driver = car->AddComponent<DamageProbe>();  // stands in for the driving part
        manager = car->AddComponent<DamageManager>();
        manager->maxHealth = 100;
        // Components to switch off are listed by type name, here the probe's.
        manager->disableOnWreck = {"DamageProbe"};
        manager->hideOnWreck = {body};
        manager->wreck = wreck;
        manager->explosionTemplate = engine.CreateDetached("Explosion");
        manager->onWrecked = [this](DamageManager&) { ++wrecks; };
    }

    GameObject* car;
    GameObject* body;
    GameObject* wreck;
    DamageProbe* driver;
    DamageManager* manager;
    int wrecks = 0;
};

TEST_F(DamageManagerTest, IntegerDamageWrecksTheCarAtZeroExactlyOnce) {
    struct Step {
        int damage;
        int health;
        int wrecks;
    };
    // From 100: 30 leaves 70, 0 changes nothing, 69 leaves 1, and 1 reaches zero and wrecks the
    // car. Later hits change neither the health nor the count.
    const Step steps[] = {{30, 70, 0}, {0, 70, 0}, {69, 1, 0}, {1, 0, 1}, {50, 0, 1}, {1000, 0, 1}};
    for (const Step& s : steps) {
        manager->ApplyDamage(s.damage);
        EXPECT_EQ(manager->health, s.health) << "after " << s.damage;
        EXPECT_EQ(wrecks, s.wrecks) << "after " << s.damage;
    }
    EXPECT_TRUE(manager->isWrecked());
    EXPECT_FALSE(driver->enabled());
    EXPECT_FALSE(body->activeSelf());
    EXPECT_TRUE(wreck->activeInHierarchy());
    // With a child object as the wreck, the car stays in the scene and keeps its manager.
    EXPECT_EQ(engine.FindObjectsOfType<DamageManager>().size(), 1u);
    ASSERT_NE(engine.Find("Explosion(Clone)"), nullptr);
    EXPECT_NEAR(glm::length(engine.Find("Explosion(Clone)")->transform().position() - Vector3{4, 0, 7}), 0, 1e-5);
}

TEST_F(DamageManagerTest, OverkillClampsAtZeroAndBadAmountsAreRefused) {
    manager->ApplyDamage(-20);
    // A negative amount must not heal or raise health above the maximum.
    EXPECT_EQ(manager->health, 100);
    EXPECT_TRUE(engine.log().Contains("negative damage -20 ignored"));
    // 100 minus the largest int still fits in an int, and the negative result is clamped to 0.
    manager->ApplyDamage(std::numeric_limits<int>::max());
    EXPECT_EQ(manager->health, 0);
    EXPECT_EQ(wrecks, 1);
}

TEST_F(DamageManagerTest, WeaponHitRecordsTheAttackerAndAWreckTemplateReplacesTheCar) {
    // Clears the child wreck so that the template is used instead.
    manager->wreck = nullptr;
    GameObject* burnt = engine.CreateDetached("BurntCar");
    manager->wreckTemplate = burnt;
    GameObject* player = engine.CreateGameObject("Player");
    // The reference turns false once the car is destroyed, whereas the raw pointer would dangle.
    Ref<GameObject> carRef(car);

    DamageRecord record;
    record.amount = 100;
    record.source = player;
    DamageRecord::Deliver(*car, record);
    EXPECT_EQ(manager->lastAttacker.get(), player);
    // Read before the next frame, while the car and its manager still exist.
    ASSERT_NE(manager->wreckInstance(), nullptr);
    EXPECT_NEAR(glm::length(manager->wreckInstance()->transform().position() - Vector3{4, 0, 7}), 0, 1e-5);

    Frames(1);
    EXPECT_FALSE(carRef) << "the wreck takes the car's place";
    EXPECT_NE(engine.Find("BurntCar(Clone)"), nullptr);
    EXPECT_EQ(wrecks, 1);
}

TEST(DamageManagerData, BadStartingHealthIsReportedAndRepaired) {
    Engine engine;
    engine.log().SetEchoEnabled(false);
    // Built detached so that the bad health is in place before EnterScene, which has to find and
    // repair it without a step being run.
    GameObject* car = engine.CreateDetached("Car");
    auto* m = car->AddComponent<DamageManager>();
    m->maxHealth = 80;
    m->health = 0;
    engine.EnterScene(car);
    EXPECT_EQ(m->health, 80);
    EXPECT_TRUE(engine.log().Contains("starting health 0"));
    // Zero starting health is raised to maxHealth and does not count as a wreck.
    EXPECT_FALSE(m->isWrecked());
}

}  // namespace
}  // namespace weapons_test
