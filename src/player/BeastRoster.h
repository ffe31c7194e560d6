#pragma once
// The beasts the robot's beast change takes in turn: the dinosaur, the
// panther, the tiger, the dragon and the crocodile. NextBeast (bound before
// the change on the beast button) makes the next one GameManager's beast
// form and points the beast camera at it, so each change into a beast brings
// the next of them. The first is the beast form before any change, the one a
// level's direct switch (dinoMode) brings.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class FollowCamera;
}

namespace game {

class BeastRoster : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::GameObject>> beasts;
    platform::Ref<platform::FollowCamera> beastCamera;
    int next = 0;  // the beast the next change brings

    void Start() override;
    void NextBeast();

private:
    void Bring(int index);
};

}  // namespace game
