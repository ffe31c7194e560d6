#include "player/Robot_Landing.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "player/HitTargets.h"

namespace game {

void Robot_Landing::Start() { anim = GetComponent<platform::Animator>(); }

void Robot_Landing::OnTriggerEnter(platform::Collider& other) {
    if (other.gameObject()->layer == 0) anim->SetBool("land", true);
}

void Robot_Landing::landingsuccess() {
    platform::Transform& self = *transform();
    const platform::Vector3 point = self.GetChild(3)->position();
    hit::Spawn(effect, {point.x, kImpactHeight, point.z}, platform::math::Euler(90, 0, 0), kImpactLifetime);
    platform::Instantiate(*player, self.position(), self.rotation());
    gameObject()->SetActive(false);
}

MECHA_COMPONENT(Robot_Landing) {
    t.Field("anim", &Robot_Landing::anim);
    t.Field("player", &Robot_Landing::player);
    t.Field("effect", &Robot_Landing::effect);
    t.Op("landingsuccess", &Robot_Landing::landingsuccess);
}

}  // namespace game
