/*
 * Cycles through three shots in one endless coroutine, started on activation only once both lists
 * are known to be long enough, because the loop indexes them without checking again.
 */
#include "cutscenes/Cutscenecontroller_ShipLevel.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace game {

namespace {
constexpr std::size_t kShots = 3;
}

void Cutscenecontroller_ShipLevel::OnEnable() {
    if (cutscene.size() < kShots || time.size() < kShots) {
        engine().log().Warning("Cutscenecontroller_ShipLevel on '" + gameObject()->name + "': needs 3 shots and 3 times, has " +
                               std::to_string(cutscene.size()) + " and " + std::to_string(time.size()) + "; nothing plays");
        return;
    }
    StartCoroutine(waitforscene());
}

platform::Coroutine Cutscenecontroller_ShipLevel::waitforscene() {
    for (;;) {
        for (std::size_t k = 0; k < kShots; ++k) {
            // Every listed object goes off first, including entries past the third, which never
            // get a turn. A null entry at k therefore leaves no listed shot showing for that time.
            for (const auto& shot : cutscene)
                if (shot) shot->SetActive(false);
            if (cutscene[k]) cutscene[k]->SetActive(true);
            // A shot of no length still lasts a frame, so the loop cannot stall the game.
            if (time[k] > 0) co_await platform::WaitForSeconds{time[k]};
            else co_await platform::NextFrame();
        }
    }
}

MECHA_COMPONENT(Cutscenecontroller_ShipLevel) {
    t.Field("cutscene", &Cutscenecontroller_ShipLevel::cutscene);
    t.Field("time", &Cutscenecontroller_ShipLevel::time);
}

}  // namespace game
