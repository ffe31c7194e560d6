#pragma once
// The dinosaur form ("Dino"): its two attacks, a long one and a short
// roar-bite, on animation layer 1, each locking the form's attack buttons a
// little longer than the layer plays (3.6 s and 0.75 s). Its walking is the
// character kit's. The clips switch the two hit volumes and play footsteps.
//
// Switched off in the middle of an attack (a form change), it switches both
// hit volumes off: the clip event that would have ended them never comes.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class AudioClip;
class AudioSource;
class Button;
}  // namespace platform

namespace game {

class DinoController : public platform::Behaviour {
public:
    static constexpr int kAttackLayer = 1;

    platform::Ref<platform::Animator> anim;  // layer 1 is the attack layer
    platform::Ref<platform::AudioSource> myAudio;
    std::vector<platform::Ref<platform::AudioClip>> footAudio;  // right foot, left foot
    platform::Ref<platform::GameObject> attack1;
    platform::Ref<platform::GameObject> attack2;
    std::vector<platform::Ref<platform::Button>> attackbtn;
    platform::Ref<platform::AudioSource> biteaudiosource;
    platform::Ref<platform::AudioClip> bitesound;

    void OnDisable() override;

    // ---- Buttons ----------------------------------------------------------
    void Attack_1();
    void Attack_2_roar();

    // ---- Clip events -------------------------------------------------------
    void Attack1();
    void Attack1_False();
    void Attack2();
    void Attack2_False();
    void FR();
    void FL();

    // ---- Delayed calls -------------------------------------------------------
    void StopLayerWeight();
    void OffBtnInteractible();
    void OnBtnInteractible(float time);

private:
    void SetButtons(bool interactable);
};

}  // namespace game
