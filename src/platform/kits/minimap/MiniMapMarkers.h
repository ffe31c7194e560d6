#pragma once
// The engine's list of live mini-map markers and maps. A marker joins when it
// wakes and leaves when it is removed; each map keeps one icon per listed
// marker, in list order, and is told at once when a marker leaves so that its
// icon goes with it (no icon outlives its marker, not even for one drawn
// frame).
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace platform {

class Engine;
class MiniMap;
class MiniMapMarker;

class MiniMapMarkers : public EngineSystem {
public:
    explicit MiniMapMarkers(Engine&) {}

    void AddMarker(MiniMapMarker& marker);
    void RemoveMarker(MiniMapMarker& marker);
    void AddMap(MiniMap& map);
    void RemoveMap(MiniMap& map);

    // Every marker that has woken and not yet been removed, in joining order.
    const std::vector<MiniMapMarker*>& markers() const { return markers_; }

private:
    std::vector<MiniMapMarker*> markers_;
    std::vector<Ref<MiniMap>> maps_;
};

}  // namespace platform
