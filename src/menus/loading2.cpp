/*
 * Sets the clock running at normal speed, then loads the next scene by a delayed call to its own
 * LoadingScene.
 */
#include "menus/loading2.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Slider.h"

namespace game {

void loading2::Start() {
    // The pause button leaves this scale at 0, so it is put back to 1 before the delay starts.
    platform::Time::SetTimeScale(1);
    Invoke("LoadingScene", kDelay);
}

void loading2::LoadingScene() { platform::SceneManager::Current().LoadScene("GameScene"); }

MECHA_COMPONENT(loading2) {
    t.Field("loading", &loading2::loading);
    t.Op("LoadingScene", &loading2::LoadingScene);
}

}  // namespace game
