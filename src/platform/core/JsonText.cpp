/*
 * Parses JSON text into a tree with a limit on nesting, and describes a failure by line, column
 * and reason. ParseJsonText runs the library's event parser over a LimitedBuilder, which passes
 * the events to the library's tree builder and records which kind of failure stopped it. The place
 * in the text is then worked out separately for excess depth, an oversized number and a syntax
 * error.
 */
#include "platform/core/JsonText.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace platform {

namespace {

using json = nlohmann::json;

// The library's own tree builder, refusing values nested too deep and
// remembering where the text went wrong.
class LimitedBuilder {
public:
    // Passing false turns off exceptions in the tree builder, so failures come back as return
    // values.
    explicit LimitedBuilder(json& out) : dom_(out, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
    bool string(json::string_t& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    // The depth check comes first, so a container beyond the limit is never created, and the false
    // result stops the parser.
    bool start_object(std::size_t n) { return Deeper() && dom_.start_object(n); }
    bool key(json::string_t& k) { return dom_.key(k); }
    bool end_object() {
        // Depth counts only the containers open now, so siblings do not add up: [[],[]] reaches 2,
        // not 3.
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Deeper() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token, const json::exception& e) {
        message_ = e.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 7: ..." without the tag.
        if (auto close = message_.find("] "); message_.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            message_ = message_.substr(close + 2);
        // The library uses this id for a number that does not fit a double. That exception carries
        // no byte offset, so the position argument is kept instead.
        if (e.id == 406) {
            overflowAt_ = position;
            message_ = "number " + token + " is too large for a double";
        } else if (const auto* pe = dynamic_cast<const json::parse_error*>(&e)) {
            // The library counts bytes from 1, so the offending byte is one less; zero is kept as
            // it is to avoid wrapping round.
            syntaxAt_ = pe->byte > 0 ? pe->byte - 1 : 0;
        }
        return false;
    }
    // Byte offset of a number out of range, or npos.
    std::size_t overflowAt() const { return overflowAt_; }
    std::size_t syntaxAt() const { return syntaxAt_; }

    bool tooDeep() const { return tooDeep_; }
    const std::string& message() const { return message_; }

private:
    bool Deeper() {
        if (++depth_ <= kMaxJsonDepth) return true;
        // Stopping the parser this way does not trigger parse_error, so this flag is the only
        // record of the cause.
        tooDeep_ = true;
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<json> dom_;
    int depth_ = 0;
    bool tooDeep_ = false;
    std::size_t overflowAt_ = std::string::npos;
    std::size_t syntaxAt_ = 0;
    std::string message_;
};

// Line and column (1-based) of byte `offset`.
void Locate(std::string_view text, std::size_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// Where the parse stopped: the lexer's position is not handed to the builder's
// depth check, so the depth fault finds its place by counting brackets.
std::size_t OffsetAtDepth(std::string_view text, int depth) {
    int d = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string; brackets inside
            // strings must not be counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // With a depth of 2, "[[[1]]]" returns offset 2, the same bracket at which the builder
            // refused to go on.
            if (++d > depth) return i;
        } else if (c == '}' || c == ']') {
            --d;
        }
    }
    return text.size();
}

}  // namespace

// On success `error` is left untouched. On failure `out` is null and the function returns false.
bool ParseJsonText(std::string_view text, json& out, JsonTextError& error) {
    out = json();
    LimitedBuilder builder(out);
    const bool ok = json::sax_parse(text.begin(), text.end(), &builder);
    if (ok && !builder.tooDeep()) return true;
    // The builder fills `out` as it goes, so a failed parse can leave part of a tree there; drop
    // it.
    out = json();
    auto placed = [&](std::size_t offset, std::string reason) {
        Locate(text, offset, error.line, error.column);
        error.reason = std::move(reason);
        error.message = "line " + std::to_string(error.line) + ", column " + std::to_string(error.column) + ": " +
                        error.reason;
    };
    if (builder.tooDeep()) {
        placed(OffsetAtDepth(text, kMaxJsonDepth),
               "values nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    } else if (builder.overflowAt() != std::string::npos) {
        // The lexer stands at or just past the end of the number; report where
        // the number starts.
        constexpr std::string_view kNumberChars = "0123456789+-.eE";
        const std::size_t end = std::min(builder.overflowAt(), text.size());
        // For "[1e999]" an end of 6 or 7 leads to offset 1: the first loop steps back over at most
        // two characters that cannot belong to a number, the second over the number itself.
        std::size_t start = end;
        while (start > 0 && end - start < 2 && kNumberChars.find(text[start - 1]) == std::string_view::npos) --start;
        while (start > 0 && kNumberChars.find(text[start - 1]) != std::string_view::npos) --start;
        placed(start, builder.message());
    } else {
        Locate(text, builder.syntaxAt(), error.line, error.column);
        error.message = builder.message();
        // The library's message already names the place, so only the text after its last ": "
        // becomes the reason; without one the whole message is used.
        const auto colon = error.message.rfind(": ");
        error.reason = colon == std::string::npos ? error.message : error.message.substr(colon + 2);
    }
    return false;
}

}  // namespace platform
