#pragma once
// The "level up" badge of the victory screen: shows the next level's number
// and, 2 s after activation, counts it up on the badge's text.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

namespace game {

class LevelUp : public platform::Behaviour {
public:
    static constexpr float kShowDelay = 2.0f;

    platform::Ref<platform::GameObject> levelup;
    platform::Ref<platform::Text> leveluptext;  // carries a CounnterEffect
    int levelno = 0;

    void OnEnable() override;
    void showLevelUp();
};

}  // namespace game
