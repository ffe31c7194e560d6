#pragma once
// A music source outside the settings menu: on creation it takes the saved
// music volume.
#include "menus/playerPreferenceManagerScript.h"
#include "platform/core/Behaviour.h"

namespace game {

class musicVolumeAdjustScript : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> playerPreference;  // holds the accessor
    platform::Ref<playerPreferenceManagerScript> pPms;     // found on creation

    void Awake() override;
};

}  // namespace game
