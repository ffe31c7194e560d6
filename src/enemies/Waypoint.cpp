/*
 * Switches off the object's renderer at start, if it has one, and leaves the object itself active.
 */
#include "enemies/Waypoint.h"

#include "platform/core/Registry.h"
#include "platform/render/Renderer.h"

namespace game {

void Waypoint::Start() {
    if (auto* marker = GetComponent<platform::Renderer>()) marker->SetEnabled(false);
}

MECHA_COMPONENT(Waypoint) {}

}  // namespace game
