/*
 * Runs the two attacks as timed sequences: a button handler raises the attack layer, fires a
 * trigger, locks the buttons and leaves two delayed calls, one to lower the layer and one to
 * unlock. The clip events run beside this and only switch hit volumes or play steps. Delayed calls
 * go by name, so those strings must match the Ops registered at the end.
 */
#include "player/DinoController.h"

#include "menus/MenuSteps.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"

namespace game {

namespace {

// Seconds from the button press. Each lock outlasts its layer time, by 0.1 s for the long attack
// and 0.05 s for the bite, so the layer is back at weight 0 before the buttons can start another
// attack.
constexpr float kLongAttackLayer = 3.5f;
constexpr float kLongAttackLock = 3.6f;
constexpr float kBiteLayer = 0.7f;
constexpr float kBiteLock = 0.75f;

}  // namespace

void DinoController::OnDisable() {
    if (!gameObject()->isInScene()) return;  // removal: the references may be gone
    if (attack1) attack1->SetActive(false);
    if (attack2) attack2->SetActive(false);
}

void DinoController::Attack_1() {
    anim->SetLayerWeight(kAttackLayer, 1);
    anim->SetTrigger("attack1");
    Invoke("StopLayerWeight", kLongAttackLayer);
    OnBtnInteractible(kLongAttackLock);
}

// Timeline: at 0 s the weight is 1 and the buttons are off, at 0.7 s the weight is 0, at 0.75 s
// the buttons are on again.
void DinoController::Attack_2_roar() {
    anim->SetLayerWeight(kAttackLayer, 1);
    anim->SetTrigger("attack2");
    Invoke("StopLayerWeight", kBiteLayer);
    OnBtnInteractible(kBiteLock);
    biteaudiosource->PlayOneShot(bitesound);
}

// Locks now and unlocks after `time` seconds; the unlock is queued first but runs later.
void DinoController::OnBtnInteractible(float time) {
    Invoke("OffBtnInteractible", time);
    SetButtons(false);
}

void DinoController::OffBtnInteractible() { SetButtons(true); }

void DinoController::SetButtons(bool interactable) {
    for (const auto& button : attackbtn) button->interactable = interactable;
}

void DinoController::StopLayerWeight() { anim->SetLayerWeight(kAttackLayer, 0); }

void DinoController::Attack1() { attack1->SetActive(true); }
void DinoController::Attack1_False() { attack1->SetActive(false); }
void DinoController::Attack2() { attack2->SetActive(true); }
void DinoController::Attack2_False() { attack2->SetActive(false); }
// footAudio needs two clips in the order right, left: FR takes index 0, FL index 1.
void DinoController::FR() { myAudio->PlayOneShot(Listed(footAudio, 0, "footAudio")); }
void DinoController::FL() { myAudio->PlayOneShot(Listed(footAudio, 1, "footAudio")); }

MECHA_COMPONENT(DinoController) {
    using C = DinoController;
    t.Field("anim", &C::anim);
    t.Field("myAudio", &C::myAudio);
    t.Field("footAudio", &C::footAudio);
    t.Field("attack1", &C::attack1);
    t.Field("attack2", &C::attack2);
    t.Field("attackbtn", &C::attackbtn);
    t.Field("biteaudiosource", &C::biteaudiosource);
    t.Field("bitesound", &C::bitesound);

    t.Op("Attack_1", &C::Attack_1);
    t.Op("Attack_2_roar", &C::Attack_2_roar);
    t.Op("Attack1", &C::Attack1);
    t.Op("Attack1_False", &C::Attack1_False);
    t.Op("Attack2", &C::Attack2);
    t.Op("Attack2_False", &C::Attack2_False);
    t.Op("FR", &C::FR);
    t.Op("FL", &C::FL);
    t.Op("StopLayerWeight", &C::StopLayerWeight);
    t.Op("OffBtnInteractible", &C::OffBtnInteractible);
    t.Op("OnBtnInteractible", &C::OnBtnInteractible);
}

}  // namespace game
