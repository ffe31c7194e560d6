/*
 * Advances a slider a little each frame and, once it is nearly full, loads the scene that follows
 * the active one in the build list.
 */
#include "menus/LoadingScene.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Slider.h"

namespace game {

void LoadingScene::Start() { platform::Time::SetTimeScale(1); }

void LoadingScene::Update() {
    platform::Slider* bar = loading.get();
    if (!bar) {
        if (!asked_) engine().log().Warning("LoadingScene on " + gameObject()->Path() + ": no loading slider assigned");
        asked_ = true;
        return;
    }
    bar->SetValue(bar->value() + platform::Time::timeScale() * kStepPerFrame);
    // asked_ is set before the checks below, so the last-scene warning is not repeated every
    // frame.
    if (bar->value() < kThreshold || asked_) return;
    asked_ = true;
    auto& scenes = platform::SceneManager::Current();
    const int next = scenes.GetActiveScene().buildIndex + 1;
    // With 5 scenes, index 4 gives next = 5 and stays. A negative index needs its own test: -1
    // would give 0 and load the first scene.
    if (scenes.GetActiveScene().buildIndex < 0 || next >= scenes.sceneCountInBuildSettings()) {
        engine().log().Warning("LoadingScene: scene \"" + scenes.GetActiveScene().name +
                               "\" has no next scene in the build list; staying");
        return;
    }
    scenes.LoadScene(next);
}

MECHA_COMPONENT(LoadingScene) { t.Field("loading", &LoadingScene::loading); }

}  // namespace game
