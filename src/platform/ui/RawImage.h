#pragma once
// A texture drawn as it is in the element's box, tinted by the colour: an
// image file, a procedural texture or a render texture a camera draws into
// (the mini-map). uvRect (x, y, width, height, 0..1 of the texture) picks the
// part shown. No texture draws a plain box of the colour.
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace platform {

class RawImage : public Graphic {
public:
    Ref<Texture> texture;
    Vector4 uvRect{0, 0, 1, 1};
};

}  // namespace platform
