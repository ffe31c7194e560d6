#pragma once
// An enemy robot's behaviour. It patrols among the level's spawn points on
// the nav-mesh until the player enters its detection sphere, then chases the
// player, stops at shooting range, faces the player and fires volleys from its
// arm cannons (the firing clips call the shot operations), pausing to reload:
// about 2.5 s of fire, 2.5 s of pause, switched at its once-a-second decision
// tick (with one extra tick 4 s after it starts). It turns upright toward the
// player; its shots leave along its facing.
//
// Noticing the player switches the detection sphere off; the exit that
// switching-off sends at once is the robot's own doing and does not make it
// forget the player (else it would never attack, nor ever be hurt).
//
// The player's form is read every frame; while there is none (the car form's
// wreck was removed) the robot has no target in that frame.
#include <vector>

#include "enemies/KillSteps.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class NavMeshAgent;
class Rigidbody;
class SphereCollider;
}  // namespace platform

namespace game {

class EnemyFireGroundedRobot;
class EnemyRobotMover;

// The robot's patrol points.
struct WayPoints {
    std::vector<platform::Ref<platform::Transform>> wP;
};

class EnemyRobotShooter : public platform::Behaviour {
public:
    static constexpr float decisionInterval = 1;
    static constexpr float firstTickDelay = 4;
    static constexpr float volleySeconds = 2.5f;  // fire, then reload, this long each
    static constexpr float patrolSpeed = 5;
    static constexpr float chaseSpeed = 10;
    static constexpr float walkAcceleration = 8;
    static constexpr float stopAcceleration = 100;
    static constexpr float knockBack = 5;
    static constexpr float knockBackDamage = 500;

    platform::Ref<platform::Rigidbody> rgb;
    WayPoints wayPoint;
    platform::Ref<platform::GameObject> bulletParticle;
    platform::Ref<platform::Transform> bulletSpawnPoint;
    std::vector<platform::Ref<platform::Transform>> bulletDoubleSpawnPoint;  // left, right
    float bulletSpeed = 0;
    platform::Ref<platform::Transform> targetOther;
    platform::Ref<platform::Transform> playerTarget;
    bool isWalker = false;
    platform::Ref<platform::NavMeshAgent> agent;
    platform::Ref<EnemyRobotMover> eRM;
    platform::Ref<EnemyFireGroundedRobot> eFG;
    int random = 0;
    bool isTarget = false;
    bool once = false;
    float timer = 0;
    bool reloading = false;
    bool timetrack = false;
    float distancevalue = 0;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    void WalkingWayPoints();
    void AttackPlayer();
    void EnemyShoot();
    void EnemyShoot_Left();
    void EnemyShoot_Right();
    void DoubleGallop();
    void DisableThings();

    // The aim point of a player's form: its first child for "RobotPlayer" and
    // "Dino", its third for "Lemo", the form itself otherwise (and when the
    // form lacks that child).
    static platform::Transform& AimPointOf(platform::GameObject& form);

private:
    platform::Animator& anim() const;
    // One shot from the muzzle of `field` (element `index` of the double
    // muzzles, or the single one with index -1); a missing muzzle or shot
    // template is logged once and no shot leaves.
    void Fire(const char* field, int index);
    void SwitchOffDetection();
    bool switchingOffDetection_ = false;
    kill::StepLog steps_;
};

}  // namespace game
