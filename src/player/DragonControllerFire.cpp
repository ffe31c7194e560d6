/*
 * Keeps the breath animation and the breath effect in step by driving both from one flag, and
 * plays the wing beat on request. It stores no state: the last call to Dragonfire decides.
 */
#include "player/DragonControllerFire.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"

namespace game {

// Each true needs a later false, or the breath stays on.
void DragonControllerFire::Dragonfire(bool fire) {
    anim->SetBool("dragonfire", fire);
    _dragonfire->SetActive(fire);
}

void DragonControllerFire::Dragonwingsup() { flyingsound->PlayOneShot(wingsup); }

MECHA_COMPONENT(DragonControllerFire) {
    using C = DragonControllerFire;
    t.Field("anim", &C::anim);
    t.Field("wingsup", &C::wingsup);
    t.Field("flyingsound", &C::flyingsound);
    t.Field("_dragonfire", &C::_dragonfire);
    t.Op("Dragonfire", &C::Dragonfire);
    t.Op("Dragonwingsup", &C::Dragonwingsup);
    t.Op("fireAnimation", &C::fireAnimation);
}

}  // namespace game
