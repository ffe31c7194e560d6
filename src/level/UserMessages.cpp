/*
 * Shows a blocking prompt each time the object is enabled. With EnableMessageService off, nothing
 * happens at all: no text, no hidden controls, no freeze.
 */
#include "level/UserMessages.h"

#include "level/GameManager.h"
#include "level/UIManager.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace game {

void UserMessages::OnEnable() {
    if (!EnableMessageService) return;
    GameManager::instance->Promptmessage(EnableMessage);
    for (const auto& control : UIManager::instance->hidecontrol) control->SetActive(false);
    platform::Time::SetTimeScale(0);  // until the prompt is closed
}

MECHA_COMPONENT(UserMessages) { t.Base<PromptMessage>(); }

}  // namespace game
