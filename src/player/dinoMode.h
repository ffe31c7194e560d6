#pragma once
// On a level object: each time the object is activated it puts the player
// in the dinosaur form (dinomode) and then in the helicopter form
// (helimode) at once, without a change animation. With both set the
// helicopter form is the one left in play.
#include "platform/core/Behaviour.h"

namespace game {

class dinoMode : public platform::Behaviour {
public:
    bool dinomode = false;
    bool helimode = false;

    void OnEnable() override;
};

}  // namespace game
