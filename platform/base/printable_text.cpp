/*
 * Walks the text one decoded code point at a time and copies it, escapes it or replaces it.
 */
#include "platform/base/printable_text.h"

#include <cstdio>

#include "platform/base/utf8_decode.h"

namespace platform {

namespace {

bool IsControl(char32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
}

void AppendEscape(std::string& out, char32_t cp) {
    switch (cp) {
        case '\r':
            out += "\\r";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\t':
            out += "\\t";
            return;
        case 0:
            out += "\\0";
            return;
        default:
            // The control characters end at U+009F, so the longest escape is six characters and
            // its terminator fits.
            char escape[8];
            std::snprintf(escape, sizeof escape, cp < 0x80 ? "\\x%02X" : "\\u%04X",
                          static_cast<unsigned>(cp));
            out += escape;
    }
}

}  // namespace

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        // The length is at least 1, so the loop moves on even over ill-formed bytes. It also tells
        // these from a genuine U+FFFD, which spans three bytes.
        const char32_t cp = DecodeUtf8At(text, at, &length);
        if (IsControl(cp)) {
            AppendEscape(out, cp);
        } else if (length == 1 && static_cast<unsigned char>(text[at]) >= 0x80) {
            out += "\xEF\xBF\xBD";  // a byte of no well-formed sequence
        } else {
            out.append(text.substr(at, length));
        }
        at += length;
    }
    return out;
}

}  // namespace platform
