#pragma once
// The harbour's backdrop: three shots shown in turn for as long as the object
// is active. It hides nothing and reports nothing.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"

namespace game {

class Cutscenecontroller_ShipLevel : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::GameObject>> cutscene;  // at least 3
    std::vector<float> time;                                    // at least 3, seconds

    void OnEnable() override;
    platform::Coroutine waitforscene();
};

}  // namespace game
