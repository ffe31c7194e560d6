// The enemy robot's life: patrol between the level's spawn points, noticing
// the player through its detection sphere, the chase, volleys from both
// cannons (fired by its clip's events) and the reload pauses, the knock-back,
// and the frames in which the player's form is gone.
#include "EnemyRig.h"
#include "enemies/EnemyBullet.h"
#include "enemies/EnemyFireGroundedRobot.h"
#include "enemies/EnemyRobotMover.h"
#include "enemies/EnemyRobotShooter.h"
#include "level/SpawnLocation.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/SphereCollider.h"

namespace enemytest {
namespace {

// While Shoot is true the 0.5 s Fire clip loops and calls DoubleGallop at 0.25 s of each pass, so
// about two double shots a second. The transitions take no time, so clearing Shoot leaves Fire at
// once. The other parameters drive no transition; they exist for the scripts to set and the tests
// to read.
constexpr const char* kRobotController = R"({
  "parameters": [ {"name": "Shoot", "type": "bool"}, {"name": "StartWalk", "type": "bool"},
                  {"name": "Move", "type": "float"}, {"name": "Reloading", "type": "bool"},
                  {"name": "Electricuted", "type": "bool"}, {"name": "Idle", "type": "float"} ],
  "layers": [ { "name": "Base", "weight": 1, "defaultState": "Idle",
    "states": [ {"name": "Idle", "length": 1, "loop": true},
                {"name": "Fire", "length": 0.5, "loop": true,
                 "events": [ {"time": 0.25, "function": "DoubleGallop"} ]} ],
    "transitions": [
      {"from": "Idle", "to": "Fire", "duration": 0, "conditions": [ {"parameter": "Shoot", "mode": "if"} ]},
      {"from": "Fire", "to": "Idle", "duration": 0, "conditions": [ {"parameter": "Shoot", "mode": "ifNot"} ]} ] } ]
})";

class Robot : public EnemyRig {
public:
    // Wires everything before the closing Enter(), so the components start with their references
    // in place.
    void SetUp() override {
        Floor();
        AddSpawnPoint({20, 0, 0});
        AddSpawnPoint({-20, 0, -20});
        shot = templates["Shot"];
        auto* flight = shot->AddComponent<Rigidbody>();
        // Without gravity the shots fly straight from the muzzle.
        flight->useGravity = false;
        shot->AddComponent<SphereCollider>()->isTrigger = true;
        shot->GetComponent<SphereCollider>()->radius = 0.2f;
        shot->AddComponent<game::EnemyBullet>();

        GameObject* e = Enemy("EnemyRobot");
        robot = e;
        agent = e->AddComponent<NavMeshAgent>();
        body = e->AddComponent<Rigidbody>();
        // Navigation moves the robot, so physics must not; the knock-back test checks that this is
        // reversed.
        body->isKinematic = true;
        sphere = e->AddComponent<SphereCollider>();
        sphere->isTrigger = true;
        // Twice the shooting distance of 6 set below. Between 6 and 12 m the robot notices the
        // player but has to chase before it can fire.
        sphere->radius = 12;
        anim = e->AddComponent<Animator>();
        anim->controller = Controller(kRobotController);
        mover = e->AddComponent<game::EnemyRobotMover>();
        mover->animator = anim;
        mover->maxIdleAnim = 3;
        e->AddComponent<game::SpawnLocation>();
        health = e->AddComponent<game::EnemyFireGroundedRobot>();
        health->enemyHealth = 600;
        health->healthSlider = Make("Bar", e)->AddComponent<Image>();
        shooter = e->AddComponent<game::EnemyRobotShooter>();
        // Health and shooter refer to each other: hits are ignored until the shooter's isTarget is
        // set, so this link must exist before any damage is dealt.
        health->eRS = shooter;
        shooter->eFG = health;
        shooter->eRM = mover;
        shooter->agent = agent;
        shooter->rgb = body;
        shooter->isWalker = true;
        shooter->distancevalue = 6;
        shooter->bulletSpeed = 30;
        shooter->bulletParticle = shot;
        // The order matters: index 0 is the left muzzle and index 1 the right, and the short-list
        // test removes the last one.
        for (float side : {-0.6f, 0.6f}) {
            GameObject* muzzle = Make(side < 0 ? "MuzzleLeft" : "MuzzleRight", e);
            muzzle->transform().SetLocalPosition({side, 1.5f, 0.8f});
            shooter->bulletDoubleSpawnPoint.push_back(&muzzle->transform());
        }
        // Outside the 12 m sphere while the robot walks towards (20, 0, 0), so the patrol is not
        // cut short.
        player->transform().SetPosition({0, 0, 28});
        Enter();
    }
    Vector3 RobotAt() const { return robot->transform().position(); }
    void PlayerTo(const Vector3& p) { player->transform().SetPosition(p); }

    GameObject* robot = nullptr;
    GameObject* shot = nullptr;
    NavMeshAgent* agent = nullptr;
    Rigidbody* body = nullptr;
    SphereCollider* sphere = nullptr;
    Animator* anim = nullptr;
    game::EnemyRobotMover* mover = nullptr;
    game::EnemyFireGroundedRobot* health = nullptr;
    game::EnemyRobotShooter* shooter = nullptr;
};

TEST_F(Robot, PatrolsNoticesChasesFiresVolleysAndReloads) {
    // Patrol: the first decision comes after 1 s, walking at 5 to a spawn point.
    Run(0.9f);
    EXPECT_FALSE(anim->GetBool("StartWalk"));
    // 0.9 s and 0.2 s put one check on each side of the first decision at 1 s.
    Run(0.2f);
    EXPECT_TRUE(anim->GetBool("StartWalk"));
    EXPECT_EQ(agent->speed, 5);
    EXPECT_NEAR(glm::distance(agent->destination(), Vector3(20, 0, 0)), 0, 0.5f);
    Run(1);
    // It has walked for about 1.1 s at a speed of 5, at most 5.5 m; asking for 2 leaves room for
    // speeding up.
    EXPECT_GT(RobotAt().x, 2) << "walking to its patrol point";

    // Not noticed yet: hits do nothing.
    health->ReduceEnemyHealth(50);
    EXPECT_EQ(health->enemyHealth, 600);

    // The player steps into the detection sphere, beyond shooting range.
    PlayerTo(RobotAt() + Vector3{0, 0, 10});
    Run(0.1f);
    EXPECT_TRUE(shooter->isTarget);
    EXPECT_FALSE(sphere->enabled());
    Run(0.5f);
    EXPECT_TRUE(shooter->isTarget) << "switching its own sphere off does not make it forget the player";
    // The same hit of 50 that was ignored during the patrol now counts: 600 - 50 = 550.
    health->ReduceEnemyHealth(50);
    EXPECT_EQ(health->enemyHealth, 550);

    // Chase at speed 10 until within 6 m, then stop, face the player and fire.
    Run(1);
    EXPECT_EQ(agent->speed, 10);
    EXPECT_EQ(anim->GetFloat("Move"), 1);
    float fired = 0, paused = 0;
    bool sawReload = false;
    for (int i = 0; i < 120; ++i) {  // 12 s in range
        Run(0.1f);
        // Steps in which the robot is still closing in are left out, so the chase is not mistaken
        // for a reload pause.
        if (glm::distance(RobotAt(), player->transform().position()) > 6) continue;
        if (anim->GetBool("Shoot")) fired += 0.1f;
        else paused += 0.1f;
        sawReload = sawReload || anim->GetBool("Reloading");
    }
    EXPECT_TRUE(agent->isStopped);
    Vector3 toPlayer = player->transform().position() - RobotAt();
    // Drops the height difference, so the comparison is about heading alone. A dot product above
    // 0.99 means within about 8 degrees, and a robot tilted up or down would lose some of it.
    toPlayer.y = 0;
    EXPECT_GT(glm::dot(robot->transform().forward(), glm::normalize(toPlayer)), 0.99f) << "faces the player, upright";
    EXPECT_TRUE(sawReload);
    EXPECT_GT(fired, 3.0f);
    EXPECT_GT(paused, 3.0f) << "volleys alternate with reload pauses";
    EXPECT_GT(PlayerDamage(), 0) << "both cannons' shots hit the player";
    // Damage must be a whole number of 1.5 hits: three hits make 4.5, which becomes 45, and 45 %
    // 15 is 0. Multiples of 1.5 are exact in floating point, so the cast loses nothing.
    EXPECT_EQ(static_cast<int>(PlayerDamage() * 10) % 15, 0) << "1.5 a shot";
    gm->gameOver = true;  // no more volleys
    // One second more than a shot can live, so even one fired just before the game ended has
    // expired.
    Run(game::EnemyBullet::safetyLifetime + 1);
    EXPECT_EQ(Copies("Shot"), 0) << "spent shots are removed";
}

TEST_F(Robot, StopsFiringOnceTheGameIsOverAndHasNoTargetWhileTheFormIsGone) {
    PlayerTo(RobotAt() + Vector3{0, 0, 4});  // inside shooting range at once
    Run(2.1f);
    EXPECT_TRUE(shooter->isTarget);
    gm->gameOver = true;
    Run(1);
    EXPECT_FALSE(anim->GetBool("Shoot"));

    // Play is resumed first, so the missing target below comes from the removed player and not
    // from the end of the game.
    gm->gameOver = false;
    engine.Destroy(player);  // the form in play is removed (a wreck took its place)
    Run(3);
    EXPECT_FALSE(shooter->playerTarget);
    EXPECT_EQ(HookFailures(), "");
}

TEST_F(Robot, KnockBackThrowsTheBodyAndDealsFiveHundred) {
    PlayerTo(RobotAt() + Vector3{0, 0, 4});
    // Time for the robot to notice the player; before that the knock-back's damage would be
    // ignored.
    Run(0.2f);
    // Lowered from 600 so that the 500 dealt is exactly lethal; otherwise 100 would be left and
    // nothing paid.
    health->enemyHealth = 500;
    robot->SendMessage("DisableThings");  // the clip event reaches both components
    EXPECT_FALSE(agent->enabled());
    EXPECT_FALSE(body->isKinematic);
    EXPECT_GT(body->velocity.y, 0);
    EXPECT_LT(body->velocity.z, 0) << "thrown backwards (it faces +z)";
    EXPECT_TRUE(health->dead);
    // The reward for the kill, which merely equals the damage dealt.
    EXPECT_EQ(ui->currentPoints, 500);
}

TEST_F(Robot, IdleBlendGlidesToTheDrawnVariantAndHoldsIt) {
    // Ends the idle routine already running, so that only the one started below writes the Idle
    // value.
    mover->StopAllCoroutines();
    // Chosen by hand as the variant to glide to, so the outcome does not hang on a random draw.
    mover->random = 2;
    mover->StartCoroutine(mover->IdleVariety());
    Run(0.5f);
    const float midway = anim->GetFloat("Idle");
    EXPECT_GT(midway, 0.1f);
    EXPECT_LT(midway, 1.0f) << "0.01 a frame";
    Run(4);
    // Compared as a whole number because many small steps of 0.01 need not add up to exactly 2.
    EXPECT_EQ(static_cast<int>(anim->GetFloat("Idle")), 2);
    const float held = anim->GetFloat("Idle");
    Run(5);
    // Exact equality is right here: during the hold nothing adds to the value, and these 5 s fall
    // within it.
    EXPECT_EQ(anim->GetFloat("Idle"), held) << "held for 8 s";
}

}  // namespace
}  // namespace enemytest

namespace enemytest {
namespace {

TEST_F(Robot, ShortMuzzleListIsLoggedOnceAndTheOtherCannonFires) {
    shooter->bulletDoubleSpawnPoint.pop_back();  // the right muzzle is missing
    // Called directly instead of through the clip's event, so five volleys land in one frame
    // without a target or any waiting.
    for (int i = 0; i < 5; ++i) shooter->DoubleGallop();
    // Five, not ten: each volley loses the missing cannon's shot but still fires the other's.
    EXPECT_EQ(Copies("Shot"), 5) << "the left cannon fires each time";
    EXPECT_EQ(Warnings("bulletDoubleSpawnPoint[1] does not exist (1 assigned)"), 1u);
    EXPECT_EQ(HookFailures(), "");
}

}  // namespace
}  // namespace enemytest
