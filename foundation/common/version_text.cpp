#include "foundation/common/version_text.h"

#include <algorithm>

#include "foundation/common/ascii.h"

namespace kavrin {

namespace {

constexpr char kSeparator = '.';
constexpr std::string_view kMissingPart = "0";

bool IsNumber(std::string_view part) {
    return !part.empty() && ascii::AllDigits(part);
}

// By value, for numbers of any length: without leading zeros the longer is the larger.
int CompareNumbers(std::string_view a, std::string_view b) {
    a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
    b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// The next part of `text` from `position`, which moves past it and its separator; npos at the end.
std::string_view NextPart(std::string_view text, std::size_t& position) {
    if (position == std::string_view::npos) return kMissingPart;
    const std::size_t end = text.find(kSeparator, position);
    std::string_view part = text.substr(position, end == std::string_view::npos ? end : end - position);
    position = end == std::string_view::npos ? end : end + 1;
    return part;
}

}  // namespace

int VersionText::Compare(std::string_view a, std::string_view b) {
    std::size_t atA = 0;
    std::size_t atB = 0;
    while (atA != std::string_view::npos || atB != std::string_view::npos) {
        const std::string_view partA = NextPart(a, atA);
        const std::string_view partB = NextPart(b, atB);
        const int order =
            IsNumber(partA) && IsNumber(partB) ? CompareNumbers(partA, partB) : partA.compare(partB);
        if (order != 0) return order < 0 ? -1 : 1;
    }
    return 0;
}

}  // namespace kavrin
