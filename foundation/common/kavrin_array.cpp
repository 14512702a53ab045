/*
 * Converts between text arrays and lists of loosely typed values, builds index sequences and
 * shuffles vectors. The shuffles for numbers and for texts share one template, which also records
 * where each item came from. The overloads without positions pass a local vector and drop it.
 */
#include "foundation/common/kavrin_array.h"

#include <utility>

#include "foundation/common/errors.h"
#include "foundation/common/kavrin_random.h"

namespace kavrin {

namespace {

// Draws source positions at random and takes each one the first time it comes up, until every
// position is taken.
template <typename T>
std::vector<T> Shuffle(const std::vector<T>& source, std::vector<int>& positions) {
    const std::size_t n = source.size();
    // The drawn indexes are gathered apart from the caller's vector and handed over at the end.
    // The source therefore stays intact while it is read, even if the caller passes the same
    // vector as source and positions.
    std::vector<int> drawn(n, 0);
    std::vector<T> result;
    result.reserve(n);
    std::vector<bool> taken(n, false);
    // k advances only when a position is new, so repeated draws cost time but lose nothing. With
    // even draws, n = 3 takes 3 * (1 + 1/2 + 1/3) = 5.5 draws on average. For an empty source the
    // loop does not run and no random number is asked for.
    for (std::size_t k = 0; k < n;) {
        const auto r = static_cast<std::size_t>(KavrinRandomSource::Below64(n));
        if (taken[r]) continue;
        taken[r] = true;
        result.push_back(source[r]);
        drawn[k++] = static_cast<int>(r);
    }
    positions = std::move(drawn);
    return result;
}

}  // namespace

std::vector<std::string> KavrinArrayUtil::ToTextArray(const std::vector<DynamicValue>& list) {
    std::vector<std::string> out;
    out.reserve(list.size());
    for (const DynamicValue& item : list) {
        const std::string* text = item.Get<std::string>();
        // One item of another kind fails the whole call; absent and database-null items count as
        // such and do not become empty texts.
        if (text == nullptr) throw InvalidCastException("an item of the list is not a text");
        out.push_back(*text);
    }
    return out;
}

std::vector<DynamicValue> KavrinArrayUtil::ToList(const std::vector<std::string>& array) {
    return std::vector<DynamicValue>(array.begin(), array.end());
}

std::vector<int> KavrinArrayUtil::IndexSequence(int n) {
    // Must come before the cast to size_t, which would turn -1 into an enormous length.
    if (n < 0) throw ArgumentException("the length of an index sequence must not be negative");
    std::vector<int> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] = i;
    return out;
}

std::vector<int> KavrinArrayUtil::ShuffleNumbers(const std::vector<int>& source,
                                                 std::vector<int>& positions) {
    return Shuffle(source, positions);
}

std::vector<int> KavrinArrayUtil::ShuffleNumbers(const std::vector<int>& source) {
    std::vector<int> positions;
    return Shuffle(source, positions);
}

std::vector<std::string> KavrinArrayUtil::ShuffleTexts(const std::vector<std::string>& source,
                                                       std::vector<int>& positions) {
    return Shuffle(source, positions);
}

std::vector<std::string> KavrinArrayUtil::ShuffleTexts(const std::vector<std::string>& source) {
    std::vector<int> positions;
    return Shuffle(source, positions);
}

}  // namespace kavrin
