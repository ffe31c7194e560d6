#pragma once
// A walker on the nav-mesh. It joins the engine's crowd when enabled and
// leaves it when disabled or removed; each frame (animation phase, see
// NavMeshSystem.h) the crowd steers it along its path, around other agents and
// obstacles, and the agent moves its object's transform there, turning towards
// its motion at angularSpeed.
//
// Moving the transform from game code teleports the agent (the path is kept
// and re-planned from the new place). SetDestination plans the whole route at
// once, so pathPending is only true while the crowd re-plans a route that an
// obstacle or a long trip cut short.
//
// A destination off the mesh goes to the nearest mesh point within
// NavMeshSettings::queryExtents; with none that near, SetDestination returns
// false, logs a warning and keeps the current path.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/nav/NavMeshPath.h"

namespace platform {

class NavMeshSystem;

class NavMeshAgent : public Behaviour {
public:
    // Scene fields.
    float speed = 3.5f;           // top speed, m/s
    float angularSpeed = 120.0f;  // turning, degrees/s
    float acceleration = 8.0f;    // m/s², also the braking rate
    float stoppingDistance = 0;   // stops this far from the destination
    float radius = 0.5f;          // for avoiding other agents
    float height = 2.0f;
    float baseOffset = 0;         // height of the object's origin above the mesh
    bool updateRotation = true;
    bool isStopped = false;       // stands still (braking at `acceleration`) but keeps its path

    // Plans a route to `target` and follows it. False when the agent is not on
    // the mesh or the target has no mesh near it.
    bool SetDestination(const Vector3& target);
    // The point the agent is heading for (on the mesh); its position when it has none.
    Vector3 destination() const;
    // Moves the agent to `position` (put on the mesh) and drops its path.
    bool Warp(const Vector3& position);
    void ResetPath();
    void Stop() { isStopped = true; }
    void Resume() { isStopped = false; }

    bool isOnNavMesh() const;
    bool hasPath() const;
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const;
    // Distance along the path to its end; 0 without a path.
    float remainingDistance() const;
    Vector3 velocity() const;
    // The corners ahead, from the agent's position to the path's end.
    bool GetPath(NavMeshPath& path) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshSystem;
    NavMeshSystem* system_ = nullptr;
    int crowdIndex_ = -1;
    bool hasDestination_ = false;
    bool arrived_ = false;
    bool warnedOffMesh_ = false;
    bool gliding_ = false;   // moved outside the crowd's step since its last one (see NavMeshSystem::Glide)
    int fullStepsPassed_ = 0;   // full crowd steps glided through in a row (see NavMeshSystem::OnAnimate)
    double neighboursAt_ = -1;  // crowd time its neighbours were last gathered (its last crowd step)
    // What its facing was last found from, when it already faced its way (see
    // NavMeshSystem::Turn): the velocity's x and z, its local rotation, and its
    // parent (a root, or none) with that parent's rotation.
    bool faced_ = false;
    float facedX_ = 0, facedZ_ = 0;
    Quaternion facedLocal_{1, 0, 0, 0}, facedParentLocal_{1, 0, 0, 0};
    const Transform* facedParent_ = nullptr;
    Vector3 destination_{0};
    Vector3 planned_{0};     // where its route was last planned to (a destination followed since may have moved)
    Vector3 lastPlaced_{0};  // where the agent last put its transform
};

}  // namespace platform
