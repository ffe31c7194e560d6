/*
 * Holds a colour and a size as scene data, with no behaviour.
 */
#include "effects/DrawGizmos.h"

#include "platform/core/Registry.h"

namespace game {



MECHA_COMPONENT(DrawGizmos) {
    t.Field("color", &DrawGizmos::color);
    t.Field("size", &DrawGizmos::size);
}

}  // namespace game
