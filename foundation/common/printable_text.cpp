/*
 * Decodes the text one code point at a time and either copies it or writes a visible escape, so
 * line breaks and terminal controls lose their effect.
 */
#include "foundation/common/printable_text.h"

#include <cstdio>

#include "foundation/common/utf8.h"

namespace kavrin {

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const char32_t cp = utf8::DecodeAt(text, at, &length);
        at += length;
        // The range U+0080 to U+009F is tested after decoding, because the same byte values occur
        // as continuation bytes in ordinary characters.
        if (cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp <= 0x9F)) {
            utf8::Append(out, cp);
            continue;
        }
        char escape[8];
        switch (cp) {
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case 0:
                out += "\\0";
                break;
            default:
                std::snprintf(escape, sizeof escape, cp < 0x80 ? "\\x%02X" : "\\u%04X",
                              static_cast<unsigned>(cp));
                out += escape;
        }
    }
    return out;
}

}  // namespace kavrin
