#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kavrin::net::ftp {

// Calls visit(line) for every line of the text, in order: lines end at CR or LF, and the
// empty pieces between consecutive line ends (CR LF, blank lines) are skipped.
template <typename Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t begin = 0;
    while (begin < size) {
        std::size_t end = begin;
        while (end < size && data[end] != '\n' && data[end] != '\r') ++end;
        if (end > begin) visit(std::string_view(data + begin, end - begin));
        begin = end + 1;
    }
}

// The number of line feeds: a cheap estimate of the number of lines (exact for LF and
// CR LF line ends without blank lines).
inline std::size_t CountLineFeeds(std::string_view text) {
    std::size_t count = 0;
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // A byte-wide count per block of 255 bytes: the compiler then compares a vector of
        // bytes at a time instead of widening each comparison to a 64-bit sum.
        const std::size_t block = left < 255 ? left : 255;
        std::uint8_t inBlock = 0;
        for (std::size_t i = 0; i < block; ++i) inBlock += p[i] == '\n' ? 1 : 0;
        count += inBlock;
        p += block;
        left -= block;
    }
    return count;
}

}  // namespace kavrin::net::ftp
