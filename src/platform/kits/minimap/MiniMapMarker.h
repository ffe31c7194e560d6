#pragma once
// A world object's place on the mini-map: which icon, in what colour and
// size. Every map shows the marker while it is shown (Show/Hide), enabled and
// its object is active in the hierarchy; removing the marker (Remove, or
// removing its object) takes its icon off every map.
//
// When the object lies beyond the map's edge the icon either sits on the
// edge, pointing the way (clampToBorder: objectives, the player's goal), or
// is not drawn (the default: enemies, pickups).
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace platform {

class MiniMapMarker : public Behaviour {
public:
    Ref<Texture> icon;             // none draws a plain square of the colour
    Color color{1, 1, 1, 1};
    float size = 16;               // canvas units
    bool shown = true;
    bool clampToBorder = false;
    bool rotateWithObject = false; // the icon turns with the object's heading

    void Show() { shown = true; }
    void Hide() { shown = false; }
    // Removes this marker (at the end of the frame); its icon leaves the maps.
    void Remove();

    // Whether maps draw it (before the range test).
    bool visible() const { return shown && isActiveAndEnabled(); }

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace platform
