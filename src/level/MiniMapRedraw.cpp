/*
 * Each LateUpdate decides whether the map camera is enabled for this frame, comparing the map with
 * the centre and heading stored at the last redraw. It has to run after the map has updated, which
 * the registered priority arranges.
 */
#include "level/MiniMapRedraw.h"

#include <cmath>

#include "platform/core/Registry.h"
#include "platform/kits/minimap/MiniMap.h"
#include "platform/render/Camera.h"

namespace game {

void MiniMapRedraw::LateUpdate() {
    platform::MiniMap* m = map.get();
    platform::Camera* camera = m ? m->mapCamera.get() : nullptr;
    if (!camera) return;
    const platform::Vector2 c = m->center();
    // With redrawFrames at 30, a still map skips 29 frames and draws on the 30th.
    const bool redraw = !drawn_ || frames_ + 1 >= redrawFrames || glm::length(c - center_) >= redrawDistance ||
                        std::fabs(m->heading() - heading_) > 0.5f;
    if (redraw) {
        drawn_ = true;
        // Stored only on a redraw, so slow movement adds up until it passes the limit.
        center_ = c;
        heading_ = m->heading();
        frames_ = 0;
    } else {
        ++frames_;
    }
    camera->SetEnabled(redraw);
}

// Switched off, the map's camera draws every frame again.
void MiniMapRedraw::OnDisable() {
    // Forces a redraw on the first LateUpdate after the component is enabled again.
    drawn_ = false;
    if (platform::MiniMap* m = map.get())
        if (platform::Camera* camera = m->mapCamera.get()) camera->SetEnabled(true);
}

MECHA_COMPONENT(MiniMapRedraw) {
    t.Priority(MiniMapRedraw::kLateOrder);
    t.Field("map", &MiniMapRedraw::map);
    t.Field("redrawDistance", &MiniMapRedraw::redrawDistance);
    t.Field("redrawFrames", &MiniMapRedraw::redrawFrames);
}

}  // namespace game
