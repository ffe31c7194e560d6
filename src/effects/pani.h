#pragma once
// Scrolls its renderer's main texture downwards with the game clock (a flowing belt, a waterfall).
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class Renderer;
}

namespace game {

class pani : public platform::Behaviour {
public:
    float scrollSpeed = 0.5f;
    platform::Ref<platform::Renderer> rend;  // its own, taken before the first frame
    void Start() override;
    void Update() override;
};

}  // namespace game
