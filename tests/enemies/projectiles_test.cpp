// The enemies' shots against what they may touch: how much each deals to a
// body tagged "Player" or "head", which effect it shows, whether it flies on
// or ends, and that two of the player's bodies in a row are hurt once.
#include <functional>

#include "EnemyRig.h"
#include "enemies/EnemyBullet.h"
#include "enemies/EnemyMissileMover.h"
#include "enemies/EnemyMissileObject.h"
#include "enemies/EnemyMissileObject_1.h"
#include "platform/physics/SphereCollider.h"

namespace enemytest {
namespace {

// The state 0.6 s after entering play; a shot that flies on must still end with its lifetime.
enum class Ends { Removed, FliesOn };

struct Shot {
    const char* name;
    bool solid;  // a solid collision volume rather than a trigger
    // Read only for a shot expected to fly on, to know how long to wait for its removal.
    float lifetime;
    // Adds the projectile component; returns nothing. The effect template is "Blast".
    std::function<void(GameObject*, GameObject* effect)> add;
};

// Totals over both bodies in the shot's path: a damage of 1.5 means that one hit counted, where
// two would give 3.
struct Outcome {
    const char* tag;
    float damage;
    int effects;
    Ends ends;
};

struct Case {
    Shot shot;
    Outcome outcome;
};

const Shot kMissileObject{"EnemyMissileObject", false, 3, [](GameObject* go, GameObject* fx) {
                              go->AddComponent<game::EnemyMissileObject>()->HitParticles = fx;
                          }};
const Shot kMissileObject1{"EnemyMissileObject_1", false, 2, [](GameObject* go, GameObject* fx) {
                               go->AddComponent<game::EnemyMissileObject_1>()->blast = fx;
                           }};
const Shot kMissileMover{"EnemyMissileMover", true, 3, [](GameObject* go, GameObject* fx) {
                             auto* m = go->AddComponent<game::EnemyMissileMover>();
                             m->collisionEffect = fx;
                             // Has to be set, since with its default of 0 this missile is gone
                             // after one frame and would never reach a target.
                             m->Lifetime = 3;
                         }};
const Shot kBullet{"EnemyBullet", false, game::EnemyBullet::safetyLifetime,
                   [](GameObject* go, GameObject*) {
                       go->AddComponent<game::EnemyBullet>();
                       // Relies on the test adding the Rigidbody before calling add. At 33 m/s the
                       // bullet reaches the first body in about 0.13 s.
                       go->GetComponent<Rigidbody>()->velocity = {0, 0, 33};  // launched by its shooter
                   }};

// Built once, on the first call. The suite below passes indexes into this list, so both the number
// of tests and their names follow from it.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {kMissileObject, {"Player", 1.5f, 1, Ends::Removed}},
        {kMissileObject, {"head", 0, 0, Ends::FliesOn}},
        {kMissileObject, {"Untagged", 0, 0, Ends::FliesOn}},
        {kMissileObject1, {"Player", 3.5f, 1, Ends::Removed}},
        {kMissileObject1, {"head", 0.1f, 0, Ends::Removed}},
        {kMissileObject1, {"Untagged", 0, 0, Ends::FliesOn}},
        {kMissileMover, {"Player", 10, 1, Ends::Removed}},
        {kMissileMover, {"head", 0, 1, Ends::Removed}},
        {kMissileMover, {"Untagged", 0, 1, Ends::Removed}},
        {kBullet, {"Player", 1.5f, 0, Ends::Removed}},
        {kBullet, {"head", 1.5f, 0, Ends::Removed}},
        {kBullet, {"Untagged", 0, 0, Ends::Removed}},
    };
    return cases;
}

class Projectiles : public EnemyRig, public ::testing::WithParamInterface<int> {};

TEST_P(Projectiles, HurtOnceShowTheirEffectAndEnd) {
    const Case& c = Cases()[GetParam()];
    // The real player is moved out of the way, since its hull at the origin also carries the
    // "Player" tag. The targets stand in for it: damage still arrives at the game manager's health
    // through the tag alone.
    player->transform().SetPosition({0, 0, 200});
    // Two bodies of the same tag one behind the other on the shot's path.
    for (float z : {0.0f, 2.5f}) {
        GameObject* target = Make("Target", root);
        target->tag = c.outcome.tag;
        target->transform().SetPosition({0, 1, z});
        target->AddComponent<Rigidbody>()->isKinematic = true;
        // One metre deep, so the bodies fill z -0.5 to 0.5 and 2 to 3, with a gap of 1.5 m between
        // them.
        target->AddComponent<BoxCollider>()->size = {2, 2, 1};
    }
    GameObject* shot = Make(c.shot.name, root);
    shot->transform().SetPosition({0, 1, -5});
    auto* flight = shot->AddComponent<Rigidbody>();
    flight->useGravity = false;
    auto* volume = shot->AddComponent<SphereCollider>();
    volume->radius = 0.2f;
    volume->isTrigger = !c.shot.solid;
    // Comes after the body and collider, because the projectile components work on them.
    c.shot.add(shot, templates["Blast"]);
    Ref<GameObject> alive(shot);
    Enter();

    // Long enough for a shot to pass both bodies: one that flies on must have covered more than 10
    // m, from z -5 to beyond 5.
    Run(0.6f);
    EXPECT_NEAR(PlayerDamage(), c.outcome.damage, 1e-3);
    EXPECT_EQ(Copies("Blast"), c.outcome.effects);
    if (c.outcome.ends == Ends::Removed) {
        EXPECT_FALSE(alive);
    } else {
        // Stops the test here on failure, because the next line reads shot, which would point to a
        // destroyed object.
        ASSERT_TRUE(alive);
        EXPECT_GT(shot->transform().position().z, 5) << "flew on";
        // The shot has already flown for 0.62 s, so waiting a full lifetime more is sure to pass
        // its end.
        Run(c.shot.lifetime);
        EXPECT_FALSE(alive) << "removed when its lifetime ends";
    }
    EXPECT_EQ(HookFailures(), "");
}

// The end of Range is exclusive, so the twelve cases get indexes 0 to 11.
INSTANTIATE_TEST_SUITE_P(EveryShotAndTag, Projectiles, ::testing::Range(0, static_cast<int>(Cases().size())),
                         [](const auto& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores; shot and tag together give, for instance,
                             // EnemyMissileObject_1_head.
                             const Case& c = Cases()[info.param];
                             return std::string(c.shot.name) + "_" + c.outcome.tag;
                         });

TEST_F(EnemyRig, MissileWithoutLifetimeGoesAfterItsFirstFrame) {
    // The enemy car's missile with the default lifetime of 0 is gone after its first frame.
    GameObject* missile = Make("Missile", root);
    missile->AddComponent<Rigidbody>()->useGravity = false;
    missile->AddComponent<game::EnemyMissileMover>();
    Ref<GameObject> alive(missile);
    // Enter runs exactly one frame, so no further step is needed before the check.
    Enter();
    EXPECT_FALSE(alive);
}

TEST_F(EnemyRig, BulletThatNeverTouchesAnythingIsRemovedAfterItsSafetyLifetime) {
    // The bullet is given no velocity and stays at the origin, where the player's hull would
    // otherwise touch it.
    player->transform().SetPosition({0, 0, 200});
    GameObject* bullet = Make("Bullet", root);
    bullet->AddComponent<Rigidbody>()->useGravity = false;
    bullet->AddComponent<SphereCollider>()->isTrigger = true;
    bullet->AddComponent<game::EnemyBullet>();
    Ref<GameObject> alive(bullet);
    Enter();
    // The two checks lie about half a second before and after the limit, so small rounding in the
    // frame time cannot decide them.
    Run(game::EnemyBullet::safetyLifetime - 0.5f);
    EXPECT_TRUE(alive);
    Run(1);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace enemytest
