#pragma once
// A label: a string drawn in the element's box with a font size, a colour
// and an alignment within the box.
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

    std::string text;
    int fontSize = 14;
    std::string font = "DejaVuSans";
    TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace platform
