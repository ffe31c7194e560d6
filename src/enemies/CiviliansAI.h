#pragma once
// A civilian walking a looped path of points (the children of `path`, each a
// trigger tagged "waypoint"), starting at `startingPoint`. A hit makes it
// stand 0.8 s, then run at speed 6, and walk on at speed 2 six seconds after
// the hit; it keeps its path. A civilian whose health is at 0 dies at a hit:
// it pays its points once, plays its death and is removed 2.5 s later.
//
// A `startingPoint` beyond the path is logged once and the walk starts at the
// first point; a civilian without path points stands.
#include <vector>

#include "enemies/KillSteps.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class NavMeshAgent;
class Rigidbody;
}  // namespace platform

namespace game {

class CiviliansAI : public platform::Behaviour {
public:
    static constexpr float standSeconds = 0.8f;
    static constexpr float runSeconds = 6;
    static constexpr float runSpeed = 6;
    static constexpr float walkSpeed = 2;
    static constexpr float removeDelay = 2.5f;

    platform::Ref<platform::Transform> path;
    std::vector<platform::Ref<platform::Transform>> points;
    int startingPoint = 0;
    int counter = 0;
    platform::Ref<platform::Transform> target;
    float health = 100;
    int destroyPoints = 0;
    bool isDead = false;
    platform::Ref<platform::NavMeshAgent> agent;
    platform::Ref<platform::Rigidbody> rb;
    platform::Ref<platform::Animator> myAnim;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

    void GetPathChild();
    void GetDamage();
    void Run();
    void IncreaseSpeed();
    void EndRun();
    void Death();

private:
    void WalkTo(int point);
    kill::StepLog steps_;
};

}  // namespace game
