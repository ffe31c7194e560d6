/*
 * Derives the offset from absolute game time instead of adding steps: at speed 0.5 and time 3 s, y
 * is -1.5.
 */
#include "effects/pani.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"

namespace game {

void pani::Start() { rend = GetComponent<platform::Renderer>(); }

void pani::Update() {
    rend->material().SetTextureOffset(platform::Material::kMainTex, {0, -(platform::Time::time() * scrollSpeed)});
}

MECHA_COMPONENT(pani) {
    t.Field("scrollSpeed", &pani::scrollSpeed);
    t.Field("rend", &pani::rend);
}

}  // namespace game
