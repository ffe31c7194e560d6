#pragma once
// Cash pickups: touching a body tagged "pickup" adds cashPerPickup to the saved
// cash, shows it and reveals the home object. The score text and the home are
// found by their tags ("score", "home") before the first frame.
#include "platform/core/Behaviour.h"

namespace platform {
class Text;
}

namespace game {

class pickup : public platform::Behaviour {
public:
    static constexpr int cashPerPickup = 100;

    platform::Ref<platform::Text> cashText;
    // Shared by every pickup: the home shown once cash is collected.
    static inline platform::Ref<platform::GameObject> house;

    void Start() override;
    void OnCollisionEnter(const platform::Collision& hit) override;

    void Pick();
};

}  // namespace game
