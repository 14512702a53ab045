#pragma once

// Test helpers: the byte pairs of the two levels, decoded with ICU's converter directly, so
// that tests do not lean on the converter's own code-page tables.

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace kavrin::pova::common::testing {

struct GbCharacter {
    std::uint16_t form;  // first byte × 256 + second byte
    char16_t unit;
    int Code() const { return static_cast<int>(form) - 65536; }
};

inline char16_t DecodeGb2312(std::uint16_t form) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("GB2312", &status);
    const char bytes[2] = {static_cast<char>(form >> 8), static_cast<char>(form & 0xFF)};
    UChar out[4];
    const std::int32_t length = ucnv_toUChars(converter, out, 4, bytes, 2, &status);
    ucnv_close(converter);
    if (U_FAILURE(status) || length != 1) throw std::runtime_error("no GB2312 character");
    return out[0];
}

// Level 1 (0xB0A1 to 0xD7F9) when `levelTwo` is false, else level 2 (0xD8A1 to 0xF7FE).
inline std::vector<GbCharacter> GbLevel(bool levelTwo) {
    std::vector<GbCharacter> characters;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("GB2312", &status);
    for (int b0 = levelTwo ? 0xD8 : 0xB0; b0 <= (levelTwo ? 0xF7 : 0xD7); ++b0) {
        for (int b1 = 0xA1; b1 <= 0xFE; ++b1) {
            if (b0 == 0xD7 && b1 > 0xF9) break;
            const char bytes[2] = {static_cast<char>(b0), static_cast<char>(b1)};
            UChar out[4];
            status = U_ZERO_ERROR;
            const std::int32_t length = ucnv_toUChars(converter, out, 4, bytes, 2, &status);
            if (U_FAILURE(status) || length != 1) throw std::runtime_error("no GB2312 character");
            characters.push_back({static_cast<std::uint16_t>(b0 * 256 + b1), out[0]});
        }
    }
    ucnv_close(converter);
    return characters;
}

inline std::string Utf8(std::u16string_view text) {
    std::string out;
    icu::UnicodeString(text.data(), static_cast<std::int32_t>(text.size())).toUTF8String(out);
    return out;
}

}  // namespace kavrin::pova::common::testing
