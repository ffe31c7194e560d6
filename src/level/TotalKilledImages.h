#pragma once
// Picks the picture of its object's Image from the level chosen in the
// alternate level flow (saved "Level").
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"

namespace game {

class TotalKilledImages : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::Texture>> totalKilled = std::vector<platform::Ref<platform::Texture>>(4);
    int levelvalue = 0;

    void Start() override;
};

}  // namespace game
