#include "player/Robot_Landing.h"

#include "level/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "player/HitTargets.h"

namespace game {

void Robot_Landing::Start() {
    started_ = true;
    anim = GetComponent<platform::Animator>();
    platform::GameObject* robot = player.get();
    if (dropHeight <= 0 || !robot || !robot->isInScene()) return;
    // A level begun as another form (a beast level) has no robot to land:
    // the model would fall where the robot waits in the rig, the plaza.
    const GameManager* gm = GameManager::instance.get();
    if (gm && gm->activePlayer && gm->activePlayer.get() != robot) {
        gameObject()->SetActive(false);
        return;
    }
    handsOver_ = true;
    const platform::Transform& start = robot->transform();
    transform()->SetPositionAndRotation(start.position() + platform::Vector3(0, dropHeight, 0), start.rotation());
    robot->SetActive(false);
}

void Robot_Landing::OnTriggerEnter(platform::Collider& other) {
    // Contacts reported before its first frame come from where the model was
    // made, not from where it falls.
    if (!started_) return;
    if (other.gameObject()->layer == 0) anim->SetBool("land", true);
}

void Robot_Landing::landingsuccess() {
    platform::Transform& self = *transform();
    const platform::Vector3 point = self.GetChild(3)->position();
    hit::Spawn(effect, {point.x, kImpactHeight, point.z}, platform::math::Euler(90, 0, 0), kImpactLifetime);
    if (handsOver_) {
        platform::GameObject* robot = player.get();
        const GameManager* gm = GameManager::instance.get();
        if (robot && !robot->activeSelf() && (!gm || gm->activePlayer.get() == robot)) {
            robot->transform().SetPositionAndRotation(self.position(), self.rotation());
            robot->SetActive(true);
        }
    } else {
        platform::Instantiate(*player, self.position(), self.rotation());
    }
    gameObject()->SetActive(false);
}

MECHA_COMPONENT(Robot_Landing) {
    t.Field("anim", &Robot_Landing::anim);
    t.Field("player", &Robot_Landing::player);
    t.Field("effect", &Robot_Landing::effect);
    t.Field("dropHeight", &Robot_Landing::dropHeight);
    t.Op("landingsuccess", &Robot_Landing::landingsuccess);
}

}  // namespace game
