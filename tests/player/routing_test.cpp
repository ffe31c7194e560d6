// Every row of the hit volumes' routing: which tag (or name) on the touched
// object reaches which receiver with which amount, and what else happens.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PlayerRig.h"
#include "enemies/CarDamage.h"
#include "enemies/CarDamageNew.h"
#include "enemies/CiviliansAI.h"
#include "enemies/EnemyFireGrounded.h"
#include "enemies/EnemyFireGroundedRobot.h"
#include "enemies/EnemyRobotShooter.h"
#include "enemies/EnemyTank.h"
#include "enemies/TurretFireGrounded.h"
#include "enemies/ZombieAI.h"
#include "platform/core/Registry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collision.h"
#include "platform/ui/Slider.h"
#include "player/CombatDamage.h"
#include "player/Destroy.h"
#include "player/DestroyParticle.h"
#include "player/KickEffect.h"
#include "player/LaserDestroyer.h"
#include "player/MagnitudeCollission.h"
#include "player/MissileMover.h"
#include "player/Pantherpunch.h"
#include "player/PlayerBulletMover.h"
#include "player/PunchEffect.h"
#include "player/ShieldDestoyer.h"
#include "player/VehicleShieldDestoyer.h"
#include "player/croushingdamage.h"
#include "player/jumpattack.h"

using namespace player_test;

namespace {

// Names the component that takes the damage. Each row of the table says which one the touched
// object carries and which one should be hurt; the test builds that object, passes one contact
// straight to the volume's handler and reads the loss back through Taken. A new kind needs a case
// in Name, AddReceiver and Taken. Player is the exception among them, since its health is kept on
// gm and not on the touched object.
enum class Receiver { None, Robot, Turret, Vehicle, Car, Tank, Gunner, Zombie, Civilian, TC, Player };
// Selects the handler the test calls: OnTriggerEnter, OnCollisionEnter, or OnParticleCollision,
// which is called by name.
enum class Contact { Trigger, Collision, Particle };

// Also the base that losses are measured from. The largest hit in the table is 1000, so at least
// 9000 is left after any row.
constexpr float kFull = 10000;  // no receiver dies in these tests

// Used only in the trace text of a failing row. The switch has no default, so a compiler that
// warns about unhandled enumerators can point out a missing kind; the last return covers values
// outside the enum.
const char* Name(Receiver r) {
    switch (r) {
        case Receiver::None: return "none";
        case Receiver::Robot: return "EnemyFireGroundedRobot";
        case Receiver::Turret: return "TurretFireGrounded";
        case Receiver::Vehicle: return "CarDamageNew";
        case Receiver::Car: return "CarDamage";
        case Receiver::Tank: return "EnemyTank";
        case Receiver::Gunner: return "EnemyFireGrounded";
        case Receiver::Zombie: return "ZombieAI";
        case Receiver::Civilian: return "CiviliansAI";
        case Receiver::TC: return "DamageManager";
        case Receiver::Player: return "GameManager";
    }
    return "?";
}

struct Row {
    // Looked up in the Registry at run time, so it must match a registered component name exactly.
    const char* volume;      // component on the hit volume
    Contact contact;
    const char* tag;         // of the touched object
    // Can be set while hurt is None, which is how a row shows that a receiver was reached by the
    // contact but left unharmed.
    Receiver has;            // the receiver the touched object carries
    // Must be the same kind as has, or None. Taken looks for this component on the receiver's
    // object and uses it without a null check; only Player is read from elsewhere.
    Receiver hurt;           // the receiver expected to take damage (None: nothing)
    // Compared within 0.01, so 10.9 and 10 count as different results. It is not read when hurt is
    // None.
    float amount;            // damage it takes (a civilian's hit counts 1)
    // An exact count, checked for rows without damage too. The jump attack on a turret, for
    // example, does no harm but still spawns one effect.
    int effects = 0;         // hit effects spawned
    // Matters where routing goes by name: the "Player Sensor" rows are "Untagged" and still expect
    // damage.
    const char* name = "Target";
    // When true, the touched child carries the tag and the collider but no receiver, so the hit
    // has to find its way up to the parent.
    bool onParent = false;   // the receiver sits on the touched object's parent
    // Used only for Contact::Collision rows.
    float speed = 10;        // approach speed of a collision
};

// clang-format off
const Row kRows[] = {
    // The kick: traffic first, then robots (50) or turrets (200), each with a hit effect.
    {"KickEffect", Contact::Trigger, "TrafficCar", Receiver::TC, Receiver::TC, 200},
    {"KickEffect", Contact::Trigger, "Enemy", Receiver::Robot, Receiver::Robot, 50, 1},
    {"KickEffect", Contact::Trigger, "Enemy", Receiver::Turret, Receiver::Turret, 200, 1},
    {"KickEffect", Contact::Trigger, "Enemy", Receiver::Gunner, Receiver::None, 0, 0},
    {"KickEffect", Contact::Trigger, "TrafficCar", Receiver::Vehicle, Receiver::None, 0},
    // The punch: robots and traffic, never turrets.
    {"PunchEffect", Contact::Trigger, "Enemy", Receiver::Robot, Receiver::Robot, 200},
    {"PunchEffect", Contact::Trigger, "TrafficCar", Receiver::TC, Receiver::TC, 200},
    {"PunchEffect", Contact::Trigger, "Enemy", Receiver::Turret, Receiver::None, 0},
    // The jump attack: an effect on anything tagged "Enemy".
    {"jumpattack", Contact::Trigger, "Enemy", Receiver::Robot, Receiver::Robot, 1000, 1},
    {"jumpattack", Contact::Trigger, "Enemy", Receiver::Turret, Receiver::None, 0, 1},
    {"jumpattack", Contact::Trigger, "TrafficCar", Receiver::TC, Receiver::TC, 1000},
    // The laser.
    {"LaserDestroyer", Contact::Trigger, "Enemy", Receiver::Robot, Receiver::Robot, 200},
    {"LaserDestroyer", Contact::Trigger, "TrafficCar", Receiver::TC, Receiver::TC, 200},
    {"LaserDestroyer", Contact::Trigger, "Car", Receiver::Car, Receiver::None, 0},
    // Crushing.
    {"croushingdamage", Contact::Trigger, "Vehicle", Receiver::Vehicle, Receiver::Vehicle, 100},
    {"croushingdamage", Contact::Trigger, "Enemy", Receiver::Robot, Receiver::Robot, 200},
    {"croushingdamage", Contact::Trigger, "TrafficCar", Receiver::TC, Receiver::TC, 1000},
    // The shields: `damage` (1000 by default) to robots and turrets; traffic always 1000.
    {"ShieldDestoyer", Contact::Trigger, "Enemy", Receiver::Robot, Receiver::Robot, 1000},
    {"ShieldDestoyer", Contact::Trigger, "Enemy", Receiver::Turret, Receiver::Turret, 1000},
    {"ShieldDestoyer", Contact::Trigger, "TrafficCar", Receiver::TC, Receiver::TC, 1000},
    {"ShieldDestoyer", Contact::Trigger, "Vehicle", Receiver::Vehicle, Receiver::None, 0},
    {"VehicleShieldDestoyer", Contact::Trigger, "Enemy", Receiver::Robot, Receiver::Robot, 1000},
    {"VehicleShieldDestoyer", Contact::Trigger, "Enemy", Receiver::Turret, Receiver::Turret, 1000},
    {"VehicleShieldDestoyer", Contact::Trigger, "Vehicle", Receiver::Vehicle, Receiver::Vehicle, 1000},
    {"VehicleShieldDestoyer", Contact::Trigger, "TrafficCar", Receiver::TC, Receiver::None, 0},
    // The panther's paws: the effect follows the damage.
    {"Pantherpunch", Contact::Trigger, "Enemy", Receiver::Robot, Receiver::Robot, 200, 1},
    {"Pantherpunch", Contact::Trigger, "Enemy", Receiver::Turret, Receiver::Turret, 200, 1},
    {"Pantherpunch", Contact::Trigger, "Enemy", Receiver::Gunner, Receiver::None, 0, 0},
    {"Pantherpunch", Contact::Trigger, "TrafficCar", Receiver::TC, Receiver::TC, 200},
    // Impacts faster than 0.5.
    {"MagnitudeCollission", Contact::Collision, "Enemy", Receiver::Robot, Receiver::Robot, 150},
    {"MagnitudeCollission", Contact::Collision, "Enemy", Receiver::Robot, Receiver::None, 0, 0, "Target", false, 0.5f},
    {"MagnitudeCollission", Contact::Collision, "TrafficCar", Receiver::TC, Receiver::TC, 100, 0, "Target", false, 0.51f},
    {"MagnitudeCollission", Contact::Collision, "TrafficCar", Receiver::TC, Receiver::None, 0, 0, "Target", false, 0.5f},
    // The configurable melee volume (damage 35 here).
    {"CombatDamage", Contact::Trigger, "Enemy", Receiver::Robot, Receiver::Robot, 35},
    {"CombatDamage", Contact::Trigger, "RobotEnemy", Receiver::Robot, Receiver::Robot, 35, 0, "Limb", true},
    {"CombatDamage", Contact::Trigger, "TrafficCar", Receiver::Vehicle, Receiver::Vehicle, 35},
    {"CombatDamage", Contact::Trigger, "Untagged", Receiver::Vehicle, Receiver::Vehicle, 35, 0, "Player Sensor", true},
    {"CombatDamage", Contact::Trigger, "EnemyTank", Receiver::Tank, Receiver::Tank, 35},
    {"CombatDamage", Contact::Trigger, "Civilian", Receiver::Civilian, Receiver::Civilian, 1},
    {"CombatDamage", Contact::Collision, "TrafficCar", Receiver::Vehicle, Receiver::Vehicle, 35},
    {"CombatDamage", Contact::Collision, "Untagged", Receiver::Vehicle, Receiver::Vehicle, 35, 0, "Player Sensor", true},
    {"CombatDamage", Contact::Collision, "Civilian", Receiver::Civilian, Receiver::Civilian, 1},
    {"CombatDamage", Contact::Collision, "EnemyTank", Receiver::Tank, Receiver::Tank, 35},
    {"CombatDamage", Contact::Collision, "Enemy", Receiver::Robot, Receiver::None, 0},
    // The player's bullet (damage 10.9): whole numbers for traffic.
    {"PlayerBulletMover", Contact::Collision, "Enemy", Receiver::Robot, Receiver::Robot, 10.9f},
    {"PlayerBulletMover", Contact::Collision, "TrafficCar", Receiver::TC, Receiver::TC, 10},
    {"PlayerBulletMover", Contact::Particle, "Enemy", Receiver::Zombie, Receiver::Zombie, 10.9f},
    {"PlayerBulletMover", Contact::Particle, "TrafficCar", Receiver::TC, Receiver::TC, 10},
    {"PlayerBulletMover", Contact::Particle, "Enemy", Receiver::Robot, Receiver::None, 0},
    // The missile (damage 25), with its impact effect every time.
    {"MissileMover", Contact::Collision, "Enemy", Receiver::Robot, Receiver::Robot, 1000, 1},
    {"MissileMover", Contact::Collision, "RobotEnemy", Receiver::Robot, Receiver::Robot, 1000, 1, "Limb", true},
    {"MissileMover", Contact::Collision, "Car", Receiver::Car, Receiver::Car, 25, 1},
    {"MissileMover", Contact::Collision, "EnemyTank", Receiver::Tank, Receiver::Tank, 25, 1},
    {"MissileMover", Contact::Collision, "Civilian", Receiver::Civilian, Receiver::Civilian, 1, 1},
    {"MissileMover", Contact::Collision, "Player", Receiver::Player, Receiver::Player, 25, 1},
    {"MissileMover", Contact::Collision, "Untagged", Receiver::None, Receiver::None, 0, 1, "Wall"},
    {"MissileMover", Contact::Trigger, "Enemy", Receiver::Robot, Receiver::Robot, 1000, 1},
    {"MissileMover", Contact::Trigger, "RobotEnemy", Receiver::Robot, Receiver::Robot, 1000, 1, "Limb", true},
    {"MissileMover", Contact::Trigger, "Car", Receiver::Car, Receiver::Car, 25, 1},
    {"MissileMover", Contact::Trigger, "EnemyTank", Receiver::Tank, Receiver::Tank, 25, 1},
    {"MissileMover", Contact::Trigger, "Civilian", Receiver::Civilian, Receiver::None, 0, 1},
    {"MissileMover", Contact::Trigger, "Player", Receiver::Player, Receiver::None, 0, 1},
    // The two-sided shot.
    {"Destroy", Contact::Collision, "Enemy", Receiver::Gunner, Receiver::Gunner, 100},
    {"Destroy", Contact::Collision, "Car", Receiver::Car, Receiver::Car, 100},
    {"Destroy", Contact::Collision, "EnemyTank", Receiver::Tank, Receiver::Tank, 100},
    {"Destroy", Contact::Collision, "Civilian", Receiver::Civilian, Receiver::Civilian, 1},
    {"Destroy", Contact::Collision, "Player", Receiver::Player, Receiver::Player, 120},
    {"Destroy", Contact::Trigger, "foot", Receiver::Player, Receiver::Player, 120},
    {"Destroy", Contact::Trigger, "Player", Receiver::Player, Receiver::None, 0},
    {"DestroyParticle", Contact::Trigger, "Player", Receiver::Player, Receiver::Player, 1},
    {"DestroyParticle", Contact::Trigger, "Enemy", Receiver::Robot, Receiver::None, 0},
};
// clang-format on

class RoutingTest : public PlayerRig {
protected:
    // One effect template serves the whole table, so copies are counted under a single name
    // whichever volume spawned them.
    RoutingTest() {
        effect = Template("HitEffect");
    }

    // A receiver of kind `r` on `go`, at full health.
    void AddReceiver(GameObject& go, Receiver r) {
        // No frame runs in these tests, so nothing here can wait for start-up code. Health is set
        // directly, and the other components a receiver is given are added and linked by hand
        // before the contact.
        switch (r) {
            case Receiver::Robot: {
                auto* robot = go.AddComponent<game::EnemyFireGroundedRobot>();
                // Both health fields start equal, so the robot does not look as if it had already
                // been hurt.
                robot->enemyHealth = robot->tempHealth = kFull;
                auto* shooter = go.AddComponent<game::EnemyRobotShooter>();
                shooter->isTarget = true;  // it has noticed the player
                // The shooter is there only to be referenced through eRS; it is not meant to act
                // itself.
                shooter->SetEnabled(false);
                robot->eRS = shooter;
                break;
            }
            case Receiver::Turret: go.AddComponent<game::TurretFireGrounded>()->enemyHealth = kFull; break;
            case Receiver::Vehicle: go.AddComponent<game::CarDamageNew>()->health = kFull; break;
            case Receiver::Car: go.AddComponent<game::CarDamage>()->health = kFull; break;
            case Receiver::Tank: go.AddComponent<game::EnemyTank>()->tankHealth = kFull; break;
            case Receiver::Gunner: {
                auto* gunner = go.AddComponent<game::EnemyFireGrounded>();
                gunner->enemyHealth = kFull;
                // The slider sits on the same object only for convenience; the gunner gets it
                // through its field.
                gunner->healthSlider = go.AddComponent<Slider>();
                break;
            }
            case Receiver::Zombie: {
                auto* zombie = go.AddComponent<game::ZombieAI>();
                zombie->enemyHealth = kFull;  // above 5000: no blood
                zombie->anim = go.AddComponent<Animator>();
                break;
            }
            case Receiver::Civilian: {
                auto* civilian = go.AddComponent<game::CiviliansAI>();
                civilian->myAnim = go.AddComponent<Animator>();
                // Taken reads this agent to tell whether the civilian was hit, so it is needed
                // even though nobody walks here.
                civilian->agent = go.AddComponent<NavMeshAgent>();
                break;
            }
            case Receiver::TC: {
                auto* car = go.AddComponent<DamageManager>();
                // This receiver keeps whole-number health, hence the cast. Fractions of a hit
                // cannot show up in it.
                car->maxHealth = car->health = static_cast<int>(kFull);
                break;
            }
            // Nothing to attach: the player's health is on gm and is reset by the test before each
            // row.
            case Receiver::Player:
            case Receiver::None: break;
        }
    }

    // Health the receiver of kind `r` on `go` has lost (a civilian's hit: 1).
    float Taken(GameObject& go, Receiver r) {
        // Expects the object to carry the component for `r`, since the GetComponent results are
        // used directly. Each case subtracts the health that is left from kFull, the value
        // AddReceiver gave it.
        switch (r) {
            case Receiver::Robot: return kFull - go.GetComponent<game::EnemyFireGroundedRobot>()->enemyHealth;
            case Receiver::Turret: return kFull - go.GetComponent<game::TurretFireGrounded>()->enemyHealth;
            case Receiver::Vehicle: return kFull - go.GetComponent<game::CarDamageNew>()->health;
            case Receiver::Car: return kFull - go.GetComponent<game::CarDamage>()->health;
            case Receiver::Tank: return kFull - go.GetComponent<game::EnemyTank>()->tankHealth;
            case Receiver::Gunner: return kFull - go.GetComponent<game::EnemyFireGrounded>()->enemyHealth;
            case Receiver::Zombie: return kFull - go.GetComponent<game::ZombieAI>()->enemyHealth;
            // A civilian is judged by its agent having stopped and not by a health value. The
            // answer is 1 however often it was hit, so these rows show that a hit arrived but not
            // how many did.
            case Receiver::Civilian: return go.GetComponent<game::CiviliansAI>()->agent->isStopped ? 1 : 0;
            // For the 10.9 bullet the health drops from 10000 to 9990, so the loss reads 10.
            case Receiver::TC: return kFull - static_cast<float>(go.GetComponent<DamageManager>()->health);
            // Ignores `go`, because the player's health is shared through gm.
            case Receiver::Player: return kFull - gm->playerHealth;
            case Receiver::None: return 0;
        }
        return 0;
    }

    GameObject* effect = nullptr;
};

// Goes through the table in one test. The checks inside the loop do not stop it, so one wrong row
// does not hide the results of the rows after it.
TEST_F(RoutingTest, EveryRowReachesItsReceiverWithItsAmount) {
    for (const Row& row : kRows) {
        // Rows have no number or title of their own, so the trace spells out volume, contact, tag,
        // name and receiver to identify the one that failed.
        SCOPED_TRACE(std::string(row.volume) + " " + (row.contact == Contact::Trigger ? "trigger" : row.contact == Contact::Collision ? "collision" : "particle") +
                     " tag " + row.tag + " name " + row.name + " carrying " + Name(row.has));
        // gm lives on from row to row, and rows such as the missile (25) and the two-sided shot
        // (120) take health from it. Without the reset, a later player row would read the earlier
        // losses as its own.
        gm->playerHealth = kFull;
        gm->temphealth = kFull;

        GameObject* volume = Make("Volume");
        // Find's result is dereferenced at once, so each volume name in the table must be
        // registered.
        Behaviour* hitter = volume->AddComponent(*Registry::Instance().Find(row.volume));
        // Each cast gives null unless the volume is of that type, so only the matching line takes
        // effect. Volumes without a line here run on their default values, which is where the
        // shields' 1000 comes from.
        if (auto* kick = dynamic_cast<game::KickEffect*>(hitter)) kick->effect = effect;
        if (auto* paw = dynamic_cast<game::Pantherpunch*>(hitter)) paw->effect = effect;
        if (auto* jump = dynamic_cast<game::jumpattack*>(hitter)) jump->effect = effect;
        if (auto* melee = dynamic_cast<game::CombatDamage*>(hitter)) melee->damage = 35;
        // Deliberately not a whole number: traffic must lose 10, which shows that the fraction is
        // cut off, as rounding would give 11.
        if (auto* bullet = dynamic_cast<game::PlayerBulletMover*>(hitter)) bullet->damage = 10.9f;
        if (auto* missile = dynamic_cast<game::MissileMover*>(hitter)) {
            missile->damage = 25;
            missile->collisionEffect = effect;
        }

        // Made for every row but used only when onParent is set; otherwise it stays empty and
        // unrelated to the target.
        GameObject* owner = Make("Owner");
        GameObject* target = row.onParent ? Make(row.name, owner) : Make(row.name);
        target->tag = row.tag;
        auto* collider = target->AddComponent<BoxCollider>();
        // The object that holds the receiver, which is not always the one touched. Damage is read
        // from here, while the contact below always names the target.
        GameObject& receiverObject = row.onParent ? *owner : *target;
        AddReceiver(receiverObject, row.has);
        // Counted after the setup and just before the contact, so the difference covers only what
        // this contact spawned.
        const int effectsBefore = Clones("HitEffect");

        // A handler that throws is recorded as a failure of its own row, and the loop still
        // reaches the cleanup and the next row.
        try {
            if (row.contact == Contact::Trigger) {
                // Called directly and not through the physics step, so positions, layers and rigid
                // bodies play no part in the result.
                hitter->OnTriggerEnter(*collider);
            } else if (row.contact == Contact::Collision) {
                // Only these four fields are filled in, so a handler that reads anything else from
                // the collision sees its default value.
                Collision hit;
                hit.collider = collider;
                hit.gameObject = target;
                hit.transform = &target->transform();
                // The whole speed lies along x, so the length of the vector equals row.speed. The
                // impact rows use this to test the limit: 0.5 does nothing and 0.51 does damage.
                hit.relativeVelocity = {row.speed, 0, 0};
                hitter->OnCollisionEnter(hit);
            } else {
                // Particle contacts pass the touched object itself and not a collider. The result
                // is checked because a volume that does not offer the operation would otherwise
                // look like one that did no damage.
                EXPECT_TRUE(hitter->CallOperation("OnParticleCollision", Value{Ref<GameObject>(target)}));
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }

        EXPECT_EQ(Clones("HitEffect") - effectsBefore, row.effects);
        if (row.hurt == Receiver::None) {
            // Reads the receiver that is carried, since hurt is None here. With no receiver at
            // all, Taken returns 0 and only the effect count says anything.
            EXPECT_FLOAT_EQ(Taken(receiverObject, row.has), 0);
        } else {
            // The tolerance is needed because floats near 10000 are about 0.001 apart, so 10000 -
            // 10.9 is not stored exactly.
            EXPECT_NEAR(Taken(receiverObject, row.hurt), row.amount, 0.01f);
        }
        // Removes the volume, the target and any spawned effects, so the next row starts without
        // leftovers.
        engine.ClearScene();
    }
}

}  // namespace
