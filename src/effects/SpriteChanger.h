#pragma once
// A material that shows a random texture of its list each time the object is
// activated: every texture once per cycle, never the same twice in a row. With
// one texture it shows that one; with none it does nothing.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class Material;
class Texture;
}  // namespace platform

namespace game {

class SpriteChanger : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::Texture>> sprites;
    platform::Ref<platform::Material> mat;
    int last = 0;               // the texture shown last
    std::vector<int> previous;  // textures shown in this cycle

    void OnEnable() override;
    void SelectRandomEffect();
};

}  // namespace game
