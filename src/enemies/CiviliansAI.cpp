/*
 * Walks a civilian round a list of points and reacts to hits. Start collects the points and sets
 * the first destination, and each waypoint trigger then moves counter and target on by one.
 * GetDamage branches to Run, whose two delayed calls change the agent's speed, or to the payment
 * and Death.
 */
#include "enemies/CiviliansAI.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void CiviliansAI::Start() { GetPathChild(); }

void CiviliansAI::GetPathChild() {
    // Cleared first, so calling this again rebuilds the list instead of doubling it.
    points.clear();
    for (platform::Transform* point : path->children()) points.emplace_back(point);
    if (points.empty()) {
        steps_.Warn(*this, "path", "no path points under " + path->Path() + "; the civilian stands");
        return;
    }
    int first = startingPoint;
    if (first < 0 || first >= static_cast<int>(points.size())) {
        steps_.Warn(*this, "startingPoint",
                    std::to_string(startingPoint) + " is not a point of the path (" + std::to_string(points.size()) +
                        " points); starting at point 0");
        first = 0;
    }
    WalkTo(first);
}

// The index must be valid, because the vector access is unchecked; both callers make sure of that.
void CiviliansAI::WalkTo(int point) {
    counter = point;
    target = points[static_cast<std::size_t>(point)];
    agent->SetDestination(target->position());
}

void CiviliansAI::OnTriggerEnter(platform::Collider& other) {
    if (!other.gameObject()->CompareTag("waypoint") || points.empty()) return;
    const int next = counter + 1;
    // Wraps at the end: with 4 points, counter 3 gives next = 4, so the walk returns to point 0.
    WalkTo(next >= static_cast<int>(points.size()) ? 0 : next);
}

void CiviliansAI::GetDamage() {
    // Health only selects the reaction here; this method does not lower it.
    if (health > 0) {
        Run();
        return;
    }
    // Paid once: the hits that land during the death pay nothing more.
    if (isDead) return;
    steps_.Run(*this, "kill report", [&] { kill::Pay(destroyPoints); });
    if (platform::Rigidbody* body = rb.get()) platform::Destroy(body);
    Death();
}

void CiviliansAI::Run() {
    myAnim->SetBool("isRun", true);
    agent->Stop();
    // Both delays count from the hit, so the run itself lasts 6 - 0.8 = 5.2 s.
    Invoke("IncreaseSpeed", standSeconds);
    Invoke("EndRun", runSeconds);
}

void CiviliansAI::IncreaseSpeed() {
    platform::NavMeshAgent& a = *agent;
    a.Resume();
    a.speed = runSpeed;
}

void CiviliansAI::EndRun() {
    myAnim->SetBool("isRun", false);
    agent->speed = walkSpeed;
}

void CiviliansAI::Death() {
    // Death is also registered as an operation of its own, so it keeps its own guard besides the
    // one in GetDamage.
    if (isDead) return;
    isDead = true;
    steps_.Run(*this, "agent", [&] { agent->Stop(); });
    steps_.Run(*this, "myAnim", [&] { myAnim->SetTrigger("Dead"); });
    // The delay leaves the object in place for the death animation, and hits can still arrive
    // during it.
    platform::Destroy(gameObject(), removeDelay);
}

MECHA_COMPONENT(CiviliansAI) {
    t.Field("path", &CiviliansAI::path);
    t.Field("points", &CiviliansAI::points);
    t.Field("startingPoint", &CiviliansAI::startingPoint);
    t.Field("counter", &CiviliansAI::counter);
    t.Field("target", &CiviliansAI::target);
    t.Field("health", &CiviliansAI::health);
    t.Field("destroyPoints", &CiviliansAI::destroyPoints);
    t.Field("isDead", &CiviliansAI::isDead);
    t.Field("agent", &CiviliansAI::agent);
    t.Field("rb", &CiviliansAI::rb);
    t.Field("myAnim", &CiviliansAI::myAnim);
    t.Op("GetPathChild", &CiviliansAI::GetPathChild);
    t.Op("GetDamage", &CiviliansAI::GetDamage);
    t.Op("Run", &CiviliansAI::Run);
    t.Op("IncreaseSpeed", &CiviliansAI::IncreaseSpeed);
    t.Op("EndRun", &CiviliansAI::EndRun);
    t.Op("Death", &CiviliansAI::Death);
}

}  // namespace game
