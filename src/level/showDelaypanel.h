#pragma once
// Shows a panel 1 s after its own activation and freezes the game behind it.
#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"

namespace game {

class showDelaypanel : public platform::Behaviour {
public:
    static constexpr float kDelay = 1.0f;

    platform::Ref<platform::GameObject> showobject;

    void OnEnable() override;

private:
    platform::Coroutine ShowAfterDelay();
};

}  // namespace game
