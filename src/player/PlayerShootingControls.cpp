#include "player/PlayerShootingControls.h"

#include "platform/anim/Animator.h"
#include "platform/core/Registry.h"

namespace game {

MECHA_COMPONENT(PlayerShootingControls) { t.Field("anim", &PlayerShootingControls::anim); }

}  // namespace game
