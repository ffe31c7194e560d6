#pragma once
// Keeps its object's mini-map marker in step with the object: shown while
// the object is active, hidden while it is not.
#include "platform/core/Behaviour.h"

namespace game {

class Hide_Minimap_Item : public platform::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
