#include "platform/ui/Text.h"

#include "platform/core/Registry.h"

using platform::Text;
MECHA_COMPONENT(Text) {
    t.Base<platform::Graphic>();
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("font", &Text::font);
    t.Field("alignment", &Text::alignment);
}
