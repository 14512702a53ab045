#pragma once

#include <string_view>

namespace kavrin {

// Version texts such as "2.1.0": dot-separated parts compared one by one from the left. Two
// parts that are both numbers (ASCII digits only) compare by value, so 1.10 is newer than 1.9 and
// 1.01 equals 1.1; any other pair compares as text, ordinally. A version with fewer parts has
// "0" for the missing ones, so 2.1 equals 2.1.0.
class VersionText {
public:
    VersionText() = delete;

    // Negative, zero or positive as `a` is older than, the same as or newer than `b`.
    static int Compare(std::string_view a, std::string_view b);
    static bool IsNewer(std::string_view candidate, std::string_view current) {
        return Compare(candidate, current) > 0;
    }
};

}  // namespace kavrin
