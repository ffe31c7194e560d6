/*
 * Accumulates a texture offset each frame and writes it to the material.
 */
#include "effects/Animationtexture.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"

namespace game {

void Animationtexture::LateUpdate() {
    // The offset advances even while the renderer is disabled; at the default speed, 2 s move it
    // by -1 in x.
    uvOffset += Animationspeed * platform::Time::deltaTime();
    auto* renderer = GetComponent<platform::Renderer>();
    if (renderer && renderer->enabled()) renderer->material().SetTextureOffset(platform::Material::kMainTex, uvOffset);
}

MECHA_COMPONENT(Animationtexture) {
    t.Field("Animationspeed", &Animationtexture::Animationspeed);
    t.Field("uvOffset", &Animationtexture::uvOffset);
}

}  // namespace game
