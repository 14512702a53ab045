/*
 * Tests the list conversions, the index sequence and the shuffles of KavrinArrayUtil. Shuffles are
 * judged by three things: the reported positions lead back to the source items, nothing is lost or
 * doubled, and all orders turn up about equally often.
 */
#include "foundation/common/kavrin_array.h"

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "foundation/common/errors.h"
#include "foundation/common/kavrin_random.h"

namespace kavrin {
namespace {

TEST(KavrinArrayUtilTest, ListsAndTextArraysConvertBothWays) {
    const std::vector<std::string> texts{"a", "", "\xE4\xB8\xAD"};
    const std::vector<DynamicValue> list = KavrinArrayUtil::ToList(texts);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2], DynamicValue("\xE4\xB8\xAD"));
    EXPECT_EQ(KavrinArrayUtil::ToTextArray(list), texts);
    EXPECT_TRUE(KavrinArrayUtil::ToTextArray({}).empty());

    // Each odd item stands behind a valid text, so the check must reach past the first item. Both
    // null forms are refused as well.
    for (const DynamicValue& odd :
         {DynamicValue(1), DynamicValue(), DynamicValue(kDbNull), DynamicValue(true)}) {
        EXPECT_THROW(KavrinArrayUtil::ToTextArray({"a", odd}), InvalidCastException);
    }
}

TEST(KavrinArrayUtilTest, IndexSequenceCountsFromZero) {
    EXPECT_EQ(KavrinArrayUtil::IndexSequence(4), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(KavrinArrayUtil::IndexSequence(0).empty());
    EXPECT_THROW(KavrinArrayUtil::IndexSequence(-1), ArgumentException);
}

TEST(KavrinArrayUtilTest, ShufflesReportWhereEachItemCameFrom) {
    // A fixed seed makes the counts below repeatable from run to run.
    KavrinRandom::Reseed(99);
    const std::vector<int> numbers{10, 20, 30};
    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < 6000; ++i) {
        // The old content shows that the call replaces the vector and does not append to it.
        std::vector<int> positions{42};
        const std::vector<int> result = KavrinArrayUtil::ShuffleNumbers(numbers, positions);
        ASSERT_EQ(positions.size(), 3u);
        for (std::size_t k = 0; k < 3; ++k)
            ASSERT_EQ(result[k], numbers[static_cast<std::size_t>(positions[k])]);
        // The positions check alone would still pass if one source item were returned twice; this
        // one rules that out.
        ASSERT_TRUE(std::is_permutation(result.begin(), result.end(), numbers.begin()));
        ++orders[result];
    }
    // Every order about equally often.
    ASSERT_EQ(orders.size(), 6u);
    // Three items have 3! = 6 orders, so 6000 rounds give about 1000 each. The standard deviation
    // is about 29, which puts the limits of 150 either way more than five deviations out.
    for (const auto& [order, count] : orders) {
        EXPECT_GT(count, 850);
        EXPECT_LT(count, 1150);
    }

    const std::vector<std::string> texts{"x", "y", "z", "w"};
    std::vector<int> positions;
    const std::vector<std::string> shuffled = KavrinArrayUtil::ShuffleTexts(texts, positions);
    for (std::size_t k = 0; k < texts.size(); ++k) {
        EXPECT_EQ(shuffled[k], texts[static_cast<std::size_t>(positions[k])]);
    }
    const std::vector<std::string> plain = KavrinArrayUtil::ShuffleTexts(texts);
    EXPECT_TRUE(std::is_permutation(plain.begin(), plain.end(), texts.begin()));
    EXPECT_TRUE(KavrinArrayUtil::ShuffleNumbers({}).empty());
    // Stale positions must be cleared even when there is nothing to shuffle.
    positions = {1, 2};
    EXPECT_TRUE(KavrinArrayUtil::ShuffleTexts({}, positions).empty());
    EXPECT_TRUE(positions.empty());
}

}  // namespace
}  // namespace kavrin
