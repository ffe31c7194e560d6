#pragma once
// On the level-complete panel: one second after it opens, offers the rate-us
// dialogue after the third, sixth and tenth level until the player has
// rated; otherwise (and once rated) manages the panel's native ads.
#include "menus/MenuSteps.h"
#include "platform/core/Behaviour.h"

namespace game {

class oneneblecomplete : public platform::Behaviour {
public:
    static constexpr float kDelay = 1.0f;

    ObjectList nativead;
    ObjectRef rateus;
    int levelno = 0;

    void OnEnable() override;
    void EnableDelay();

    // The 0-based level indices after which the dialogue is offered.
    static bool OffersRating(int levelIndex) { return levelIndex == 2 || levelIndex == 5 || levelIndex == 9; }
};

}  // namespace game
