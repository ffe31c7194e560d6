/*
 * Plays a randomly chosen clip as a one-shot each time playsound is called.
 */
#include "effects/Animationsoundcntroller.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"

namespace game {

void Animationsoundcntroller::playsound() {
    if (btnsounds.empty() || !audiosource) {
        // The flag is kept per component, so an animation that calls this on every loop does not
        // flood the log.
        if (!warned_)
            engine().log().Warning("Animationsoundcntroller on '" + gameObject()->name + "': " +
                                   (btnsounds.empty() ? "btnsounds is empty" : "audiosource is not set") + "; no sound plays");
        warned_ = true;
        return;
    }
    // The index has to stay below the size passed as the bound: three clips allow 0, 1 or 2.
    const int k = engine().random().Range(0, static_cast<int>(btnsounds.size()));
    audiosource->PlayOneShot(btnsounds[static_cast<std::size_t>(k)]);
}

MECHA_COMPONENT(Animationsoundcntroller) {
    t.Field("btnsounds", &Animationsoundcntroller::btnsounds);
    t.Field("audiosource", &Animationsoundcntroller::audiosource);
    t.Op("playsound", &Animationsoundcntroller::playsound);
}

}  // namespace game
