/*
 * Registers the label's fields, on top of those of Graphic, and derives the face name from font
 * and style.
 */
#include "platform/ui/Text.h"

#include "platform/core/Registry.h"

namespace platform {

// Bold turns "DejaVuSans" into "DejaVuSans-Bold"; a name that already ends so is kept, so the
// suffix is not doubled.
std::string Text::FaceName() const {
    if (fontStyle != FontStyle::Bold || font.ends_with("-Bold")) return font;
    return font + "-Bold";
}

}  // namespace platform

using platform::Text;
MECHA_COMPONENT(Text) {
    t.Base<platform::Graphic>();
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("font", &Text::font);
    t.Field("fontStyle", &Text::fontStyle);
    t.Field("alignment", &Text::alignment);
    t.Field("horizontalOverflow", &Text::horizontalOverflow);
    t.Field("verticalOverflow", &Text::verticalOverflow);
    t.Field("lineSpacing", &Text::lineSpacing);
    t.Field("effect", &Text::effect);
    t.Field("effectColor", &Text::effectColor);
    t.Field("effectDistance", &Text::effectDistance);
}
