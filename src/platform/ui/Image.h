#pragma once
// A picture: a sprite (a texture; none draws a plain box of the colour),
// tinted by the colour. A Filled image shows only fillAmount (0..1) of
// itself, cut horizontally, vertically or radially from fillOrigin; progress
// bars and cool-down overlays are filled images. fillAmount is kept in 0..1:
// a write outside is clamped, so adding to a full bar leaves it at exactly 1.
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace platform {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    Ref<Texture> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const;
    void SetFillAmount(float amount);

private:
    friend struct ImageFields;
    float fillAmount_ = 1;
};

}  // namespace platform
