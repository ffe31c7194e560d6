/*
 * Ties a marker's life to the engine-wide list: waking adds it, and destruction takes it out, upon
 * which the list has each map drop the icon.
 */
#include "platform/kits/minimap/MiniMapMarker.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/kits/minimap/MiniMapMarkers.h"

namespace platform {

// Destroys this component, not its object; the list entry goes when OnDestroy runs.
void MiniMapMarker::Remove() { engine().Destroy(this); }

void MiniMapMarker::Awake() { engine().System<MiniMapMarkers>().AddMarker(*this); }

void MiniMapMarker::OnDestroy() {
    // FindSystem: while the engine shuts down the list may already be gone.
    if (MiniMapMarkers* list = engine().FindSystem<MiniMapMarkers>()) list->RemoveMarker(*this);
}

}  // namespace platform

using platform::MiniMapMarker;
MECHA_COMPONENT(MiniMapMarker) {
    t.Field("icon", &MiniMapMarker::icon);
    t.Field("color", &MiniMapMarker::color);
    t.Field("size", &MiniMapMarker::size);
    t.Field("shown", &MiniMapMarker::shown);
    t.Field("clampToBorder", &MiniMapMarker::clampToBorder);
    t.Field("rotateWithObject", &MiniMapMarker::rotateWithObject);
    // Show and Hide only set the flag, so a hidden marker keeps its place in the list.
    t.Op("Show", &MiniMapMarker::Show);
    t.Op("Hide", &MiniMapMarker::Hide);
    t.Op("Remove", &MiniMapMarker::Remove);
}
