// The shipped enemy templates (data/prefabs) in play: each kind fires at a
// player in its range through its own wiring (clip events, launchers,
// muzzles), pays and leaves its wreck when killed, and every effect, shot and
// wreck it leaves behind removes itself.
#include "EnemyRig.h"
#include "enemies/CiviliansAI.h"
#include "enemies/EnemyFireGroundedRobot.h"
#include "enemies/EnemyRobotShooter.h"
#include "enemies/ZombieAI.h"
#include "platform/core/Assets.h"
#include "platform/scene/SceneManager.h"
#include "player/PlayerBulletMover.h"

namespace enemytest {
namespace {

class Templates : public EnemyRig {
public:
    void SetUp() override {
        engine.System<Assets>().SetDataDir(std::filesystem::path(MECHA_SOURCE_DIR) / "data");
        Floor();
        for (int i = 0; i < 3; ++i) AddSpawnPoint({-25.0f + 5 * i, 0, -25});
    }
    GameObject* Spawn(const std::string& name, const Vector3& at) {
        GameObject& original = engine.System<Assets>().Get<GameObject>("prefab", name);
        return engine.Instantiate(original, at, Quaternion{1, 0, 0, 0});
    }
    int Spawned(const std::string& name) { return Copies(name); }
};

struct Kind {
    const char* prefab;
    const char* shot;      // what it fires
    float playerDistance;  // where the player stands (in range)
    const char* wreck;     // left behind by a kill ("" for none)
    int points;
    float removedAfter;    // seconds from the kill to the body's removal
};

class TemplateKinds : public Templates, public ::testing::WithParamInterface<Kind> {};

TEST_P(TemplateKinds, FireAtThePlayerInRangeAndDieIntoTheirWreck) {
    const Kind& k = GetParam();
    player->transform().SetPosition({0, 0, k.playerDistance});
    gm->alwaysActiveEnemies = 0;  // no replacement robots here
    Enter();
    GameObject* enemy = Spawn(k.prefab, {0, 0, 0});
    Ref<GameObject> alive(enemy);
    int shots = 0;
    for (int i = 0; i < 80; ++i) {  // 8 s, counting the frames in which shots are in flight
        Run(0.1f);
        if (Spawned(k.shot) > 0) ++shots;
    }
    EXPECT_GT(shots, 0) << k.prefab << " fired no " << k.shot;
    EXPECT_GT(PlayerDamage(), 0) << k.prefab << "'s shots never hurt the player";

    enemy->SendMessage("ReduceEnemyHealth", 1.0e6f);
    Run(k.removedAfter + 0.05f);
    EXPECT_FALSE(alive) << "removed after the kill";
    if (*k.wreck) EXPECT_EQ(Spawned(k.wreck), 1);
    EXPECT_EQ(ui->currentPoints, k.points);
    Run(31);
    EXPECT_EQ(engine.SceneRoots().size(), 1u) << "every shot, effect and wreck removed itself";
    EXPECT_EQ(HookFailures(), "");
}

INSTANTIATE_TEST_SUITE_P(Shipped, TemplateKinds,
                         ::testing::Values(Kind{"EnemyRobot", "RobotShot", 12, "ScrapRobot", 500, 0},
                                           Kind{"EnemySoldier", "GunnerShot", 18, "", 300, 2},
                                           Kind{"EnemyTurret", "GunnerShot", 20, "ScrapRobot", 400, 0},
                                           Kind{"EnemyTank", "TankRocket", 25, "ScrapTank", 800, 0},
                                           Kind{"EnemyCar", "CarMissile", 15, "ScrapCar", 500, 0}),
                         [](const auto& info) { return std::string(info.param.prefab); });

TEST_F(Templates, ZombieChasesStrikesAndBleeds) {
    player->transform().SetPosition({0, 0, 12});
    Enter();
    GameObject* zombie = Spawn("Zombie", {0, 0, 0});
    Run(1);
    auto* ai = zombie->GetComponent<game::ZombieAI>();
    EXPECT_TRUE(ai->anim->GetBool("Walk"));
    EXPECT_GT(zombie->transform().position().z, 0.5f);
    ai->ReduceEnemyHealth(20);
    EXPECT_EQ(Spawned("ZombieBlood"), 1);
    ai->ReduceEnemyHealth(200);
    EXPECT_EQ(ui->currentPoints, 150);
    Run(3.5f);
    EXPECT_EQ(engine.SceneRoots().size(), 1u);
    EXPECT_EQ(HookFailures(), "");
}

TEST_F(Templates, ZombieDiesThroughTheParticleHitsOfThePlayersBullets) {
    // The particle system hands each bullet its hit as "OnParticleCollision"
    // with the object hit; here the message is sent as it would send it.
    player->transform().SetPosition({0, 0, 60});
    Enter();
    GameObject* zombie = Spawn("Zombie", {0, 0, 0});
    Ref<GameObject> alive(zombie);
    auto* ai = zombie->GetComponent<game::ZombieAI>();
    const float health = ai->enemyHealth;
    int bullets = 0;
    while (alive && !ai->dead && bullets < 100) {
        GameObject* bullet = Make("PlayerBullet", root);
        bullet->AddComponent<Rigidbody>()->useGravity = false;
        auto* mover = bullet->AddComponent<game::PlayerBulletMover>();
        mover->Lifetime = 5;
        mover->damage = 25;
        Frame();
        bullet->SendMessage("OnParticleCollision", Ref<GameObject>(zombie));
        ++bullets;
    }
    EXPECT_EQ(bullets, static_cast<int>(std::ceil(health / 25)));
    EXPECT_GE(Spawned("ZombieBlood"), 1) << "it bled on the way";
    EXPECT_EQ(ui->currentPoints, 150);
    Run(3.1f);
    EXPECT_FALSE(alive);
    EXPECT_EQ(HookFailures(), "");
}

TEST_F(Templates, APlayersBulletHurtsAZombieThroughTheHitOfItsParticle) {
    // The shipped bullet, fired at a zombie from 15 m: its particle finds the
    // zombie first and the bullet hurts it and ends; one fired past it hurts nothing.
    player->transform().SetPosition({0, 0, 60});
    Enter();
    GameObject* zombie = Spawn("Zombie", {0, 0, 0});
    auto* ai = zombie->GetComponent<game::ZombieAI>();
    const float health = ai->enemyHealth;
    GameObject& bullet = engine.System<Assets>().Get<GameObject>("prefab", "PlayerBullet");
    const float damage = bullet.GetComponent<game::PlayerBulletMover>()->damage;
    for (const float side : {4.0f, 0.0f}) {
        SCOPED_TRACE(side == 0 ? "aimed" : "past");
        Ref<GameObject> shot(engine.Instantiate(bullet, zombie->transform().position() + Vector3{side, 1, -15},
                                                Quaternion{1, 0, 0, 0}));
        Run(0.5f);
        EXPECT_FLOAT_EQ(ai->enemyHealth, side == 0 ? health - damage : health);
        EXPECT_EQ(!shot, side == 0) << "a bullet that hit ends at once";
    }
    EXPECT_EQ(HookFailures(), "");
}

TEST_F(Templates, CiviliansOfEveryLookWalkTheirPath) {
    GameObject* path = Make("Path", root);
    for (const Vector3& p : {Vector3{6, 0, 0}, Vector3{6, 0, 6}}) {
        GameObject* point = Make("Point", path);
        point->tag = "waypoint";
        point->transform().SetPosition(p);
        auto* box = point->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {4, 2, 4};  // four walkers crowd around a point
    }
    player->transform().SetPosition({0, 0, 100});
    Enter();
    std::vector<game::CiviliansAI*> civilians;
    for (const char* look : {"Civilian", "CivilianB", "CivilianC", "CivilianD"}) {
        GameObject* c = engine.Instantiate(engine.System<Assets>().Get<GameObject>("prefab", look), {0, 0, -3},
                                           Quaternion{1, 0, 0, 0});
        auto* ai = c->GetComponent<game::CiviliansAI>();
        ai->path = &path->transform();
        civilians.push_back(ai);
    }
    std::vector<int> points(civilians.size(), 0);  // path points reached by each
    for (int i = 0; i < 120; ++i) {
        std::vector<int> before;
        for (auto* c : civilians) before.push_back(c->counter);
        Run(0.1f);
        for (std::size_t k = 0; k < civilians.size(); ++k) points[k] += civilians[k]->counter != before[k];
    }
    for (std::size_t k = 0; k < civilians.size(); ++k)
        EXPECT_GE(points[k], 1) << civilians[k]->gameObject()->name << " reached no path point";
    civilians[0]->GetDamage();
    EXPECT_TRUE(civilians[0]->myAnim->GetBool("isRun"));
    EXPECT_EQ(HookFailures(), "");
}

}  // namespace
}  // namespace enemytest
