/*
 * Sends one message through GameManager when its object is enabled and another when it is
 * disabled. Each has its own switch, so an object can announce its start, its end, both or
 * neither.
 */
#include "level/PromptMessage.h"

#include "level/GameManager.h"
#include "platform/core/Registry.h"

namespace game {

void PromptMessage::OnEnable() {
    if (EnableMessageService) GameManager::instance->Promptmessage(EnableMessage);
}

void PromptMessage::OnDisable() {
    if (DisableMessageService) GameManager::instance->Promptmessage(DisableMessage);
}

MECHA_COMPONENT(PromptMessage) {
    t.Field("EnableMessageService", &PromptMessage::EnableMessageService);
    t.Field("DisableMessageService", &PromptMessage::DisableMessageService);
    t.Field("EnableMessage", &PromptMessage::EnableMessage);
    t.Field("DisableMessage", &PromptMessage::DisableMessage);
}

}  // namespace game
