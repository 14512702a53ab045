#pragma once

#include <cstddef>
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
    for (const char c : text) count += c == '\n';
    return count;
}

}  // namespace kavrin::net::ftp
