#pragma once

#include <string>
#include <vector>

#include "foundation/common/dynamic_value.h"

namespace kavrin {

// Conversions between growable lists and text arrays, index sequences and random reorderings.
// The shuffles draw from KavrinRandomSource.
class KavrinArrayUtil {
public:
    KavrinArrayUtil() = delete;

    // The list's texts in order; InvalidCastException for an item that is not a text.
    static std::vector<std::string> ToTextArray(const std::vector<DynamicValue>& list);
    static std::vector<DynamicValue> ToList(const std::vector<std::string>& array);

    // 0, 1, …, n - 1; ArgumentException for a negative n.
    static std::vector<int> IndexSequence(int n);

    // A random permutation of the source; positions[k] is the index in the source that
    // result[k] came from.
    static std::vector<int> ShuffleNumbers(const std::vector<int>& source, std::vector<int>& positions);
    static std::vector<int> ShuffleNumbers(const std::vector<int>& source);
    static std::vector<std::string> ShuffleTexts(const std::vector<std::string>& source,
                                                 std::vector<int>& positions);
    static std::vector<std::string> ShuffleTexts(const std::vector<std::string>& source);
};

}  // namespace kavrin
