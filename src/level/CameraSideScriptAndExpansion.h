#pragma once
// Pins an object to an edge or corner of an orthographic camera's view, and
// stretches it to span the distance between two wall markers (0.1 s after its
// first frame, once the walls have been placed themselves).
//
// In scene data each of the three choices is written as its number (2) or its
// name ("TOP"); a number or name outside the list is refused, naming the field.
#include "platform/core/Behaviour.h"
#include "platform/render/Camera.h"

namespace game {

class CameraSideScriptAndExpansion : public platform::Behaviour {
public:
    enum class ExpansionState { NONE = 0, HORIZONTAL = 1, VERTICAL = 2 };
    enum class PlacementMode { All = 0, EXPAND = 1, SETPOSITION = 2 };
    enum class ScreenEdge { LEFT = 0, RIGHT = 1, TOP = 2, BOTTOM = 3, TOPLEFT = 4, TOPRIGHT = 5, BOTTOMLEFT = 6, BOTTOMRIGHT = 7 };

    ExpansionState myExpansion = ExpansionState::NONE;
    PlacementMode Mode = PlacementMode::All;
    platform::Ref<platform::Transform> walltoporright;
    platform::Ref<platform::Transform> wallbottomorleft;
    ScreenEdge screenEdge = ScreenEdge::LEFT;
    float yOffset = 0;
    float xOffset = 0;
    platform::Ref<platform::Camera> mycam;  // the main camera when unset
    bool isShadow = false;
    bool useAspectRatio = false;

    void Start() override;
    void expand();
};

}  // namespace game
