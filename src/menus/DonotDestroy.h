#pragma once
// An object kept across scene loads that loads "GamePlay" three seconds after
// it starts. One such object lives at a time: a second one (its scene loaded
// again) removes itself and leaves the first in charge.
#include "platform/core/Behaviour.h"

namespace game {

class DonotDestroy : public platform::Behaviour {
public:
    static constexpr float kDelay = 3.0f;

    static inline platform::Ref<platform::GameObject> env;

    void Start() override;
    void LoadScene();
};

}  // namespace game
