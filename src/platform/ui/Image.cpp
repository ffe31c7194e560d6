/*
 * Keeps an image's fill within 0..1 and enrolls the image with WorldBars while it is enabled.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/WorldBars.h"

namespace platform {

// As a friend it can name the private field for registration below; values bound that way bypass
// SetFillAmount.
struct ImageFields {
    static constexpr auto fillAmount = &Image::fillAmount_;
};

// Scene data may hold any number: the clamp applies on read as well.
float Image::fillAmount() const { return std::isnan(fillAmount_) ? 0.0f : math::Clamp01(fillAmount_); }
// Enable and disable must stay paired, as WorldBars is handed a plain pointer to this image.
void Image::OnEnable() { engine().System<WorldBars>().Add(this); }
void Image::OnDisable() { engine().System<WorldBars>().Remove(this); }
// NaN is tested first because comparisons with it are false, so a clamp could let it through; it
// counts as empty.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : math::Clamp01(amount); }

}  // namespace platform

using platform::Image;
MECHA_COMPONENT(Image) {
    t.Base<platform::Graphic>();
    t.Field("sprite", &Image::sprite);
    t.Field("type", &Image::type);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("preserveAspect", &Image::preserveAspect);
    t.Field("border", &Image::border);
    t.Field("shape", &Image::shape);
    t.Field("cornerRadius", &Image::cornerRadius);
    t.Field("ringThickness", &Image::ringThickness);
    t.Field("icon", &Image::icon);
    t.Field("fillAmount", platform::ImageFields::fillAmount);
}
