/*
 * Folds and compares text without regard to case, and parses numbers strictly. Pure ASCII text
 * takes a short path, and the rest goes through ICU. Both parsers trim blanks at the ends and
 * return nullopt unless all of the remaining text is a number in range.
 */
#include "foundation/net/net_util.h"

#include <charconv>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "foundation/common/ascii.h"

namespace kavrin::net::detail {

namespace {

bool IsAscii(std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

std::string LowerCase(std::string_view text) {
    static const icu::Locale chinese("zh");
    icu::UnicodeString wide =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    wide.toLower(chinese);
    std::string result;
    wide.toUTF8String(result);
    return result;
}

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string FoldCase(std::string_view text) {
    return IsAscii(text) ? ascii::ToLower(text) : LowerCase(text);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Both sides must be ASCII for the short path, since a non-ASCII character can lower to an
    // ASCII one: the Kelvin sign U+212A becomes k.
    if (IsAscii(a) && IsAscii(b)) return ascii::EqualsIgnoreCase(a, b);
    return LowerCase(a) == LowerCase(b);
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (!ascii::IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked at each digit, so value cannot overflow 64 bits however long the text is. The
        // limit is one above the largest result to let -2147483648 through; the check after the
        // sign refuses +2147483648.
        if (value > std::int64_t{2147483648}) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::int64_t{2147483647}) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<double> ParseDouble(std::string_view text) {
    text = Trim(text);
    // from_chars takes no leading plus, so it is dropped here. Without the next check +-1 would
    // pass as -1.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    // Check the shape first: from_chars alone would also take "inf", "nan" and hex forms.
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < text.size() && ascii::IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && ascii::IsDigit(text[i])) ++i, ++digits;
    }
    // One digit on either side of the point is enough: 5. and .5 pass, a lone point does not.
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < text.size() && ascii::IsDigit(text[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A well-formed number too large for a double, such as 1e999, is refused here.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace kavrin::net::detail
