#pragma once
// A rendered object that cycles its material through three textures, a
// quarter second each, on game time (it stops while the game is paused).
#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"

namespace platform {
class Texture;
}

namespace game {

class blink : public platform::Behaviour {
public:
    platform::Ref<platform::Texture> a, b, c;

    void Start() override;
    platform::Coroutine Cycle();
};

}  // namespace game
