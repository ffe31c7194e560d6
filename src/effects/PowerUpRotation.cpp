/*
 * Turns an object every frame until the first trigger contact with something tagged Player, which
 * spawns the optional effect and destroys the object.
 */
#include "effects/PowerUpRotation.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void PowerUpRotation::Update() { transform()->Rotate({0, 0, 1}, rotationSpeed * platform::Time::deltaTime(), platform::Space::Self); }

void PowerUpRotation::OnTriggerEnter(platform::Collider& other) {
    // A collider attached to a body is judged by the tag on the body's object, so a player made of
    // several colliders needs the tag only there.
    platform::Rigidbody* body = other.attachedRigidbody();
    const platform::GameObject& toucher = body ? *body->gameObject() : *other.gameObject();
    // pickup stops a second contact from spawning the effect again; set to true in scene data, it
    // blocks collection altogether.
    if (!toucher.CompareTag("Player") || pickup) return;
    if (pickupparticle) engine().Instantiate(*pickupparticle, transform()->position(), transform()->rotation());
    pickup = true;
    engine().Destroy(gameObject());
}

void PowerUpRotation::SetRotationSpeed(float speed) { rotationSpeed = speed; }

void PowerUpRotation::SetReverse(bool value) { reverse = value; }

MECHA_COMPONENT(PowerUpRotation) {
    t.Field("rotationSpeed", &PowerUpRotation::rotationSpeed);
    t.Field("reverse", &PowerUpRotation::reverse);
    t.Field("pickup", &PowerUpRotation::pickup);
    t.Field("pickupparticle", &PowerUpRotation::pickupparticle);
    t.Op("SetRotationSpeed", &PowerUpRotation::SetRotationSpeed);
    t.Op("SetReverse", &PowerUpRotation::SetReverse);
}

}  // namespace game
