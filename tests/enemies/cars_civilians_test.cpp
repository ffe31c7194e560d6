// Enemy cars chasing the player on the nav-mesh, stopping at their range and
// firing missiles at their rate; a form change re-aims only the first car; a
// dead car holds its fire. Civilians walking their looped path, running when
// hit, and markers of path points hidden in play.
#include "EnemyRig.h"
#include "enemies/CiviliansAI.h"
#include "enemies/EnemyCarAI.h"
#include "enemies/MuscleCarHealthFunctionality.h"
#include "enemies/Waypoint.h"
#include "platform/kits/minimap/LookAtTarget.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"

namespace enemytest {
namespace {

// FireGun leads from any state to Fire at once. Fire plays for 0.3 s and returns to Idle at its
// end, well inside the 1 s between a car's missiles, so each shot can start the animation afresh.
constexpr const char* kGunController = R"({
  "parameters": [ {"name": "FireGun", "type": "trigger"} ],
  "layers": [ { "name": "Base", "weight": 1, "defaultState": "Idle",
    "states": [ {"name": "Idle", "length": 1, "loop": true}, {"name": "Fire", "length": 0.3} ],
    "transitions": [ {"from": "any", "to": "Fire", "duration": 0,
                      "conditions": [ {"parameter": "FireGun", "mode": "if"} ]},
                     {"from": "Fire", "to": "Idle", "exitTime": 1, "duration": 0} ] } ]
})";

class EnemyCars : public EnemyRig {
public:
    // Builds a complete chasing car: agent, range volume, muzzle, gun and wheels. Add it before
    // Enter to have it start with the scene, or afterwards to have it join a scene already in
    // play.
    game::EnemyCarAI* Car(const std::string& name, const Vector3& at) {
        GameObject* e = Enemy(name, at);
        auto* agent = e->AddComponent<NavMeshAgent>();
        agent->speed = 8;
        agent->acceleration = 20;
        e->AddComponent<Rigidbody>()->isKinematic = true;
        auto* range = e->AddComponent<SphereCollider>();
        range->isTrigger = true;
        // The volume meets the player's hull, not its origin. The hull reaches 1 m out, so a car
        // driving straight at the player touches it with the origins about 11 m apart.
        range->radius = 10;
        e->AddComponent<AudioSource>();
        auto* car = e->AddComponent<game::EnemyCarAI>();
        car->EnemyMissile = templates["Shot"];
        GameObject* muzzle = Make("Muzzle", e);
        muzzle->transform().SetLocalPosition({0, 1, 2});
        car->EnemyMissileLocation = &muzzle->transform();
        // This is an interval in seconds, so a larger value means slower fire.
        car->EnemyMissileFireRate = 1;
        auto* gun = Make("Gun", e)->AddComponent<Animator>();
        gun->controller = Controller(kGunController);
        car->GunAnimator = gun;
        GameObject* wheels = Make("Wheels", e);
        car->FrontWheelAnimator = wheels->AddComponent<Animator>();
        // Left becomes child 0 and Right child 1; WheelsLook finds them by these positions. Both
        // start switched off, so finding them on later shows that the car did it.
        for (const char* side : {"Left", "Right"}) {
            auto* look = Make(side, wheels)->AddComponent<LookAtTarget>();
            look->SetEnabled(false);
        }
        return car;
    }
    // True only when both sides look at the target, so a false result can also mean that just one
    // of them is off.
    bool WheelsLook(game::EnemyCarAI* car) {
        const Transform& wheels = car->FrontWheelAnimator->gameObject()->transform();
        return wheels.GetChild(0)->gameObject()->GetComponent<LookAtTarget>()->enabled() &&
               wheels.GetChild(1)->gameObject()->GetComponent<LookAtTarget>()->enabled();
    }
};

TEST_F(EnemyCars, ChasesStopsInRangeFiresAtItsRateAndDrivesOn) {
    Floor();
    player->transform().SetPosition({0, 0, 25});
    auto* car = Car("EnemyCar", {0, 0, 0});
    Enter();
    EXPECT_EQ(car->TargetPlayer, &player->transform());
    // At 20 m/s² the car reaches its speed of 8 after 0.4 s, having covered 1.6 m, so after half a
    // second it should be around 2.4 m along.
    Run(0.5f);
    EXPECT_GT(car->transform()->position().z, 0.5f) << "drives after the player";
    EXPECT_EQ(Copies("Shot"), 0);

    // From 25 m the car has about 14 m to go before its range touches the hull, which takes
    // roughly 2 s; the rest of this time is spent standing and firing.
    Run(3);  // within 10 m by now
    EXPECT_FALSE(car->Navigator->enabled()) << "stops in range";
    EXPECT_FALSE(car->FrontWheelAnimator->enabled());
    EXPECT_TRUE(WheelsLook(car));
    // The Shot template carries no component, so its copies neither fly nor expire and the count
    // keeps adding up.
    const int fired = Copies("Shot");
    EXPECT_GE(fired, 1);
    // Shots come 1 s apart, so a window of 2 s holds two of them wherever in the cycle it begins.
    Run(2);
    EXPECT_EQ(Copies("Shot"), fired + 2) << "one missile a second however long the player stays";
    // The dot product is the cosine of the angle to the player; 0.99 allows about 8 degrees.
    EXPECT_GT(glm::dot(car->transform()->forward(),
                       glm::normalize(player->transform().position() - car->transform()->position())),
              0.99f);

    // Far outside the 10 m range but still on the floor, so the agent has somewhere to drive.
    player->transform().SetPosition({0, 0, -28});  // gets away
    Run(0.1f);
    EXPECT_TRUE(car->Navigator->enabled());
    EXPECT_TRUE(car->FrontWheelAnimator->enabled());
    EXPECT_FALSE(WheelsLook(car));
}

TEST_F(EnemyCars, FormChangeReAimsOnlyTheFirstCar) {
    // Both cars stand 30 m from the player, beyond their range, so nothing but targeting happens
    // here.
    auto* first = Car("First", {30, 0, 0});
    auto* second = Car("Second", {-30, 0, 0});
    Enter();
    EXPECT_EQ(game::EnemyCarAI::instance, first);
    GameObject* heli = gm->Heliplayer.get();
    heli->SetActive(true);
    // SetTarget takes no argument, so the new form has to be active and entered in the game
    // manager before the call.
    gm->activePlayer = heli;
    game::EnemyCarAI::instance->SetTarget();
    EXPECT_EQ(first->TargetPlayer, &heli->transform());
    // The call went through the single static instance, so the second car still holds the robot.
    EXPECT_EQ(second->TargetPlayer, &player->transform());
}

TEST_F(EnemyCars, DeadCarHoldsItsFireAndNoFormMeansNoTarget) {
    auto* car = Car("EnemyCar", {0, 0, 0});
    auto* health = car->gameObject()->AddComponent<game::MuscleCarHealthFunctionality>();
    health->EnemyHealth = 10;
    health->TowerGun = true;
    Enter();  // the player stands in range
    Run(0.1f);
    // Only 0.12 s have passed since the start, less than one interval, so exactly the first
    // missile is out.
    const int fired = Copies("Shot");
    EXPECT_EQ(fired, 1);
    // The damage equals the car's whole health, so reaching exactly zero already counts as dead.
    health->ReduceEnemyHealth(10);
    EXPECT_FALSE(car->enabled());
    // Longer than the 1 s interval: a car that was still firing would have added a missile by now.
    Run(1.5f);
    EXPECT_EQ(Copies("Shot"), fired) << "a dead car never fires";

    auto* other = Car("Other", {40, 0, 0});
    Run(0.1f);
    // The rig's player pointer dangles once this takes effect, so nothing below may use it. The
    // closing check on hook failures shows that no update threw while the form was gone.
    engine.Destroy(player);  // the form was removed
    Run(0.5f);
    EXPECT_FALSE(other->TargetPlayer);
    EXPECT_EQ(HookFailures(), "");
}

// No transition depends on isRun, so the animator stays in Walk while the flag changes; tests read
// the flag itself. Dead is the only trigger that changes state.
constexpr const char* kCivilianController = R"({
  "parameters": [ {"name": "isRun", "type": "bool"}, {"name": "Dead", "type": "trigger"} ],
  "layers": [ { "name": "Base", "weight": 1, "defaultState": "Walk",
    "states": [ {"name": "Walk", "length": 1, "loop": true}, {"name": "Dead", "length": 1} ],
    "transitions": [ {"from": "any", "to": "Dead", "duration": 0,
                      "conditions": [ {"parameter": "Dead", "mode": "if"} ]} ] } ]
})";

class Civilians : public EnemyRig {
public:
    // Builds the floor, a path of three points and one civilian at the origin, and also fills the
    // fixture's agent and anim, which are null until this has run.
    game::CiviliansAI* Civilian(int startingPoint) {
        Floor();
        // Moved far away so that the player's hull, which otherwise stands at the origin, does not
        // overlap the civilian.
        player->transform().SetPosition({0, 0, 200});
        GameObject* path = Make("Path", root);
        // Together with the civilian's start at the origin, the points are the corners of a 10 m
        // square, numbered 0 to 2 in this order.
        for (const Vector3& p : {Vector3{10, 0, 0}, Vector3{10, 0, 10}, Vector3{0, 0, 10}}) {
            GameObject* point = Make("Point", path);
            point->tag = "waypoint";
            point->transform().SetPosition(p);
            auto* box = point->AddComponent<BoxCollider>();
            box->isTrigger = true;
            point->AddComponent<MeshRenderer>();
            point->AddComponent<game::Waypoint>();
        }
        GameObject* e = Enemy("Civilian", {0, 0, 0});
        agent = e->AddComponent<NavMeshAgent>();
        agent->speed = 3.5f;
        agent->acceleration = 30;
        e->AddComponent<Rigidbody>()->isKinematic = true;
        auto* feel = e->AddComponent<SphereCollider>();
        feel->isTrigger = true;
        feel->radius = 0.4f;
        anim = e->AddComponent<Animator>();
        anim->controller = Controller(kCivilianController);
        auto* c = e->AddComponent<game::CiviliansAI>();
        c->path = &path->transform();
        c->startingPoint = startingPoint;
        c->agent = agent;
        c->rb = e->GetComponent<Rigidbody>();
        c->myAnim = anim;
        c->destroyPoints = 30;
        return c;
    }
    NavMeshAgent* agent = nullptr;
    Animator* anim = nullptr;
};

TEST_F(Civilians, WalkTheirPathInALoopFromTheirStartingPoint) {
    auto* civilian = Civilian(2);
    Enter();
    std::vector<int> visited{civilian->counter};
    // Up to the fifth entry the walk is about 44 m (10, 14.1, 10 and 10), near 13 s at 3.5 m/s;
    // the limit of 1000 steps of 0.05 s allows 50 s. Five entries show the wrap from 2 to 0 twice.
    for (int i = 0; i < 1000 && visited.size() < 5; ++i) {
        Run(0.05f);
        // At most 0.18 m is walked between two looks, so no counter value slips by unseen.
        if (civilian->counter != visited.back()) visited.push_back(civilian->counter);
    }
    EXPECT_EQ(visited, (std::vector<int>{2, 0, 1, 2, 0}));
    // The path points' markers are hidden in play.
    for (const auto& point : civilian->points) EXPECT_FALSE(point->gameObject()->GetComponent<MeshRenderer>()->enabled());
}

TEST_F(Civilians, HitStandsThenRunsAtSixThenWalksAtTwo) {
    auto* civilian = Civilian(0);
    Enter();
    Run(0.5f);
    civilian->GetDamage();
    EXPECT_TRUE(anim->GetBool("isRun"));
    EXPECT_TRUE(agent->isStopped);
    // The checks bracket the 0.8 s stand: still stopped at 0.7 s after the hit, moving at 0.9 s.
    Run(0.7f);
    EXPECT_TRUE(agent->isStopped) << "stands 0.8 s";
    Run(0.2f);
    EXPECT_FALSE(agent->isStopped);
    EXPECT_EQ(agent->speed, 6);
    // Brings the time since the hit to 6.1 s, by when the run must have ended.
    Run(5.2f);
    EXPECT_FALSE(anim->GetBool("isRun"));
    EXPECT_EQ(agent->speed, 2);
    EXPECT_EQ(civilian->health, 100) << "hits never lower a civilian's health";
    // The civilian is worth 30 points, and a hit alone pays none of them.
    EXPECT_EQ(ui->currentPoints, 0);
}

TEST_F(Civilians, StartingPointBeyondThePathStartsAtTheFirstPointAndSaysSo) {
    auto* civilian = Civilian(7);
    Enter();
    EXPECT_EQ(civilian->counter, 0);
    // The path has points 0 to 2, so 7 is out of range. The message must appear exactly once, not
    // once per frame.
    EXPECT_EQ(Warnings("startingPoint: 7 is not a point of the path (3 points)"), 1u);
    // Checks the agent as well as the counter: it must really be on its way to point 0.
    EXPECT_NEAR(glm::distance(agent->destination(), Vector3(10, 0, 0)), 0, 0.5f);
}

}  // namespace
}  // namespace enemytest
