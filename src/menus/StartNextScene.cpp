/*
 * Waits in a coroutine begun by Start, then loads a scene by build index.
 */
#include "menus/StartNextScene.h"

#include "platform/core/Registry.h"
#include "platform/scene/SceneManager.h"

namespace game {

void StartNextScene::Start() { StartCoroutine(PlayScene()); }

// The index is read after the wait, so a change made meanwhile still counts.
platform::Coroutine StartNextScene::PlayScene() {
    co_await platform::WaitForSeconds{mPlaySceneInSeconds};
    platform::SceneManager::Current().LoadScene(mNextScene);
}

MECHA_COMPONENT(StartNextScene) {
    t.Field("mNextScene", &StartNextScene::mNextScene);
    t.Field("mPlaySceneInSeconds", &StartNextScene::mPlaySceneInSeconds);
}

}  // namespace game
