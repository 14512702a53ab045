/*
 * Reads the lead byte for the sequence's length, first bits and smallest permitted value, then
 * adds six bits per continuation byte. Failure spans one byte, so a caller can resume at the next.
 */
#include "platform/base/utf8_decode.h"

namespace platform {

char32_t DecodeUtf8At(std::string_view text, std::size_t at, std::size_t* length) {
    constexpr char32_t kReplacement = U'\uFFFD';
    auto fail = [&]() {
        if (length != nullptr) *length = 1;
        return kReplacement;
    };
    if (at >= text.size()) return fail();
    const auto b0 = static_cast<unsigned char>(text[at]);
    if (b0 < 0x80) {
        if (length != nullptr) *length = 1;
        return b0;
    }
    std::size_t need = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        need = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        need = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        need = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return fail();
    }
    // The offset is known to be below the size here, so the subtraction cannot wrap.
    if (text.size() - at < need) return fail();
    for (std::size_t i = 1; i < need; ++i) {
        const auto b = static_cast<unsigned char>(text[at + i]);
        if ((b & 0xC0) != 0x80) return fail();
        // E4 B8 AD runs 0x4, 0x138, 0x4E2D.
        cp = (cp << 6) | (b & 0x3F);
    }
    // C0 80 yields 0, below the minimum 0x80, and is refused as overlong.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return fail();
    if (length != nullptr) *length = need;
    return cp;
}

}  // namespace platform
