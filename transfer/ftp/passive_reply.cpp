/*
 * Turns the text of a passive-mode reply into a dotted host and a port. The part between the
 * parentheses is split at the commas, and each piece goes through a helper that trims spaces and
 * checks the byte range. Pieces are checked from left to right before they are counted, so "(1,x)"
 * fails for its format and not for having too few numbers.
 */
#include "transfer/ftp/passive_reply.h"

#include <charconv>
#include <vector>

#include "foundation/common/errors.h"
#include "foundation/common/printable_text.h"
#include "transfer/ftp/ftp_exceptions.h"
#include "transfer/ftp/texts.h"

namespace kavrin::net::ftp {
namespace {

// One number of the reply, range-checked before anything is computed with it.
int ParseByte(std::string_view number, std::string_view text) {
    while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
    while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Parsing stops at the first character that is no digit, so "4+1" ends early and is a format
    // error. An overlong run of digits is consumed whole and goes on to the range check.
    if (number.empty() || end != number.data() + number.size() ||
        (error != std::errc() && error != std::errc::result_out_of_range)) {
        throw kavrin::FormatException(std::string(texts::kPassiveNotNumber) + PrintableText(text));
    }
    // On overflow value keeps its initial 0, which would pass as a byte, so the error code has to
    // be tested as well.
    if (error == std::errc::result_out_of_range || value < 0 || value > 255) {
        throw FtpDataConnectionException(std::string(texts::kPassiveNotByte) + PrintableText(text));
    }
    return static_cast<int>(value);
}

}  // namespace

PassiveAddress ParsePassiveReply(std::string_view text) {
    const std::size_t open = text.find('(');
    const std::size_t close = text.find(')');
    // With ')' before '(' the length close - open - 1 below would wrap around.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        throw kavrin::ArgumentOutOfRangeException(std::string(texts::kPassiveNoAddress) +
                                                  PrintableText(text));
    }
    const std::string_view inside = text.substr(open + 1, close - open - 1);
    std::vector<int> numbers;
    for (std::size_t start = 0; numbers.size() < 6;) {
        const std::size_t comma = inside.find(',', start);
        numbers.push_back(
            ParseByte(inside.substr(start, comma == std::string_view::npos ? comma : comma - start), text));
        if (comma == std::string_view::npos) break;
        // After a trailing comma start equals inside.size(), which substr still accepts; the empty
        // piece then fails as not decimal.
        start = comma + 1;
    }
    if (numbers.size() < 6) {
        throw kavrin::ArgumentOutOfRangeException(std::string(texts::kPassiveTooFewNumbers) +
                                                  PrintableText(text));
    }
    PassiveAddress address;
    address.host = std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." +
                   std::to_string(numbers[2]) + "." + std::to_string(numbers[3]);
    // For 195,80 this gives 195 × 256 + 80 = 50000; two checked bytes cannot exceed 65535.
    address.port = numbers[4] * 256 + numbers[5];
    return address;
}

}  // namespace kavrin::net::ftp
