#pragma once
// A picture: a sprite (a texture; none draws a plain box of the colour),
// tinted by the colour. A Filled image shows only fillAmount (0..1) of
// itself, cut horizontally, vertically or radially from fillOrigin; progress
// bars and cool-down overlays are filled images. fillAmount is kept in 0..1:
// a write outside is clamped, so adding to a full bar leaves it at exactly 1.
//
// Drawing: a Sliced image is a nine-slice panel: `border` (left, bottom,
// right, top, in sprite pixels, drawn as canvas units) keeps its corners
// unstretched and stretches the edges and the middle; borders wider than the
// element shrink in proportion. `shape` cuts the image (sprite or colour) to
// a rounded rectangle (`cornerRadius`), a circle (a pill when the box is not
// square) or a ring of `ringThickness`, with smooth edges; fills cut the
// shape too, so a radial fill over a round button makes a cool-down sweep.
// `icon` names a glyph of the Material Design icon font ("home", "star"):
// the image then draws that glyph in its colour, as large as fits its box.
#include "platform/core/EnumNames.h"
#include <string>

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace platform {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
enum class ImageShape { Rectangle, RoundedRectangle, Circle, Ring };

// fillOrigin by method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial90 the corner 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right;
// Radial180 the edge 0 bottom, 1 left, 2 top, 3 right; Radial360 the start
// direction 0 bottom, 1 right, 2 top, 3 left. Radial fills sweep clockwise
// (as seen on screen) with fillClockwise, else counter-clockwise.

class Image : public Graphic {
public:
    Ref<Texture> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    Vector4 border{0, 0, 0, 0};
    ImageShape shape = ImageShape::Rectangle;
    float cornerRadius = 0;
    float ringThickness = 4;
    std::string icon;

    float fillAmount() const;

    // Outside any canvas it is drawn as a bar in the world (ui/WorldBars.h).
    void OnEnable() override;
    void OnDisable() override;
    void SetFillAmount(float amount);

private:
    friend struct ImageFields;
    float fillAmount_ = 1;
};

}  // namespace platform

// The names scene data may give these fields.
template <>
struct platform::EnumNames<platform::ImageType> {
    static constexpr EnumName list[] = {{0, "Simple"}, {1, "Sliced"}, {2, "Tiled"}, {3, "Filled"}};
};

template <>
struct platform::EnumNames<platform::FillMethod> {
    static constexpr EnumName list[] = {{0, "Horizontal"}, {1, "Vertical"}, {2, "Radial90"}, {3, "Radial180"}, {4, "Radial360"}};
};

template <>
struct platform::EnumNames<platform::ImageShape> {
    static constexpr EnumName list[] = {{0, "Rectangle"}, {1, "RoundedRectangle"}, {2, "Circle"}, {3, "Ring"}};
};
