/*
 * Walks the bytes once, letting each lead byte fix the sequence length and the range of its second
 * byte, then folds in the continuation bytes and emits one code point or one replacement
 * character.
 */
#include "platform/ui/Utf8.h"

namespace platform {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // checks below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = byte(i);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // Length of the sequence and the allowed range of its second byte
        // (which rules out overlong forms, surrogates and values past U+10FFFF).
        int length = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        char32_t cp = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
            if (lead == 0xE0) lo = 0xA0;
            if (lead == 0xED) hi = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
            if (lead == 0xF0) lo = 0x90;
            if (lead == 0xF4) hi = 0x8F;
        }
        std::size_t j = i + 1;
        bool ok = length != 0;
        for (int k = 1; ok && k < length; ++k, ++j) {
            if (j >= text.size()) {
                ok = false;
                break;
            }
            const unsigned char c = byte(j);
            const unsigned char min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
            if (c < min || c > max) {
                ok = false;
                break;
            }
            // Each continuation byte adds six low bits: for E2 82 AC, cp goes from 0x2 to 0x82 to
            // 0x20AC.
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(ok ? cp : kReplacementCharacter);
        // On failure j stays on the byte that did not fit, so it is read again as a lead: E2 82 41
        // gives U+FFFD and then 'A'.
        i = ok ? j : (j > i + 1 ? j : i + 1);
    }
    return out;
}

}  // namespace platform
