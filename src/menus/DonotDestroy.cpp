/*
 * Keeps the first object alive across scenes and has it load the game after a delay.
 */
#include "menus/DonotDestroy.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/scene/SceneManager.h"

namespace game {

void DonotDestroy::Start() {
    if (env && env.get() != gameObject()) {
        platform::Destroy(gameObject());
        // Leaves before the Invoke, so a duplicate does not schedule a second load.
        return;
    }
    env = gameObject();
    engine().DontDestroyOnLoad(gameObject());
    Invoke("LoadScene", kDelay);
}

void DonotDestroy::LoadScene() { platform::SceneManager::Current().LoadScene("GamePlay"); }

MECHA_COMPONENT(DonotDestroy) { t.Op("LoadScene", &DonotDestroy::LoadScene); }

}  // namespace game
