#include "foundation/net/strict_decoder.h"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <vector>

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

namespace {

struct Read {
    std::optional<std::size_t> invalidAt;      // offset of the first bytes ICU refuses
    std::optional<std::size_t> loneSurrogate;  // index of the first unit that is half a pair alone
};

// One read of the bytes through `window`: each code point handed to `take`, and `flush` called
// after each window's. A surrogate alone ends the handing on but not the read, for bytes ICU
// refuses further on are the refusal all the same.
template <typename Take, typename Flush>
Read ReadThrough(UConverter* converter, std::span<const std::uint8_t> bytes, std::vector<UChar>& window,
                 Take take, Flush flush) {
    ucnv_resetToUnicode(converter);
    const char* const begin = reinterpret_cast<const char*>(bytes.data());
    const char* const end = begin + bytes.size();
    const char* source = begin;
    Read read;
    std::size_t unitsBefore = 0;  // of the windows before this one
    UChar lead = 0;               // the unit before, a lead surrogate waiting for its trail
    for (;;) {
        UChar* target = window.data();
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(converter, &target, window.data() + window.size(), &source, end, nullptr, true,
                       &status);
        const auto count = static_cast<std::size_t>(target - window.data());
        for (std::size_t i = 0; i < count && !read.loneSurrogate; ++i) {
            const UChar unit = window[i];
            if (lead != 0) {
                if (U16_IS_TRAIL(unit)) {
                    take(static_cast<char32_t>(U16_GET_SUPPLEMENTARY(lead, unit)));
                    lead = 0;
                } else {
                    read.loneSurrogate = unitsBefore + i - 1;
                }
            } else if (U16_IS_LEAD(unit)) {
                lead = unit;
            } else if (U16_IS_TRAIL(unit)) {
                // Some converters (UTF-7, CESU-8, SCSU, ...) hand one on; it stands for no character.
                read.loneSurrogate = unitsBefore + i;
            } else {
                take(static_cast<char32_t>(unit));
            }
        }
        flush();
        unitsBefore += count;
        if (status == U_BUFFER_OVERFLOW_ERROR) continue;
        if (U_FAILURE(status)) {
            char invalid[32];
            std::int8_t invalidLength = sizeof invalid;
            UErrorCode ignored = U_ZERO_ERROR;
            ucnv_getInvalidChars(converter, invalid, &invalidLength, &ignored);
            if (U_FAILURE(ignored)) invalidLength = 0;
            read.invalidAt =
                static_cast<std::size_t>(source - begin) - static_cast<std::size_t>(invalidLength);
            return read;
        }
        break;
    }
    if (lead != 0 && !read.loneSurrogate) read.loneSurrogate = unitsBefore - 1;
    return read;
}

}  // namespace

StrictDecoder::Result StrictDecoder::ToUtf8(std::span<const std::uint8_t> bytes) {
    std::vector<UChar> window(kWindowUnits);
    std::size_t length = 0;
    const Read measured = ReadThrough(
        converter_.get(), bytes, window, [&length](char32_t c) { length += U8_LENGTH(c); }, [] {});
    Result result;
    if (measured.invalidAt) {
        result.invalidAt = measured.invalidAt;
        return result;
    }
    if (measured.loneSurrogate) {
        result.invalidAt = SourceOffset(bytes, *measured.loneSurrogate);
        return result;
    }
    result.text.reserve(length);
    // A window's text: three bytes at most for each unit, and four for a pair whose lead ended
    // the window before.
    std::vector<char> piece(3 * kWindowUnits + 1);
    std::size_t used = 0;
    ReadThrough(
        converter_.get(), bytes, window,
        [&piece, &used](char32_t c) { U8_APPEND_UNSAFE(piece.data(), used, c); },
        [&] {
            result.text.append(piece.data(), used);
            used = 0;
        });
    return result;
}

std::size_t StrictDecoder::SourceOffset(std::span<const std::uint8_t> bytes, std::size_t unit) {
    ucnv_resetToUnicode(converter_.get());
    const char* source = reinterpret_cast<const char*>(bytes.data());
    // The units up to the one asked for, which ICU gives the same offsets as in a read of all:
    // six bytes a unit of the text before it, only for a text refused for a surrogate alone.
    std::vector<UChar> units(unit + 1);
    std::vector<std::int32_t> offsets(units.size(), 0);
    UChar* target = units.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(converter_.get(), &target, units.data() + units.size(), &source, source + bytes.size(),
                   offsets.data(), true, &status);
    if ((U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR) ||
        unit >= static_cast<std::size_t>(target - units.data()) || offsets[unit] < 0)
        return 0;
    return static_cast<std::size_t>(offsets[unit]);
}

}  // namespace kavrin::net::detail
