// Zombies chasing the player within range (a squared distance), attacking on
// contact, bleeding and dying; their attack volume hurting the player unless
// the shared zombie is dying.
#include "EnemyRig.h"
#include "enemies/ZombieAI.h"
#include "enemies/ZombieCombat.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collision.h"

namespace enemytest {
namespace {

// Drives zombies through a small animator graph and checks their chase, contact, bleeding and
// death, plus the attack volume that damages the player. The fixture builds each zombie by hand,
// and a test enters the scene, then alternates direct calls such as damage or collision hooks with
// stepped frames, because animator states are checked only after a frame has run. Two kinds of
// state outlive a single call: the points and player damage, which add up within a test, and the
// static zombie instance that the attack volume depends on.
constexpr const char* kZombieController = R"({
  "parameters": [ {"name": "Walk", "type": "bool"}, {"name": "Attack", "type": "trigger"},
                  {"name": "Hit", "type": "trigger"}, {"name": "Death", "type": "trigger"} ],
  "layers": [ { "name": "Base", "weight": 1, "defaultState": "Idle",
    "states": [ {"name": "Idle", "length": 1, "loop": true}, {"name": "Attack", "length": 1},
                {"name": "Hit", "length": 0.5}, {"name": "Death", "length": 2} ],
    "transitions": [
      {"from": "any", "to": "Attack", "duration": 0, "conditions": [ {"parameter": "Attack", "mode": "if"} ]},
      {"from": "any", "to": "Hit", "duration": 0, "conditions": [ {"parameter": "Hit", "mode": "if"} ]},
      {"from": "any", "to": "Death", "duration": 0, "conditions": [ {"parameter": "Death", "mode": "if"} ]} ] } ]
})";

class Zombies : public EnemyRig {
public:
    game::ZombieAI* Zombie(const std::string& name, const Vector3& at, float health) {
        GameObject* e = Enemy(name, at);
        // The order matters: BloodPoint is the third child, and the bleeding test finds it by
        // index 2.
        for (const char* part : {"Body", "Head", "BloodPoint"}) Make(part, e);
        auto* agent = e->AddComponent<NavMeshAgent>();
        agent->speed = 3;
        auto* anim = e->AddComponent<Animator>();
        anim->controller = Controller(kZombieController);
        auto* z = e->AddComponent<game::ZombieAI>();
        z->enemyHealth = health;
        // Compared with a squared distance: a player 35 m away gives 1225, outside 900, while 25 m
        // gives 625, inside.
        z->maxRange = 900;  // 30 m
        z->bloodeffect = templates["Blood"];
        z->destroyPoints = 80;
        return z;
    }
    // Builds the contact by hand from the player's own collider, object and transform, so the
    // collision hooks can be called without a physics contact.
    Collision Touch() {
        Collision c;
        c.collider = player->GetComponent<BoxCollider>();
        c.gameObject = player;
        c.transform = &player->transform();
        return c;
    }
};

TEST_F(Zombies, ChaseWithinRangeAttackOnContactAndWalkOnAfter) {
    Floor();
    player->transform().SetPosition({0, 0, 35});
    auto* z = Zombie("Zombie", {0, 0, 0}, 100);
    Enter();
    Run(0.5f);
    EXPECT_FALSE(z->anim->GetBool("Walk")) << "35 m is beyond 30";
    player->transform().SetPosition({0, 0, 25});
    Run(1);
    EXPECT_TRUE(z->anim->GetBool("Walk"));
    EXPECT_GT(z->transform()->position().z, 1) << "walks toward the player";

    z->OnCollisionEnter(Touch());
    EXPECT_FALSE(z->isInRange);
    EXPECT_FALSE(z->anim->GetBool("Walk"));
    Frame();
    EXPECT_TRUE(z->anim->IsInState("Attack"));
    Run(0.5f);
    EXPECT_FALSE(z->anim->GetBool("Walk")) << "no walking while touching";
    z->OnCollisionExit(Touch());
    Frame();
    EXPECT_TRUE(z->anim->GetBool("Walk"));
}

TEST_F(Zombies, BleedBetweenOneAndFiveThousandAndDieOnce) {
    // At 100 m the squared distance is 10000, far over 900, so no chase mixes into this test.
    player->transform().SetPosition({0, 0, 100});
    auto* big = Zombie("Big", {0, 0, 0}, 10000);
    auto* small = Zombie("Small", {5, 0, 0}, 10);
    Enter();
    big->ReduceEnemyHealth(4000);
    EXPECT_EQ(Copies("Blood"), 0) << "6000 left: no blood yet";
    // Leaves exactly 5000, which shows that the upper bleeding limit is inclusive.
    big->ReduceEnemyHealth(1000);
    EXPECT_EQ(Copies("Blood"), 1);
    EXPECT_EQ(CopiesOf("Blood")[0]->transform().position(), big->transform()->GetChild(2)->position());

    // Taken before the death so the test can see the object's removal; the raw pointer could not
    // tell.
    Ref<GameObject> alive(small->gameObject());
    small->ReduceEnemyHealth(9.5f);  // 0.5 left: neither blood nor death
    EXPECT_EQ(Copies("Blood"), 1);
    EXPECT_FALSE(small->dead);
    small->ReduceEnemyHealth(1);
    EXPECT_TRUE(small->dead);
    small->ReduceEnemyHealth(50);  // during its death: pays nothing
    EXPECT_EQ(ui->currentPoints, 80);
    Frame();
    EXPECT_TRUE(small->anim->IsInState("Death"));
    // Together with the 0.2 s below this brackets the removal: still there after about 2.9 s, gone
    // after about 3.1 s.
    Run(2.9f);
    EXPECT_TRUE(alive);
    Run(0.2f);
    EXPECT_FALSE(alive);
    Run(2);
    EXPECT_EQ(Copies("Blood"), 0) << "blood bursts go after 2 s";
}

TEST_F(Zombies, AttackVolumeHurtsUnlessTheSharedZombieIsDying) {
    auto* first = Zombie("First", {0, 0, 0}, 10);
    auto* latest = Zombie("Latest", {5, 0, 0}, 10);
    // The volume hangs under the first zombie while the shared one is the latest, so the checks
    // below show that the shared zombie's death decides, not the parent's.
    auto* combat = Make("AttackVolume", first->gameObject())->AddComponent<game::ZombieCombat>();
    combat->damage = 4;
    Enter();
    EXPECT_EQ(game::ZombieAI::instance, latest);
    Collider& body = *player->GetComponent<BoxCollider>();
    combat->OnTriggerEnter(body);
    EXPECT_FLOAT_EQ(PlayerDamage(), 4);

    // Takes health from 10 to exactly 0, which already counts as dying.
    latest->ReduceEnemyHealth(10);  // the shared zombie dies: no zombie's attack hurts
    combat->OnTriggerEnter(body);
    EXPECT_FLOAT_EQ(PlayerDamage(), 4);

    Run(3.1f);  // the shared zombie is removed: it no longer counts as dying
    EXPECT_FALSE(game::ZombieAI::instance);
    combat->OnTriggerEnter(body);
    // The total is cumulative: 4 from the first hit, nothing while the shared zombie was dying,
    // and 4 now.
    EXPECT_FLOAT_EQ(PlayerDamage(), 8);
    Collider& other = *Make("Stranger", root)->AddComponent<BoxCollider>();
    combat->OnTriggerEnter(other);
    EXPECT_FLOAT_EQ(PlayerDamage(), 8) << "only the player's body";
}

}  // namespace
}  // namespace enemytest
