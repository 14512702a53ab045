/*
 * Looks a code point up by binary search in tables of inclusive ranges to tell whether an XML name
 * may start with it or hold it; ASCII gives false in both functions.
 */
#include "foundation/net/xml_names.h"

#include <algorithm>
#include <iterator>

namespace kavrin::net::detail {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// In ascending order.
constexpr Range kStartRanges[] = {
    {0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0x2FF},    {0x370, 0x37D},
    {0x37F, 0x1FFF},  {0x200C, 0x200D}, {0x2070, 0x218F}, {0x2C00, 0x2FEF},
    {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF},
};
// What a name may hold after its first character, beyond what it may start with.
constexpr Range kMoreRanges[] = {{0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040}};

template <std::size_t N>
bool InRanges(const Range (&ranges)[N], char32_t c) {
    // Finds the first range that begins after c, so only the one before it can hold c, provided
    // the ranges ascend without overlap. For 0xD7 that is 0xC0 to 0xD6, hence false.
    const Range* after =
        std::upper_bound(std::begin(ranges), std::end(ranges), c,
                         [](char32_t value, const Range& range) { return value < range.first; });
    return after != std::begin(ranges) && c <= std::prev(after)->last;
}

}  // namespace

bool IsXmlNameStartCharBeyondAscii(char32_t c) {
    return InRanges(kStartRanges, c);
}

bool IsXmlNameCharBeyondAscii(char32_t c) {
    return InRanges(kStartRanges, c) || InRanges(kMoreRanges, c);
}

}  // namespace kavrin::net::detail
