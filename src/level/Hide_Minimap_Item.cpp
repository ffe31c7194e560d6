#include "level/Hide_Minimap_Item.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/kits/minimap/MiniMapMarker.h"

namespace game {

void Hide_Minimap_Item::OnEnable() {
    auto* marker = GetComponent<platform::MiniMapMarker>();
    if (!marker) throw platform::MissingReference("no MiniMapMarker beside " + platform::Engine::Describe(this));
    marker->Show();
}

void Hide_Minimap_Item::OnDisable() {
    // A marker already removed with its object has left the maps anyway.
    if (auto* marker = GetComponent<platform::MiniMapMarker>()) marker->Hide();
}

MECHA_COMPONENT(Hide_Minimap_Item) {}

}  // namespace game
