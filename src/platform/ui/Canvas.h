#pragma once
// The root of a screen-space user interface: its elements are laid out in
// canvas units and drawn over the 3D view. With ScaleWithScreenSize the
// canvas keeps its layout at `referenceResolution` and scales to the screen,
// matching the width (matchWidthOrHeight 0), the height (1) or a blend in
// between (on a logarithmic scale, so a screen twice as wide and half as high
// scales by 1 at 0.5). With ConstantPixelSize one unit is `scaleFactor` pixels.
// Canvases draw in order of sortingOrder, then of their place in the scene;
// later ones are drawn on top and receive pointer input first. A canvas
// inside another lays out as an ordinary element and draws with its root.
#include "platform/core/EnumNames.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Behaviour {
public:
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // True when no canvas sits above this one.
    bool isRootCanvas() const;
    // The topmost canvas above (or at) this one.
    Canvas* rootCanvas();

    // A canvas brings up the event system, so pointers reach its elements.
    void Awake() override;
};

}  // namespace platform

// The names scene data may give these fields.
template <>
struct platform::EnumNames<platform::CanvasScaleMode> {
    static constexpr EnumName list[] = {{0, "ConstantPixelSize"}, {1, "ScaleWithScreenSize"}};
};
