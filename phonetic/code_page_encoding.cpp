#include "phonetic/code_page_encoding.h"

#include <unicode/ucnv.h>
#include <unicode/uset.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>

#include "foundation/common/errors.h"

namespace kavrin::pova::common {
namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

void Check(UErrorCode status, const std::string& name, const char* step) {
    if (U_FAILURE(status)) {
        throw kavrin::IOException("code page " + name + ": " + step + " failed: " + u_errorName(status));
    }
}

bool IsSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

}  // namespace

CodePageEncoding::CodePageEncoding(const char* name) : name_(name), forms_(0x10000, kUnmapped) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    if (U_FAILURE(status) || !converter) {
        throw kavrin::ArgumentException("no encoding is supported under the name " + name_);
    }
    // Only mappings that round-trip; characters without one are skipped here (and become the
    // substitute in RoundTrip), never replaced by a look-alike.
    ucnv_setFallback(converter.get(), false);
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_SKIP, nullptr, nullptr, nullptr, &status);
    Check(status, name_, "setting the callback");

    // Every code unit but the surrogates, in one pass; the offsets tell which unit wrote which
    // bytes, and a skipped unit writes none.
    std::vector<char16_t> units;
    units.reserve(0x10000 - 0x800);
    for (std::uint32_t unit = 0; unit < 0x10000; ++unit) {
        if (!IsSurrogate(static_cast<char16_t>(unit))) units.push_back(static_cast<char16_t>(unit));
    }
    std::vector<char> bytes(units.size() * 4);
    std::vector<std::int32_t> offsets(bytes.size());
    char* target = bytes.data();
    const UChar* source = reinterpret_cast<const UChar*>(units.data());
    ucnv_fromUnicode(converter.get(), &target, bytes.data() + bytes.size(), &source, source + units.size(),
                     offsets.data(), true, &status);
    Check(status, name_, "encoding");
    const std::size_t written = static_cast<std::size_t>(target - bytes.data());

    std::vector<char16_t> mapped;
    for (std::size_t i = 0; i < written;) {
        std::size_t end = i + 1;
        while (end < written && offsets[end] == offsets[i]) ++end;
        const char16_t unit = units[static_cast<std::size_t>(offsets[i])];
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        // A form longer than two bytes keeps its first two: they are all the converter reads.
        const std::uint16_t form =
            end - i == 1 ? b0
                         : static_cast<std::uint16_t>(b0 * 256 + static_cast<unsigned char>(bytes[i + 1]));
        if (end - i <= 2 && form != kUnmapped) {
            forms_[unit] = form;
            mapped.push_back(unit);
        }
        i = end;
    }

    // Decode every form again, to find units that come back as another one.
    for (char16_t unit : mapped) {
        const std::uint16_t form = forms_[unit];
        const char pair[2] = {static_cast<char>(form >> 8), static_cast<char>(form & 0xFF)};
        UChar back[4];
        status = U_ZERO_ERROR;
        const std::int32_t length = form >= 0x100
                                        ? ucnv_toUChars(converter.get(), back, 4, pair, 2, &status)
                                        : ucnv_toUChars(converter.get(), back, 4, pair + 1, 1, &status);
        Check(status, name_, "decoding");
        if (length == 1 && back[0] != unit) changed_.emplace_back(unit, back[0]);
    }

    // RoundTrip gives one substitute for any code point beyond the Basic Multilingual Plane.
    USet* roundTrip = uset_openEmpty();
    ucnv_getUnicodeSet(converter.get(), roundTrip, UCNV_ROUNDTRIP_SET, &status);
    const std::int32_t ranges = uset_getRangeCount(roundTrip);
    UChar32 start = 0;
    UChar32 last = 0;
    if (U_SUCCESS(status) && ranges > 0) {
        uset_getItem(roundTrip, ranges - 1, &start, &last, nullptr, 0, &status);
    }
    uset_close(roundTrip);
    Check(status, name_, "listing the characters");
    if (last > 0xFFFF) {
        throw kavrin::ArgumentException("code page " + name_ + " has characters beyond U+FFFF");
    }
}

std::u16string CodePageEncoding::RoundTrip(std::u16string_view text) const {
    std::u16string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        if (U16_IS_LEAD(unit) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1])) {
            // The code page holds nothing beyond the Basic Multilingual Plane: one substitute
            // for the whole code point.
            result.push_back(kSubstitute);
            ++i;
            continue;
        }
        // Passing through UTF-8 turns a lone surrogate into U+FFFD first.
        if (IsSurrogate(unit)) unit = u'\uFFFD';
        if (forms_[unit] == kUnmapped) {
            result.push_back(kSubstitute);
        } else if (!changed_.empty()) {
            auto it = std::lower_bound(changed_.begin(), changed_.end(), std::make_pair(unit, char16_t{0}));
            result.push_back(it != changed_.end() && it->first == unit ? it->second : unit);
        } else {
            result.push_back(unit);
        }
    }
    return result;
}

std::size_t CodePageEncoding::MemoryBytes() const {
    return forms_.capacity() * sizeof(forms_[0]) + changed_.capacity() * sizeof(changed_[0]) +
           name_.capacity();
}

}  // namespace kavrin::pova::common
