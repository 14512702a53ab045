/*
 * Rebuilds an enumeration's name and value pairs from the text of its enumerator list, following
 * the counting rule of the language. It walks the entries by index, and a running counter supplies
 * the value wherever an entry states none.
 */
#include "foundation/common/enum_list.h"

#include <charconv>

namespace kavrin::enum_list {

std::vector<std::pair<std::string, std::int64_t>> Members(std::string_view list) {
    std::vector<std::pair<std::string, std::int64_t>> members;
    std::int64_t next = 0;
    for (std::size_t i = 0;; ++i) {
        const std::string_view entry = Entry(list, i);
        if (entry.empty()) {
            // A trailing comma leaves one empty entry at the end; nothing follows it.
            if (Entry(list, i + 1).empty()) break;
            continue;
        }
        // A stated value replaces the counter and the count goes on from there: "Low = 1, Next,
        // High = 10, Last" gives 1, 2, 10, 11.
        if (const std::size_t equals = entry.find('='); equals != std::string_view::npos) {
            const std::string_view value = Trim(entry.substr(equals + 1));
            std::from_chars(value.data(), value.data() + value.size(), next);
        }
        members.emplace_back(std::string(NameAt(list, i)), next);
        ++next;
    }
    return members;
}

}  // namespace kavrin::enum_list
