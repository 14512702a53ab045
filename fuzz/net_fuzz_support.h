#pragma once

// Shared checks of the message-library fuzzers.

#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/net/net_message.h"

namespace net_fuzz {

inline bool IsWhiteSpaceOnly(std::string_view text) {
    return !text.empty() && text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The tables of `copy`, read back from what `original` wrote, must be the same; a value made
// only of white space may come back empty (the XML reader keeps no white-space-only text).
inline void RequireSameTables(const kavrin::net::NetMessage& original, const kavrin::net::NetMessage& copy) {
    if (original.TableCount() != copy.TableCount()) std::abort();
    for (int t = 0; t < original.TableCount(); ++t) {
        const auto& a = original.GetTable(t);
        const auto& b = copy.GetTable(t);
        if (a.Name() != b.Name() || a.ColumnCount() != b.ColumnCount() || a.RowCount() != b.RowCount())
            std::abort();
        for (int c = 0; c < a.ColumnCount(); ++c) {
            if (a.GetColumnName(c) != b.GetColumnName(c)) std::abort();
        }
        for (int r = 1; r <= a.RowCount(); ++r) {
            for (int c = 0; c < a.ColumnCount(); ++c) {
                std::string_view before = a.GetValue(r, c);
                std::string_view after = b.GetValue(r, c);
                if (before != after && !(IsWhiteSpaceOnly(before) && after.empty())) std::abort();
            }
        }
    }
}

}  // namespace net_fuzz
