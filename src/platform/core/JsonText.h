#pragma once
// Reading JSON text under the limits every data file and automation request
// shares: values nested at most kMaxJsonDepth deep (deeper text would take the
// stack of every walk over it), and numbers that fit a double (1e400 does
// not). The parser itself keeps no recursion, so no text can overflow it.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {

inline constexpr int kMaxJsonDepth = 256;

struct JsonTextError {
    // "parse error at line 3, column 7: syntax error ...", "line 1, column 9:
    // number 1e400 is too large for a double": what and where, without the
    // library's tags.
    std::string message;
    std::string reason;  // the same without the place
    int line = 1;        // 1-based
    int column = 1;
};

// Parses `text` into `out`. False on a syntax error, a number out of range or
// nesting deeper than kMaxJsonDepth, with `error` saying what and where.
bool ParseJsonText(std::string_view text, nlohmann::json& out, JsonTextError& error);

}  // namespace platform
