/*
 * Keeps markers and maps in joining order without duplicates, and passes each marker's removal on
 * to the maps.
 */
#include "platform/kits/minimap/MiniMapMarkers.h"

#include <algorithm>

#include "platform/kits/minimap/MiniMap.h"
#include "platform/kits/minimap/MiniMapMarker.h"

namespace platform {

void MiniMapMarkers::AddMarker(MiniMapMarker& marker) {
    if (std::find(markers_.begin(), markers_.end(), &marker) == markers_.end()) markers_.push_back(&marker);
}

void MiniMapMarkers::RemoveMarker(MiniMapMarker& marker) {
    auto it = std::find(markers_.begin(), markers_.end(), &marker);
    if (it == markers_.end()) return;
    // Maps find their icon by this index, so it is taken before the erase: removing B from A, B, C
    // passes 1, and C then moves to 1.
    const std::size_t index = static_cast<std::size_t>(it - markers_.begin());
    markers_.erase(it);
    for (const Ref<MiniMap>& map : maps_)
        if (MiniMap* m = map.get()) m->ForgetMarker(index, marker);
}

void MiniMapMarkers::AddMap(MiniMap& map) {
    for (const Ref<MiniMap>& m : maps_)
        if (m.get() == &map) return;
    maps_.emplace_back(&map);
}

void MiniMapMarkers::RemoveMap(MiniMap& map) {
    // Also drops references whose map is already gone.
    std::erase_if(maps_, [&](const Ref<MiniMap>& m) { return !m || m.get() == &map; });
}

}  // namespace platform
