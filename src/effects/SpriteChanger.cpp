#include "effects/SpriteChanger.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/render/Material.h"

namespace game {

void SpriteChanger::OnEnable() { SelectRandomEffect(); }

void SpriteChanger::SelectRandomEffect() {
    const int count = static_cast<int>(sprites.size());
    if (count == 0 || !mat) return;
    // Drawing among the textures still allowed is the same as drawing again
    // until one is allowed, and cannot spin when saved history rules out all.
    auto allowed = [&] {
        std::vector<int> ks;
        for (int i = 0; i < count; ++i)
            if (i != last && std::find(previous.begin(), previous.end(), i) == previous.end()) ks.push_back(i);
        return ks;
    };
    if (static_cast<int>(previous.size()) >= count) previous.clear();
    std::vector<int> candidates = allowed();
    if (candidates.empty()) {
        previous.clear();
        candidates = allowed();
    }
    // A single texture has no other to follow it: it shows again.
    const int k = candidates.empty() ? 0 : candidates[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(candidates.size())))];
    previous.push_back(k);
    last = k;
    mat->SetMainTexture(sprites[static_cast<std::size_t>(k)].get());
}

MECHA_COMPONENT(SpriteChanger) {
    t.Field("sprites", &SpriteChanger::sprites);
    t.Field("mat", &SpriteChanger::mat);
    t.Field("last", &SpriteChanger::last);
    t.Field("previous", &SpriteChanger::previous);
    t.Op("SelectRandomEffect", &SpriteChanger::SelectRandomEffect);
}

}  // namespace game
