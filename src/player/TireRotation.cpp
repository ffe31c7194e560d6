/*
 * Sets the rotation rather than adding to it, so no error builds up.
 */
#include "player/TireRotation.h"

#include "platform/core/Registry.h"

namespace game {

void TireRotation::Update() { transform()->SetRotation(tire->transform().rotation()); }

MECHA_COMPONENT(TireRotation) { t.Field("tire", &TireRotation::tire); }

}  // namespace game
