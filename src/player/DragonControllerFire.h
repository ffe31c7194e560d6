#pragma once
// The dragon's breath: the fire button pressed switches the breath effect on
// and sets the animation's "dragonfire", released switches both off. The
// wing clip calls Dragonwingsup for its sound.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace platform

namespace game {

class DragonControllerFire : public platform::Behaviour {
public:
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::AudioClip> wingsup;
    platform::Ref<platform::AudioSource> flyingsound;
    platform::Ref<platform::GameObject> _dragonfire;  // the breath effect

    void Dragonfire(bool fire);
    void Dragonwingsup();
    void fireAnimation() {}  // a clip's marker; nothing to do
};

}  // namespace game
