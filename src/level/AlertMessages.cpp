/*
 * Registers the component on top of PromptMessage, adding nothing of its own.
 */
#include "level/AlertMessages.h"

#include "platform/core/Registry.h"

namespace game {

MECHA_COMPONENT(AlertMessages) { t.Base<PromptMessage>(); }

}  // namespace game
