#pragma once
// A label: a string (UTF-8) drawn in the element's box with a font size in
// canvas units, a colour and an alignment within the box.
//
// Lines break at '\n' and, with horizontalOverflow Wrap, at spaces to fit the
// box's width; with verticalOverflow Truncate the lines that do not fit its
// height are left out. lineSpacing scales the font's line height. `font`
// names a face ("DejaVuSans"); fontStyle Bold picks its bold face. `effect`
// draws the text once more beneath itself in effectColor: Shadow offset by
// effectDistance (canvas units, y up), Outline around every side of it.
#include "platform/core/EnumNames.h"
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class TextEffect { None, Shadow, Outline };

class Text : public Graphic {
public:
    Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

    std::string text;
    int fontSize = 14;
    std::string font = "DejaVuSans";
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1;
    TextEffect effect = TextEffect::None;
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};

    // The face the text draws with: `font`, or its bold face.
    std::string FaceName() const;
};

}  // namespace platform

// The names scene data may give these fields.
template <>
struct platform::EnumNames<platform::TextAnchor> {
    static constexpr EnumName list[] = {{0, "UpperLeft"}, {1, "UpperCenter"}, {2, "UpperRight"}, {3, "MiddleLeft"}, {4, "MiddleCenter"}, {5, "MiddleRight"}, {6, "LowerLeft"}, {7, "LowerCenter"}, {8, "LowerRight"}};
};

template <>
struct platform::EnumNames<platform::FontStyle> {
    static constexpr EnumName list[] = {{0, "Normal"}, {1, "Bold"}};
};

template <>
struct platform::EnumNames<platform::HorizontalWrapMode> {
    static constexpr EnumName list[] = {{0, "Wrap"}, {1, "Overflow"}};
};

template <>
struct platform::EnumNames<platform::VerticalWrapMode> {
    static constexpr EnumName list[] = {{0, "Truncate"}, {1, "Overflow"}};
};

template <>
struct platform::EnumNames<platform::TextEffect> {
    static constexpr EnumName list[] = {{0, "None"}, {1, "Shadow"}, {2, "Outline"}};
};
