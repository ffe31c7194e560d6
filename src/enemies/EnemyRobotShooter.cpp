/*
 * Decides what a robot does: patrol between points, chase the player, or stand and alternate
 * between shooting and reloading. Trigger contacts set isTarget, Update keeps playerTarget and the
 * phase timer current each frame, and the repeating WalkingWayPoints tick acts on them, handing
 * over to AttackPlayer while isTarget holds. Shots leave through Fire, called by the shoot methods
 * rather than by the tick. A codec for the WayPoints type comes first, because the registration at
 * the end needs it.
 */
#include "enemies/EnemyRobotShooter.h"

#include "enemies/EnemyFireGroundedRobot.h"
#include "enemies/EnemyRobotMover.h"
#include "enemies/KillSteps.h"
#include "level/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

// {"wP": [{"ref": ...}, ...]}
template <>
struct FieldCodec<game::WayPoints> {
    using Points = std::vector<Ref<Transform>>;
    static std::string TypeName() { return "WayPoints{wP: " + FieldCodec<Points>::TypeName() + "}"; }
    // Strict about form: anything but an object, or any key other than wP, is an error, so a
    // misspelt key does not pass unnoticed. An object without wP is accepted and leaves the points
    // as they were.
    static void Read(const json& j, game::WayPoints& out, ReadContext& ctx) {
        if (!j.is_object()) codec::Fail("an object {\"wP\": [...]}", j);
        for (const auto& [key, value] : j.items())
            if (key != "wP") throw FieldError("unknown key \"" + key + "\" (only \"wP\")");
        if (j.contains("wP")) FieldCodec<Points>::Read(j["wP"], out.wP, ctx);
    }
    static json Write(const game::WayPoints& w) { return json{{"wP", FieldCodec<Points>::Write(w.wP)}}; }
    // Copies through the remap, so references can be redirected for the new copy instead of being
    // taken over as they stand.
    static void Copy(game::WayPoints& dst, const game::WayPoints& src, const RefRemap& remap) {
        FieldCodec<Points>::Copy(dst.wP, src.wP, remap);
    }
};

}  // namespace platform

namespace game {

using platform::GameObject;
using platform::Transform;

namespace {

bool IsPlayer(const GameObject& object) { return object.CompareTag("Player"); }

}  // namespace

// Picks the transform to aim at, by the form's name: the first child for RobotPlayer and Dino, the
// third for Lemo, the form itself for others. A form with too few children also falls back to
// itself; a Lemo with 2 children has no index 2.
Transform& EnemyRobotShooter::AimPointOf(GameObject& form) {
    int child = -1;
    if (form.name == "RobotPlayer" || form.name == "Dino") child = 0;
    else if (form.name == "Lemo") child = 2;
    Transform& t = form.transform();
    if (child < 0 || child >= t.childCount()) return t;
    return *t.GetChild(child);
}

// The animator belongs to eRM, whose coroutine writes Idle on it; this class sets the other
// parameters, so the two do not overwrite each other.
platform::Animator& EnemyRobotShooter::anim() const { return *eRM->animator; }

void EnemyRobotShooter::Start() {
    timetrack = false;
    reloading = false;
    once = false;
    // The points are taken from the level's spawn points each time, so entries already in the list
    // are dropped rather than added to.
    wayPoint.wP.clear();
    for (Transform* point : GameManager::instance->spawnPoints->children()) wayPoint.wP.emplace_back(point);
    if (!once) {
        Invoke("WalkingWayPoints", firstTickDelay);
        once = true;
    }
    // The single call above brings the first decision at its own delay; the repeating ones start a
    // full interval after Start.
    InvokeRepeating("WalkingWayPoints", decisionInterval, decisionInterval);
    timer = 0;
}

void EnemyRobotShooter::Update() {
    // Looked up each frame, so after a form change the robot aims at the new form, and at nothing
    // while there is none.
    GameObject* form = kill::ActivePlayer();
    playerTarget = form ? &AimPointOf(*form) : nullptr;
    // The timer stands still while timetrack is set, which AttackPlayer does during a chase.
    if (!timetrack) timer += platform::Time::deltaTime();
}

void EnemyRobotShooter::OnTriggerEnter(platform::Collider& other) {
    GameObject& body = *other.gameObject();
    if (IsPlayer(body)) {
        isTarget = true;
        playerTarget = &AimPointOf(body);
        isWalker = true;
        // Once the sphere is off, the player cannot leave it, so the robot keeps hunting beyond
        // the detection radius.
        SwitchOffDetection();
    } else if (targetOther) {
        isTarget = true;
        playerTarget = targetOther;
    }
}

// Turns off only enabled sphere triggers on this object; solid spheres keep colliding.
void EnemyRobotShooter::SwitchOffDetection() {
    for (auto* sphere : gameObject()->GetComponents<platform::SphereCollider>()) {
        if (!sphere->isTrigger || !sphere->enabled()) continue;
        // The exits this sends at once are our own doing (see OnTriggerExit).
        switchingOffDetection_ = true;
        sphere->SetEnabled(false);
        switchingOffDetection_ = false;
    }
}

void EnemyRobotShooter::OnTriggerExit(platform::Collider& other) {
    // Without this, the exit sent by switching the sphere off would clear the isTarget that
    // OnTriggerEnter has just set.
    if (switchingOffDetection_) return;
    if (IsPlayer(*other.gameObject())) isTarget = false;
}

// The health bar is refreshed first, so it stays current even for a robot without an agent. The
// patrol then needs at least one point and isWalker; otherwise the robot stands with both
// animations off.
void EnemyRobotShooter::WalkingWayPoints() {
    eFG->MyUpdate();
    platform::NavMeshAgent* walker = agent.get();
    if (!walker) return;
    if (isTarget) {
        AttackPlayer();
        return;
    }
    platform::Animator& a = anim();
    a.SetBool("Shoot", false);
    a.SetBool("StartWalk", false);
    const int points = static_cast<int>(wayPoint.wP.size());
    if (points == 0 || !isWalker) return;
    walker->acceleration = walkAcceleration;
    a.SetBool("StartWalk", true);
    walker->speed = patrolSpeed;
    // Keeps the index valid for the current list: with 4 points, a stored 7 becomes 3.
    random = platform::math::Clamp(random, 0, points - 1);
    const bool onMesh = walker->isOnNavMesh();
    if (onMesh) walker->SetDestination(wayPoint.wP[random]->position());
    if (platform::math::Distance(transform()->position(), wayPoint.wP[random]->position()) < distancevalue &&
        points > 1) {
        // The check for more than one point keeps the loop below from running forever, since with
        // a single point every draw would equal the previous one. With 3 points and index 1 it
        // ends on 0 or 2.
        const int previous = random;
        while (random == previous) random = engine().random().Range(0, points);
        // Planned anew only for a new point: the same point again would find the same route.
        if (onMesh) walker->SetDestination(wayPoint.wP[random]->position());
    }
}

// Chases beyond distancevalue and fights within it; at exactly that distance neither branch runs
// and the robot carries on as it was. An electrified robot only stops shooting and keeps its last
// course.
void EnemyRobotShooter::AttackPlayer() {
    platform::Animator& a = anim();
    if (a.GetBool("Electricuted")) {
        a.SetBool("Shoot", false);
        return;
    }
    Transform* aim = playerTarget.get();
    if (!aim) return;
    platform::NavMeshAgent& walker = *agent;
    const float d = platform::math::Distance(transform()->position(), aim->position());
    if (d > distancevalue) {
        // Pauses the phase timer, so a robot that has to chase resumes its volley or reload where
        // it left off.
        timetrack = true;
        if (walker.isOnNavMesh()) {
            walker.SetDestination(aim->position());
            // Lifts the Stop from the fighting branch; a new destination alone is not relied on to
            // set the agent moving again.
            walker.Resume();
        }
        a.SetBool("StartWalk", true);
        a.SetBool("Shoot", false);
        a.SetFloat("Move", 1);
        walker.speed = chaseSpeed;
        walker.acceleration = walkAcceleration;
    } else if (d < distancevalue) {
        if (walker.isOnNavMesh()) {
            walker.Stop();
            walker.acceleration = stopAcceleration;
        }
        if (eFG->enemyHealth > 0) {
            if (reloading) {
                timetrack = false;
                // Shooting and reloading share the timer and the limit. Update adds the time but
                // the phase changes only here, on a decision tick, so it lasts until the first
                // tick after the limit has passed.
                if (timer > volleySeconds) {
                    reloading = false;
                    timer = 0;
                }
                a.SetBool("Shoot", false);
                a.SetBool("Reloading", true);
            } else {
                a.SetBool("StartWalk", false);
                a.SetFloat("Move", 0);
                a.SetBool("Shoot", true);
                // Upright: the cannons sit high on the body, so a robot pitched
                // toward a low aim point would send every shot over the player.
                const platform::Vector3 at = aim->position();
                transform()->LookAt({at.x, transform()->position().y, at.z});
                timetrack = false;
                if (timer > volleySeconds) {
                    reloading = true;
                    timer = 0;
                }
            }
        }
    }
    // Comes after the branches so that it overrides a Shoot set to true above.
    if (GameManager::instance->gameOver) a.SetBool("Shoot", false);
}

// A negative index means the single spawn point; 0 and 1 pick the left and right entries of the
// double one. The field name goes to the step log.
void EnemyRobotShooter::Fire(const char* field, int index) {
    steps_.Run(*this, field, [&] {
        const Transform& from =
            index < 0 ? *bulletSpawnPoint : *kill::Element(bulletDoubleSpawnPoint, index, "bulletDoubleSpawnPoint");
        GameObject* shot = kill::Spawn(bulletParticle, from.position(), from.rotation());
        // Sets the velocity directly, so unlike an impulse the shot's speed does not depend on its
        // mass.
        if (auto* body = shot->GetComponent<platform::Rigidbody>()) body->velocity = from.forward() * bulletSpeed;
    });
}

void EnemyRobotShooter::EnemyShoot() { Fire("bulletSpawnPoint", -1); }
void EnemyRobotShooter::EnemyShoot_Left() { Fire("bulletDoubleSpawnPoint", 0); }
void EnemyRobotShooter::EnemyShoot_Right() { Fire("bulletDoubleSpawnPoint", 1); }

// Each side runs as its own step, so a failure on the left does not keep the right from firing.
void EnemyRobotShooter::DoubleGallop() {
    EnemyShoot_Left();
    EnemyShoot_Right();
}

// The agent goes off first so that it does not steer against the push, and the body must be
// dynamic before the forces, which a kinematic body ignores. Equal pushes back and up send the
// robot off at 45 degrees: 10 each make about 14.1. The damage comes last, since it can start the
// death, and ReduceEnemyHealth drops it if the robot has not noticed the player.
void EnemyRobotShooter::DisableThings() {
    agent->SetEnabled(false);
    platform::Rigidbody& body = *rgb;
    body.isKinematic = false;
    const Transform& t = *transform();
    body.AddForce(-t.forward() * knockBack, platform::ForceMode::Impulse);
    body.AddForce(t.up() * knockBack, platform::ForceMode::Impulse);
    eFG->ReduceEnemyHealth(knockBackDamage);
}

MECHA_COMPONENT(EnemyRobotShooter) {
    t.Field("rgb", &EnemyRobotShooter::rgb);
    t.Field("wayPoint", &EnemyRobotShooter::wayPoint);
    t.Field("bulletParticle", &EnemyRobotShooter::bulletParticle);
    t.Field("bulletSpawnPoint", &EnemyRobotShooter::bulletSpawnPoint);
    t.Field("bulletDoubleSpawnPoint", &EnemyRobotShooter::bulletDoubleSpawnPoint);
    t.Field("bulletSpeed", &EnemyRobotShooter::bulletSpeed);
    t.Field("targetOther", &EnemyRobotShooter::targetOther);
    t.Field("playerTarget", &EnemyRobotShooter::playerTarget);
    t.Field("isWalker", &EnemyRobotShooter::isWalker);
    t.Field("agent", &EnemyRobotShooter::agent);
    t.Field("eRM", &EnemyRobotShooter::eRM);
    t.Field("eFG", &EnemyRobotShooter::eFG);
    t.Field("random", &EnemyRobotShooter::random);
    t.Field("isTarget", &EnemyRobotShooter::isTarget);
    t.Field("once", &EnemyRobotShooter::once);
    t.Field("timer", &EnemyRobotShooter::timer);
    t.Field("reloading", &EnemyRobotShooter::reloading);
    t.Field("timetrack", &EnemyRobotShooter::timetrack);
    t.Field("distancevalue", &EnemyRobotShooter::distancevalue);
    // Start schedules this one by its string, so the name here and the two there have to stay
    // alike.
    t.Op("WalkingWayPoints", &EnemyRobotShooter::WalkingWayPoints);
    t.Op("AttackPlayer", &EnemyRobotShooter::AttackPlayer);
    t.Op("EnemyShoot", &EnemyRobotShooter::EnemyShoot);
    t.Op("EnemyShoot_Left", &EnemyRobotShooter::EnemyShoot_Left);
    t.Op("EnemyShoot_Right", &EnemyRobotShooter::EnemyShoot_Right);
    t.Op("DoubleGallop", &EnemyRobotShooter::DoubleGallop);
    t.Op("DisableThings", &EnemyRobotShooter::DisableThings);
}

}  // namespace game
