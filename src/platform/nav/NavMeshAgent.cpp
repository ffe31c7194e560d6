/*
 * Connects a scene object to the crowd run by NavMeshSystem and reports its state. OnEnable stores
 * the system pointer and OnDisable clears it, so a null system_ means disabled and the queries
 * here check for it. Commands go to the system, while status is read live from the Detour crowd
 * agent together with hasDestination_.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/nav/NavMeshSystem.h"

namespace platform {

MECHA_COMPONENT(NavMeshAgent) {
    t.Field("speed", &NavMeshAgent::speed);
    t.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    t.Field("acceleration", &NavMeshAgent::acceleration);
    t.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    t.Field("radius", &NavMeshAgent::radius);
    t.Field("height", &NavMeshAgent::height);
    t.Field("baseOffset", &NavMeshAgent::baseOffset);
    t.Field("updateRotation", &NavMeshAgent::updateRotation);
    t.Field("isStopped", &NavMeshAgent::isStopped);
    t.Op("Stop", &NavMeshAgent::Stop);
    t.Op("Resume", &NavMeshAgent::Resume);
    t.Op("ResetPath", &NavMeshAgent::ResetPath);
    // The target's position is read once, so the agent does not follow it if it moves later; a
    // null object is ignored.
    t.Op("SetDestination", ArgType::Object, [](NavMeshAgent& a, const Value& v) {
        if (GameObject* target = std::get<Ref<GameObject>>(v).get()) a.SetDestination(target->transform().position());
    });
}

void NavMeshAgent::OnEnable() {
    system_ = &engine().System<NavMeshSystem>();
    system_->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (system_) system_->RemoveAgent(*this);
    system_ = nullptr;
}

bool NavMeshAgent::SetDestination(const Vector3& target) { return system_ && system_->SetDestination(*this, target); }

Vector3 NavMeshAgent::destination() const {
    if (hasDestination_) return destination_;
    return gameObject() ? gameObject()->transform().position() : Vector3{0};
}

bool NavMeshAgent::Warp(const Vector3& position) { return system_ && system_->Warp(*this, position, false); }

void NavMeshAgent::ResetPath() {
    if (system_) system_->ResetPath(*this);
    // Cleared even without a system, so hasPath reports false while the agent is disabled too.
    hasDestination_ = false;
}

bool NavMeshAgent::isOnNavMesh() const {
    if (!system_ || !system_->Prepare()) return false;
    const dtCrowdAgent* ag = system_->CrowdAgent(*this);
    return ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavMeshAgent::hasPath() const {
    if (!system_ || !hasDestination_) return false;
    const dtCrowdAgent* ag = system_->CrowdAgent(*this);
    // A request still being worked on counts as a path, so hasPath and pathPending can both be
    // true.
    return ag && ag->targetState != DT_CROWDAGENT_TARGET_NONE && ag->targetState != DT_CROWDAGENT_TARGET_FAILED;
}

bool NavMeshAgent::pathPending() const {
    if (!system_ || !hasDestination_) return false;
    const dtCrowdAgent* ag = system_->CrowdAgent(*this);
    return ag && (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    if (!hasPath()) return NavMeshPathStatus::PathInvalid;
    // hasPath has already proved system_ and the crowd agent non-null, so neither is checked
    // again.
    return system_->CrowdAgent(*this)->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath()) return 0;
    NavMeshPath path;
    // The corners are gathered afresh on each call; nothing is cached here.
    GetPath(path);
    return path.Length();
}

Vector3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
    if (!ag || ag->state == DT_CROWDAGENT_STATE_INVALID) return Vector3{0};
    // In Detour, vel is the actual velocity after acceleration limits, not the desired one.
    return Vector3{ag->vel[0], ag->vel[1], ag->vel[2]};
}

bool NavMeshAgent::GetPath(NavMeshPath& path) const {
    // Cleared before the check so a reused path object does not keep old corners on failure.
    path.ClearCorners();
    if (!hasPath()) return false;
    return system_->AgentPath(const_cast<NavMeshAgent&>(*this), path);
}

}  // namespace platform
