/*
 * Cuts an eight-character date at fixed positions and joins the pieces with marks or separators.
 * Both formatters first pass the same length check, which keeps every cut in range. Only the
 * length is checked, not that the characters are digits or form a real date.
 */
#include "screens/account/order_date_text.h"

#include "foundation/common/utf8.h"
#include "screens/account/texts.h"

namespace application::order_date_text {

namespace {

constexpr std::size_t kDateLength = 8;

bool HasDateLength(std::string_view date) {
    return kavrin::utf8::Length(date) == kDateLength;
}

}  // namespace

std::optional<std::string> WithMarks(std::string_view date) {
    if (!HasDateLength(date)) return std::nullopt;
    using kavrin::utf8::Substring;
    return Substring(date, 0, 4) + std::string(account_texts::kYearMark) + Substring(date, 4, 2) +
           std::string(account_texts::kMonthMark) + Substring(date, 6, 2) +
           std::string(account_texts::kDayMark);
}

// The separator goes after the fourth character, then after the seventh of the result.
std::optional<std::string> WithSeparators(std::string_view date) {
    if (!HasDateLength(date)) return std::nullopt;
    using kavrin::utf8::Substring;
    const std::string separator(account_texts::kSmsDateSeparator);
    // "20111201" becomes "2011-1201" here. The next cut at 7 counts the inserted separator, giving
    // "2011-12" and "01", so the separator must be one character long.
    std::string text = Substring(date, 0, 4) + separator + Substring(date, 4);
    return Substring(text, 0, 7) + separator + Substring(text, 7);
}

}  // namespace application::order_date_text
