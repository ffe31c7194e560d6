#pragma once
// A launcher: fires projectiles at its rate while firing, homing missiles
// while target seeking is on and straight shots while it is off.
//
// - StartFiring fires at once when the rate allows and then every
//   `fireInterval` seconds of game time until StopFiring. Stopping and
//   starting again never fires sooner than the rate allows. A frame longer
//   than the interval fires the shots that fell due in it, so the number of
//   shots over a span does not depend on the frame rate (up to 8 shots in one
//   frame; a longer backlog after a stall is dropped).
// - Each shot is a copy of `projectile`, or the built-in missile (a small
//   kinematic trigger sphere carrying a Projectile) when none is set,
//   spawned at `muzzle` (this object when unset) facing its forward.
// - The target is chosen at launch: `target` when it exists and is active,
//   otherwise the nearest active object tagged `targetTag` within `range`
//   of the muzzle, not counting the shooter's own line of objects. Every
//   Projectile in the shot gets it (none while seeking is off) together with
//   the firing object: `shooter`, or this object when unset.
// - An AudioSource on this object plays its clip once per shot.
// - With `fireButton` set (a button of the input layer: "FireMissile", held
//   by an on-screen TouchButton or its keys), each press of it fires one
//   shot while this object is active, at most one per `fireInterval`; a
//   press that comes too soon fires nothing and is not queued.
#include <string>

#include "platform/core/Behaviour.h"

namespace platform {

class MissileLauncher : public Behaviour {
public:
    bool targetSeeking = true;
    bool firing = false;          // set in a scene: fires from the start
    float fireInterval = 0.5f;    // seconds between shots; 0 fires once per frame
    Ref<GameObject> projectile;   // template; none: the built-in missile
    Ref<Transform> muzzle;
    Ref<GameObject> target;
    std::string targetTag = "Enemy";
    float range = 150.0f;
    Ref<GameObject> shooter;
    std::string fireButton;       // empty: fired only by code and scene events

    void StartFiring();
    void StopFiring();
    void SetTargetSeeking(bool seeking) { targetSeeking = seeking; }
    // One shot now, whatever the rate; returns the shot's root object.
    GameObject* Fire();
    // The target a shot fired now would home on, or null.
    GameObject* FindTarget() const;
    int shotsFired() const { return shotsFired_; }

    void Update() override;

private:
    GameObject* SpawnBuiltInMissile(const Vector3& position, const Quaternion& rotation);
    double Now() const;

    double nextShot_ = 0;     // game time at which the next shot may leave
    bool wasFiring_ = false;  // firing at the last update
    int shotsFired_ = 0;
};

}  // namespace platform
