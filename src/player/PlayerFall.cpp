/*
 * Watches the form's height and, once it is too low, holds the game paused and reports defeat to
 * UIManager once.
 */
#include "player/PlayerFall.h"

#include "level/UIManager.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace game {

void PlayerFall::Update() {
    if (transform()->position().y >= kFallHeight) return;
    platform::Time::SetTimeScale(0);
    if (defeatShown_) return;
    defeatShown_ = true;
    UIManager::instance->GameOverUI(false);
}

MECHA_COMPONENT(PlayerFall) {}

}  // namespace game
