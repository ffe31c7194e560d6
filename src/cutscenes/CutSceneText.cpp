/*
 * Sends one or two caption strings to the game manager, the second from a coroutine so that the
 * wait does not block the frame.
 */
#include "cutscenes/CutSceneText.h"

#include "level/GameManager.h"
#include "platform/core/Registry.h"

namespace game {

namespace {
constexpr float kSecondLineDelay = 4.0f;
}

void CutSceneText::OnEnable() {
    if (!EnableMessageService) return;
    GameManager::instance->Cutscenemessage(message);
    if (secondline) StartCoroutine(secondText());
}

platform::Coroutine CutSceneText::secondText() {
    // message2 is read after the wait, so a change made in the meantime still shows.
    co_await platform::WaitForSeconds{kSecondLineDelay};
    GameManager::instance->Cutscenemessage(message2);
}

MECHA_COMPONENT(CutSceneText) {
    t.Field("message", &CutSceneText::message);
    t.Field("EnableMessageService", &CutSceneText::EnableMessageService);
    t.Field("secondline", &CutSceneText::secondline);
    t.Field("message2", &CutSceneText::message2);
}

}  // namespace game
