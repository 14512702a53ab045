#include "foundation/net/strict_decoder.h"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <vector>

#include "foundation/common/utf8.h"

namespace kavrin::net::detail {

void StrictDecoder::Closer::operator()(UConverter* converter) const {
    ucnv_close(converter);
}

std::optional<StrictDecoder> StrictDecoder::Open(std::string_view name) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(std::string(name).c_str(), &status);
    if (U_FAILURE(status) || converter == nullptr) return std::nullopt;
    StrictDecoder decoder(converter);
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return std::nullopt;
    return decoder;
}

std::string_view StrictDecoder::CanonicalName() const {
    UErrorCode status = U_ZERO_ERROR;
    const char* name = ucnv_getName(converter_.get(), &status);
    return U_SUCCESS(status) && name != nullptr ? name : "";
}

StrictDecoder::Result StrictDecoder::ToUtf8(std::span<const std::uint8_t> bytes) {
    ucnv_resetToUnicode(converter_.get());
    const char* const begin = reinterpret_cast<const char*>(bytes.data());
    const char* const end = begin + bytes.size();
    const char* source = begin;
    // One unit per byte covers nearly every encoding; the rest grow the buffer as they go.
    std::vector<UChar> units(bytes.size() + 16);
    std::size_t used = 0;
    Result result;
    for (;;) {
        UChar* target = units.data() + used;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(converter_.get(), &target, units.data() + units.size(), &source, end, nullptr, true,
                       &status);
        used = static_cast<std::size_t>(target - units.data());
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            units.resize(units.size() * 2);
            continue;
        }
        if (U_FAILURE(status)) {
            char invalid[32];
            std::int8_t invalidLength = sizeof invalid;
            UErrorCode ignored = U_ZERO_ERROR;
            ucnv_getInvalidChars(converter_.get(), invalid, &invalidLength, &ignored);
            if (U_FAILURE(ignored)) invalidLength = 0;
            result.invalidAt =
                static_cast<std::size_t>(source - begin) - static_cast<std::size_t>(invalidLength);
            return result;
        }
        break;
    }
    result.text.reserve(used * 2);
    for (std::size_t i = 0; i < used; ++i) {
        char32_t c = units[i];
        if (U16_IS_LEAD(c) && i + 1 < used && U16_IS_TRAIL(units[i + 1])) {
            c = U16_GET_SUPPLEMENTARY(c, units[i + 1]);
            ++i;
        } else if (U16_IS_SURROGATE(c)) {
            // Some converters (UTF-7, CESU-8, SCSU, ...) hand one on; it stands for no character.
            result.invalidAt = SourceOffset(bytes, i, used);
            return result;
        }
        utf8::Append(result.text, c);
    }
    return result;
}

std::size_t StrictDecoder::SourceOffset(std::span<const std::uint8_t> bytes, std::size_t unit,
                                        std::size_t unitCount) {
    ucnv_resetToUnicode(converter_.get());
    const char* source = reinterpret_cast<const char*>(bytes.data());
    std::vector<UChar> units(unitCount + 16);
    std::vector<std::int32_t> offsets(units.size(), 0);
    UChar* target = units.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(converter_.get(), &target, units.data() + units.size(), &source, source + bytes.size(),
                   offsets.data(), true, &status);
    if (U_FAILURE(status) || unit >= static_cast<std::size_t>(target - units.data()) || offsets[unit] < 0)
        return 0;
    return static_cast<std::size_t>(offsets[unit]);
}

}  // namespace kavrin::net::detail
