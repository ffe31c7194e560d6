#pragma once
// Text counted in characters (Unicode code points) rather than bytes, for
// effects that reveal a string piece by piece: a prefix never ends in the
// middle of a multi-byte character.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::utf8 {

// The number of characters in `text`. A byte that does not start a valid
// sequence counts as one character of its own, so broken text still types.
std::size_t Length(std::string_view text);
// The first `count` characters of `text` (all of it when it has fewer).
std::string Prefix(std::string_view text, std::size_t count);

}  // namespace platform::utf8
