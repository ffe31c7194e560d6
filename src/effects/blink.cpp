/*
 * Start launches one endless coroutine that waits, then puts the next of three textures on the
 * material.
 */
#include "effects/blink.h"

#include "platform/core/Registry.h"
#include "platform/render/Renderer.h"

namespace game {

namespace {
constexpr float kFrame = 0.25f;
}

void blink::Start() { StartCoroutine(Cycle()); }

platform::Coroutine blink::Cycle() {
    const platform::Ref<platform::Texture>* frames[] = {&a, &b, &c};
    for (int i = 0;; i = (i + 1) % 3) {
        // Waiting first keeps the material's initial texture up for 0.25 s before a appears.
        co_await platform::WaitForSeconds{kFrame};
        GetComponent<platform::Renderer>()->material().SetMainTexture(frames[i]->get());
    }
}

MECHA_COMPONENT(blink) {
    t.Field("a", &blink::a);
    t.Field("b", &blink::b);
    t.Field("c", &blink::c);
}

}  // namespace game
