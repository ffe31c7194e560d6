#include "level/AlertMessages.h"

#include "level/GameManager.h"
#include "platform/core/Registry.h"

namespace game {

void AlertMessages::OnEnable() {
    if (EnableMessageService) GameManager::instance->Promptmessage(EnableMessage);
}

void AlertMessages::OnDisable() {
    if (DisableMessageService) GameManager::instance->Promptmessage(DisableMessage);
}

MECHA_COMPONENT(AlertMessages) {
    t.Field("EnableMessageService", &AlertMessages::EnableMessageService);
    t.Field("DisableMessageService", &AlertMessages::DisableMessageService);
    t.Field("EnableMessage", &AlertMessages::EnableMessage);
    t.Field("DisableMessage", &AlertMessages::DisableMessage);
}

}  // namespace game
