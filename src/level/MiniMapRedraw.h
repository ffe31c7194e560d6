#pragma once
// Keeps the mini-map's top-down camera from drawing the world every frame:
// the picture it leaves in its texture stays on the map until the map's
// centre has moved `redrawDistance` metres (about a texel), or
// `redrawFrames` frames have passed (cars and enemies move under it), or the
// map turned. The markers are the map's own icons and move every frame.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {
class MiniMap;
}

namespace game {

class MiniMapRedraw : public platform::Behaviour {
public:
    static constexpr int kLateOrder = 1001;  // after the map has placed its camera

    platform::Ref<platform::MiniMap> map;
    float redrawDistance = 0.5f;
    int redrawFrames = 30;

    void LateUpdate() override;
    void OnDisable() override;

    // Frames since the camera last drew (0: it draws this frame).
    int framesSinceDrawn() const { return frames_; }

private:
    bool drawn_ = false;
    platform::Vector2 center_{0, 0};
    float heading_ = 0;
    int frames_ = 0;
};

}  // namespace game
