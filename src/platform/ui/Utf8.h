#pragma once
// UTF-8 text to code points, for drawing. Malformed input never fails: each
// bad sequence (a stray continuation byte, a lead byte cut short, an overlong
// form, a surrogate, a value past U+10FFFF) becomes one U+FFFD, the
// replacement character, and decoding goes on with the next byte that could
// start a character.
#include <string>
#include <string_view>

namespace platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string DecodeUtf8(std::string_view text);

}  // namespace platform
