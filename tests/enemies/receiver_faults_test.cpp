// The receivers' edges: a death whose steps are badly wired still reports
// once, a burnt car recovers and pays again, and the weapon kit's damage
// reaches turrets and enemy cars through their adapters.
#include "EnemyRig.h"
#include "enemies/CarDamage.h"
#include "enemies/CarDamageAi.h"
#include "enemies/DamageManager_EnemyCar.h"
#include "enemies/DamageManager_Turret.h"
#include "enemies/EnemyFireGroundedRobot.h"
#include "enemies/EnemyRobotShooter.h"
#include "enemies/MuscleCarHealthFunctionality.h"
#include "enemies/TurretFireGrounded.h"
#include "platform/kits/weapons/DamageRecord.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

namespace enemytest {
namespace {

using Receivers = EnemyRig;

// The shooter is switched off and serves here as the holder of isTarget, the flag
// ReduceEnemyHealth consults through eRS. Tests set that flag by hand instead of letting the robot
// detect the player.
game::EnemyFireGroundedRobot* Robot(EnemyRig& rig, GameObject* e, float health) {
    auto* shooter = e->AddComponent<game::EnemyRobotShooter>();
    shooter->SetEnabled(false);
    auto* robot = e->AddComponent<game::EnemyFireGroundedRobot>();
    robot->enemyHealth = health;
    robot->eRS = shooter;
    robot->healthSlider = rig.Make("Bar", e)->AddComponent<Image>();
    return robot;
}

TEST_F(Receivers, RobotThatHasNotNoticedThePlayerIgnoresEveryHit) {
    auto* robot = Robot(*this, Enemy("Robot"), 100);
    Enter();
    // An ordinary hit, one far above the full health and a negative one: none may move the health
    // from 100, in either direction.
    for (float amount : {50.0f, 100000.0f, -20.0f}) robot->ReduceEnemyHealth(amount);
    EXPECT_EQ(robot->enemyHealth, 100);
    // The flag is the only thing that changes between the two halves, so 100 - 30 = 70 shows that
    // it alone decides whether a hit counts.
    robot->eRS->isTarget = true;
    robot->ReduceEnemyHealth(30);
    EXPECT_EQ(robot->enemyHealth, 70);
}

TEST_F(Receivers, BadlyWiredDeathStillReportsOnceAndRemovesTheBody) {
    // No explosion, coins or wreck templates, no mini-map marker, no voice lines.
    GameObject* e = Make("Robot", root);
    auto* robot = Robot(*this, e, 10);
    robot->eRS->isTarget = true;
    // Emptied so that the robot's death finds no voice line to draw from.
    triggers->RobotvoiceoverSOunds.clear();
    GameObject* c = Enemy("Car");
    auto* car = c->AddComponent<game::CarDamageAi>();
    car->healthbar = Make("Bar", c)->AddComponent<Image>();
    car->blast = {templates["Blast"]};
    car->Effectblast = {templates["Extra0"]};  // seven expected
    // With this flag a kill pays 500 points instead of counting toward the task.
    car->carenemy = true;
    Enter();
    // Taken before the hits: a Ref tests false once its object is destroyed, which the raw
    // pointers e and c cannot show.
    Ref<GameObject> robotAlive(e), carAlive(c);

    for (int i = 0; i < 3; ++i) robot->ReduceEnemyHealth(50);
    // The car starts at its default health of 40, so the first 50 is already lethal and the other
    // seven land on a dead car that still exists until Frame().
    for (int i = 0; i < 8; ++i) car->ReduceEnemyHealth(50);  // some draws fall past the one effect
    Frame();
    // 500 for the robot and 500 for the car, although three and eight lethal hits landed.
    EXPECT_EQ(ui->currentPoints, 1000);
    EXPECT_FALSE(robotAlive);
    EXPECT_FALSE(carAlive);
    EXPECT_EQ(Warnings("EnemyFireGroundedRobot on /GamePlay/Robot: blast:"), 1u);
    EXPECT_EQ(Warnings("coinblast:"), 1u);
    EXPECT_EQ(Warnings("mini-map marker:"), 1u);
    EXPECT_EQ(Warnings("destroyedEnemy:"), 1u);
    // The text stops at the bracket because the index drawn varies; several draws past the end
    // still give one warning.
    EXPECT_EQ(Warnings("Effectblast: Effectblast["), 1u);
    // The robot has no blast template, so these are all the car's: each of its eight lethal hits
    // makes a blast, while the kill is reported once.
    EXPECT_EQ(Copies("Blast"), 8);
}

TEST_F(Receivers, BurntCarRecoversAfterThreeSecondsAndCanBeKilledAgain) {
    GameObject* e = Enemy("Car");
    e->tag = "Car";
    auto* body = e->AddComponent<Rigidbody>();
    auto* mesh = e->AddComponent<MeshRenderer>();
    Material paint, glass, chrome, burnt;
    // The same glass sits in slots two and four, so the checks below compare materials by
    // position, not just by which ones are present.
    mesh->sharedMaterials = {&paint, &glass, &chrome, &glass};
    auto* car = e->AddComponent<game::CarDamage>();
    car->health = 70;  // the scene's value; a recovered car has 40
    car->damageMat = {&burnt};
    car->destroyPoints = 50;
    Enter();

    car->ReduceEnemyHealth(100);
    EXPECT_TRUE(body->isKinematic);
    // Only the first three slots take the burnt material; the fourth keeps its own.
    EXPECT_EQ(mesh->sharedMaterials, (std::vector<Ref<Material>>{&burnt, &burnt, &burnt, &glass}));
    car->ReduceEnemyHealth(100);  // burning: pays nothing more
    EXPECT_EQ(ui->currentPoints, 50);
    Run(3.1f);
    EXPECT_FALSE(car->dead);
    EXPECT_EQ(car->health, 40);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_EQ(mesh->sharedMaterials, (std::vector<Ref<Material>>{&paint, &glass, &chrome, &glass}));
    // 39 of 40 leaves 1, which pays nothing, and the next hit of 1 reaches exactly 0 and kills.
    // Together they pin the recovered health to 40.
    car->ReduceEnemyHealth(39);
    EXPECT_EQ(ui->currentPoints, 50);
    car->ReduceEnemyHealth(1);
    EXPECT_EQ(ui->currentPoints, 100);
    // Its added box volume turned trigger 2 s after the start.
    EXPECT_TRUE(e->GetComponent<BoxCollider>()->isTrigger);
}

TEST_F(Receivers, CarWithFewerMaterialSlotsBurnsWhatItHasAndSaysSoOnce) {
    GameObject* e = Enemy("Car");
    e->AddComponent<Rigidbody>();
    auto* mesh = e->AddComponent<MeshRenderer>();
    Material paint, burnt;
    mesh->sharedMaterials = {&paint};
    auto* car = e->AddComponent<game::CarDamage>();
    car->damageMat = {&burnt};
    Enter();
    car->ReduceEnemyHealth(40);
    // The list keeps its single slot: burning replaces materials but adds no slots.
    EXPECT_EQ(mesh->sharedMaterials, (std::vector<Ref<Material>>{&burnt}));
    EXPECT_EQ(Warnings("3 expected"), 1u);
}

TEST_F(Receivers, WeaponKitDamageRecordReachesTheTurretAndPlainAmountsDoNot) {
    GameObject* e = Enemy("Turret");
    auto* turret = e->AddComponent<game::TurretFireGrounded>();
    turret->enemyHealth = 100;
    turret->healthfiller = Make("Bar", e)->AddComponent<Image>();
    auto* adapter = e->AddComponent<game::DamageManager_Turret>();
    // The link through which a record's amount reaches the turret: 100 - 25 = 75.
    adapter->enmy = turret;
    Enter();

    DamageRecord record;
    record.amount = 25;
    DamageRecord::Deliver(*e, record);
    EXPECT_EQ(turret->enemyHealth, 75.0f);
    EXPECT_EQ(adapter->HP, 25);
    e->SendMessage(kApplyDamage, 10);  // no record: only HP goes down
    EXPECT_EQ(turret->enemyHealth, 75.0f);
    EXPECT_EQ(adapter->HP, 15);
}

TEST_F(Receivers, WeaponKitDamageReachesEveryHealthOfAnEnemyCar) {
    GameObject* e = Enemy("EnemyCar");
    GameObject* body = Make("Body", e);
    auto* health = e->AddComponent<game::CarDamageAi>();
    health->healthbar = Make("Bar", e)->AddComponent<Image>();
    auto* armed = e->AddComponent<game::MuscleCarHealthFunctionality>();
    armed->EnemyHealth = 100;
    // No receiver is assigned to this adapter, unlike the turret's, yet both health components on
    // the car must get the damage.
    e->AddComponent<game::DamageManager_EnemyCar>();
    Enter();
    DamageRecord record;
    record.amount = 15;
    DamageRecord::Deliver(*body, record);  // a shot hits a part; the message climbs to the car
    // Each health loses the full 15, not a share of it: 40 - 15 = 25 here, where 40 is the
    // default, and 100 - 15 = 85 below.
    EXPECT_EQ(health->health, 25.0f);
    EXPECT_EQ(armed->EnemyHealth, 85.0f);
}

}  // namespace
}  // namespace enemytest
