#pragma once
// Narrates the level through GameManager's prompt panel, exactly as
// PromptMessage does; levels use either name.
#include "level/PromptMessage.h"

namespace game {

class AlertMessages : public PromptMessage {};

}  // namespace game
