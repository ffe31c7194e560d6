#pragma once
// Hides the listed panels while its object is active and shows every one of
// them again when it is deactivated.
#include <vector>

#include "platform/core/Behaviour.h"

namespace game {

class HidePanel : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::GameObject>> _Panel;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
