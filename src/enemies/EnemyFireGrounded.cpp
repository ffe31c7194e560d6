/*
 * Walks a gunner, aims and fires it at the player's form in play, and takes it through death.
 * Update looks the target up afresh each frame, and its range test drives the Fire parameter, the
 * volley timer and a one-time Shoot start that triggerAnime arms. ReduceEnemyHealth sets dead,
 * which Update checks before it turns or fires. Animator uses are guarded against null, so a
 * gunner without one still shoots and dies.
 */
#include "enemies/EnemyFireGrounded.h"

#include "level/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"

namespace game {

using platform::Transform;
using platform::Vector3;

void EnemyFireGrounded::Start() {
    rb = GetComponent<platform::Rigidbody>();
    // An Animator on this object replaces the assigned one; if there is none, the assigned
    // reference stays.
    if (auto* own = GetComponent<platform::Animator>()) anime = own;
    // The string names the method, and the same string registers it as an Op below, so keep the
    // two alike.
    Invoke("StopMovement", stopMovementDelay);
}

void EnemyFireGrounded::OnAnimatorMove() {
    platform::Animator* a = anime.get();
    if (!a) return;
    Transform& t = *transform();
    // Speed comes from the clip through the parameter and is scaled by frame time: WalkSpeed 2 in
    // a 0.02 s frame moves the gunner 0.04 units along its forward axis.
    t.SetPosition(t.position() + t.forward() * a->GetFloat("WalkSpeed") * platform::Time::deltaTime());
}

void EnemyFireGrounded::SetFire(bool fire) {
    if (platform::Animator* a = anime.get()) a->SetBool("Fire", fire);
}

void EnemyFireGrounded::Update() {
    // Uses the target found in the previous frame, before the lookup below replaces it; on the
    // first frame it may still be null.
    if (Transform* last = target.get()) mainCanvas->transform().LookAt(last->position());
    platform::GameObject* form = kill::ActivePlayer();
    target = form ? &form->transform() : nullptr;
    Transform& self = *transform();
    // The null test has to come first, because target is null whenever form is. With maxRange 400
    // the reach is 20 units: an offset of (12, 0, 16) gives 144 + 256 = 400, which is not below
    // 400 and so is out of range.
    const bool inRange = form && glm::dot(target->position() - self.position(), target->position() - self.position()) <
                                     maxRange;
    if (!inRange) {
        SetFire(false);
        isInRange = false;
        StopAnimation();
        return;
    }
    SetFire(true);
    isInRange = true;
    if (dead) return;
    const Vector3 aim = target->position();
    self.LookAt(aim);
    // LookAt also pitches the body toward a higher or lower target; keeping only the yaw holds it
    // upright. The muzzles below aim for themselves, so their shots still follow the height
    // difference.
    if (lockToY) self.SetEulerAngles({0, self.eulerAngles().y, 0});
    const GameManager& gm = *GameManager::instance;
    const float now = platform::Time::time();
    if (!(gm.gameOver && gm.isTransforming) && now > nextFireTime) {
        // The next volley is due fireRate seconds after this one, not after the time it was due,
        // so a long pause out of range is not made up with a burst.
        nextFireTime = now;
        for (const auto& muzzle : bulletSpawnLocation) {
            Transform& m = *muzzle;
            m.LookAt(aim);
            platform::Instantiate(*bullet, m.position(), m.rotation());
        }
        nextFireTime += fireRate;
    }
    if (triggerAnime) {
        // Cleared here and set again by StopAnimation, so StartAnimation runs once per stay in
        // range.
        triggerAnime = false;
        StartAnimation();
    }
}

void EnemyFireGrounded::StartAnimation() {
    startFire = true;
    if (platform::Animator* a = anime.get()) a->SetBool("Shoot", true);
}

// Runs each frame out of range and re-arms the start for the next approach. It leaves the Shoot
// parameter as it is; StopMovement is what clears that.
void EnemyFireGrounded::StopAnimation() {
    startFire = false;
    triggerAnime = true;
}

void EnemyFireGrounded::StopMovement() {
    if (platform::Animator* a = anime.get()) a->SetBool("Shoot", false);
}

void EnemyFireGrounded::Explode() {
    for (auto* body : gameObject()->GetComponentsInChildren<platform::Rigidbody>()) body->isKinematic = false;
    for (auto* box : gameObject()->GetComponentsInChildren<platform::BoxCollider>()) box->SetEnabled(true);
}

// The slider follows every hit, also after death, while the steps below the check run for the
// first lethal hit only.
void EnemyFireGrounded::ReduceEnemyHealth(float damage) {
    enemyHealth -= damage;
    steps_.Run(*this, "healthSlider", [&] { healthSlider->SetValue(enemyHealth); });
    if (enemyHealth > 0 || dead) return;
    // Set before the payout, so a later hit cannot pay the points again.
    dead = true;
    steps_.Run(*this, "kill report", [&] { kill::Pay(destroyPoints); });
    Transform& t = *transform();
    if (t.childCount() > 0 && t.GetChild(0)->gameObject()->CompareTag("SparkEffect")) {
        t.GetChild(0)->gameObject()->SetActive(true);
        Explode();
        if (platform::Animator* a = anime.get()) a->SetEnabled(false);
    }
    if (platform::Animator* a = anime.get()) a->SetTrigger("Dead");
    steps_.Run(*this, "mainCanvas", [&] { mainCanvas->SetActive(false); });
    // Detached, the body no longer moves or goes with its former parent during the removal delay.
    t.SetParent(nullptr);
    if (platform::Rigidbody* body = rb.get()) platform::Destroy(body);
    platform::Destroy(gameObject(), removeDelay);
    steps_.Run(*this, "mini-map marker", [&] { kill::RemoveMarker(*gameObject()); });
}

MECHA_COMPONENT(EnemyFireGrounded) {
    t.Field("bullet", &EnemyFireGrounded::bullet);
    t.Field("target", &EnemyFireGrounded::target);
    t.Field("bulletSpawnLocation", &EnemyFireGrounded::bulletSpawnLocation);
    t.Field("fireRate", &EnemyFireGrounded::fireRate);
    t.Field("maxRange", &EnemyFireGrounded::maxRange);
    t.Field("enemyHealth", &EnemyFireGrounded::enemyHealth);
    t.Field("mainCanvas", &EnemyFireGrounded::mainCanvas);
    t.Field("healthSlider", &EnemyFireGrounded::healthSlider);
    t.Field("anime", &EnemyFireGrounded::anime);
    t.Field("destroyPoints", &EnemyFireGrounded::destroyPoints);
    t.Field("lockToY", &EnemyFireGrounded::lockToY);
    t.Field("triggerAnime", &EnemyFireGrounded::triggerAnime);
    t.Field("startFire", &EnemyFireGrounded::startFire);
    t.Field("isInRange", &EnemyFireGrounded::isInRange);
    t.Field("nextFireTime", &EnemyFireGrounded::nextFireTime);
    t.Field("dead", &EnemyFireGrounded::dead);
    t.Field("rb", &EnemyFireGrounded::rb);
    t.Op("ReduceEnemyHealth", &EnemyFireGrounded::ReduceEnemyHealth);
    t.Op("StartAnimation", &EnemyFireGrounded::StartAnimation);
    t.Op("StopAnimation", &EnemyFireGrounded::StopAnimation);
    t.Op("StopMovement", &EnemyFireGrounded::StopMovement);
    t.Op("Explode", &EnemyFireGrounded::Explode);
}

}  // namespace game
