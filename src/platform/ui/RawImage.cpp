/*
 * Registers the raw image's two fields on top of those of Graphic.
 */
#include "platform/ui/RawImage.h"

#include "platform/core/Registry.h"

using platform::RawImage;
MECHA_COMPONENT(RawImage) {
    t.Base<platform::Graphic>();
    t.Field("texture", &RawImage::texture);
    t.Field("uvRect", &RawImage::uvRect);
}
