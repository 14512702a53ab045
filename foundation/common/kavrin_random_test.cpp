/*
 * Checks the random helpers with fixed seeds and by counting: loops of many draws assert the
 * bounds of each result, and the set of values seen shows that the whole range is reached. The
 * fixture reseeds before each test, so the statistical limits give the same outcome on each run
 * instead of failing by chance. Times are tested under a virtual clock, and the thread test
 * reseeds while other threads draw, so it asserts ranges and no exact values.
 */
#include "foundation/common/kavrin_random.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "foundation/common/date_time.h"
#include "foundation/common/errors.h"
#include "foundation/common/kavrin_format.h"
#include "foundation/common/utf8.h"
#include "platform/base/clock.h"

namespace kavrin {
namespace {

class KavrinRandomTest : public ::testing::Test {
protected:
    void SetUp() override { KavrinRandom::Reseed(20240601); }
};

TEST_F(KavrinRandomTest, ReseedRepeatsEveryKindOfDraw) {
    // Mixes integers, multi-byte text, a shuffle and distinct draws in one string, so a helper
    // that drew from another source would break the comparison.
    auto draw = [] {
        std::string all = std::to_string(KavrinRandom::Next(1000)) + "|" +
                          std::to_string(KavrinRandom::NextInRange(-50, 50)) + "|" +
                          KavrinRandom::RandomString(12, KavrinCharSet::MostlyChinese) + "|";
        for (int v : KavrinRandom::ShuffledRange(20)) all += std::to_string(v) + ",";
        for (int v : KavrinRandom::RandomNumbers(10, 30, true)) all += std::to_string(v) + ",";
        return all;
    };
    KavrinRandom::Reseed(7);
    const std::string first = draw();
    KavrinRandom::Reseed(7);
    EXPECT_EQ(draw(), first);
    // A different seed must change the text; otherwise a Reseed that ignored its argument would
    // pass.
    KavrinRandom::Reseed(8);
    EXPECT_NE(draw(), first);
}

TEST_F(KavrinRandomTest, NextStaysBelowItsBoundAndReachesEveryValue) {
    std::set<int> seen;
    // A given value is missed with probability 0.9^2000, so ten distinct values are as good as
    // certain.
    for (int i = 0; i < 2000; ++i) {
        const int v = KavrinRandom::Next(10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(KavrinRandom::Next(0), 0);
    EXPECT_EQ(KavrinRandom::Next(1), 0);
    EXPECT_THROW(KavrinRandom::Next(-1), ArgumentException);
    EXPECT_LT(KavrinRandom::Next(INT_MAX), INT_MAX);
}

TEST_F(KavrinRandomTest, NextInRangeIncludesBothEndsInEitherOrder) {
    EXPECT_EQ(KavrinRandom::NextInRange(5, 5), 5);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        // The larger end comes first here; 2 .. 9 holds eight values, both ends included.
        const int v = KavrinRandom::NextInRange(9, 2);
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 9);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 8u);
    // The widest range does not overflow.
    for (int i = 0; i < 100; ++i) KavrinRandom::NextInRange(INT_MIN, INT_MAX);
    EXPECT_EQ(KavrinRandom::NextInRange(INT_MAX, INT_MAX), INT_MAX);
}

// The test for c < 128 comes before the narrowing cast, which could otherwise map a wider
// character onto an ASCII one: U+0141 would become A.
bool InSet(char32_t c, std::string_view set) {
    return c < 128 && set.find(static_cast<char>(c)) != std::string_view::npos;
}

TEST_F(KavrinRandomTest, RandomCharDrawsFromTheChosenSetAndCoversIt) {
    const std::string lower = "abcdefghijklmnopqrstuvwxyz";
    const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string digits = "0123456789";
    struct Case {
        // A plain int, so the table can hold 9 and -3, which name no enumerator and are expected
        // to draw digits.
        int code;
        std::string set;
    };
    const Case cases[] = {
        {0, lower},          {1, upper},          {2, upper + lower},
        {3, lower + digits}, {4, upper + digits}, {5, upper + lower + digits},
        {6, digits},         {9, digits},         {-3, digits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::set<char32_t> seen;
        // With the largest set, 62 characters, 3000 draws miss a given one with a chance of about
        // e^-48, so full coverage can be demanded.
        for (int i = 0; i < 3000; ++i) {
            const char32_t ch = KavrinRandom::RandomChar(static_cast<KavrinCharSet>(c.code));
            ASSERT_TRUE(InSet(ch, c.set)) << static_cast<unsigned>(ch);
            seen.insert(ch);
        }
        EXPECT_EQ(seen.size(), c.set.size());
    }
}

// This Unicode range of CJK ideographs holds 20,902 code points, far more than the 3,755 in the
// table, so it tests the kind of character and not membership of the table.
bool IsCommonChinese(char32_t c) {
    return c >= 0x4E00 && c <= 0x9FA5;
}

TEST_F(KavrinRandomTest, ChineseCharactersComeFromTheCommonBlock) {
    std::set<char32_t> seen;
    // This is about 5.3 draws for each character, so some 18 are expected to stay unseen; the
    // limit of 3600 leaves ample room.
    for (int i = 0; i < 20000; ++i) {
        const char32_t c = KavrinRandom::RandomChineseChar();
        ASSERT_TRUE(IsCommonChinese(c)) << static_cast<unsigned>(c);
        seen.insert(c);
    }
    // 3,755 distinct characters: 20,000 draws see nearly all of them, and no two codes share one.
    EXPECT_GT(seen.size(), 3600u);
    EXPECT_LE(seen.size(), 3755u);

    // Code 8 mixes Chinese (about 80 %) with letters and digits.
    int chinese = 0;
    for (int i = 0; i < 5000; ++i) {
        const char32_t c = KavrinRandom::RandomChar(KavrinCharSet::MostlyChinese);
        if (IsCommonChinese(c)) {
            ++chinese;
        } else {
            ASSERT_TRUE(std::isalnum(static_cast<int>(c)) && c < 128) << static_cast<unsigned>(c);
        }
    }
    // 4000 is expected with a standard deviation of about 28, so both limits lie seven deviations
    // away.
    EXPECT_GT(chinese, 3800);
    EXPECT_LT(chinese, 4200);
}

TEST_F(KavrinRandomTest, RandomTextsHaveTheAskedCountOfCharacters) {
    EXPECT_EQ(utf8::Length(KavrinRandom::RandomString(7, KavrinCharSet::Chinese)), 7u);
    EXPECT_EQ(KavrinRandom::RandomString(7, KavrinCharSet::Digits).size(), 7u);
    EXPECT_EQ(KavrinRandom::RandomString(0, KavrinCharSet::Digits), "");
    EXPECT_EQ(KavrinRandom::RandomString(-2, KavrinCharSet::Digits), "");
    const std::string chinese = KavrinRandom::RandomChineseText(5);
    EXPECT_EQ(utf8::Length(chinese), 5u);
    // Each of these characters takes three bytes in UTF-8, so 5 make 15.
    EXPECT_EQ(chinese.size(), 15u);
    EXPECT_EQ(KavrinRandom::RandomChineseText(-1), "");
    std::set<std::size_t> lengths;
    for (int i = 0; i < 200; ++i) {
        const std::size_t n = utf8::Length(KavrinRandom::RandomStringInRange(6, 3, KavrinCharSet::Letters));
        const std::size_t m = utf8::Length(KavrinRandom::RandomChineseText(2, 4));
        ASSERT_TRUE(n >= 3 && n <= 6) << n;
        ASSERT_TRUE(m >= 2 && m <= 4) << m;
        lengths.insert(n);
    }
    EXPECT_EQ(lengths.size(), 4u);
}

TEST_F(KavrinRandomTest, ScatterReplacesCharactersWithoutChangingTheLength) {
    const std::string text =
        "\xE4\xB8\xAD\xE6\x96\x87"
        "abc";  // 中文abc
    // Chinese characters may replace three-byte and one-byte ones alike, so the byte size can
    // change while the count of five characters stays.
    for (int i = 0; i < 50; ++i) {
        const std::string out = KavrinRandom::ScatterRandomChars(text, 3, KavrinCharSet::Chinese);
        ASSERT_EQ(utf8::Length(out), 5u);
        ASSERT_TRUE(utf8::IsValid(out));
    }
    // Hitting every position of a one-character text replaces it.
    EXPECT_NE(KavrinRandom::ScatterRandomChars("a", 1, KavrinCharSet::Digits), "a");
    EXPECT_EQ(KavrinRandom::ScatterRandomChars("", 5, KavrinCharSet::Digits), "");
    EXPECT_EQ(KavrinRandom::ScatterRandomChars(text, 0, KavrinCharSet::Digits), text);
    EXPECT_EQ(KavrinRandom::ScatterRandomChars(text, -4, KavrinCharSet::Digits), text);
    const std::string ranged = KavrinRandom::ScatterRandomChars("xxxxxxxx", 2, 4, KavrinCharSet::Digits);
    // x is no digit, so each character that differs was replaced. Up to 4 positions are hit,
    // possibly the same one twice, hence an upper limit and no exact count.
    const auto changed = std::count_if(ranged.begin(), ranged.end(), [](char c) { return c != 'x'; });
    EXPECT_GE(changed, 0);
    EXPECT_LE(changed, 4);
    EXPECT_EQ(ranged.size(), 8u);
}

TEST_F(KavrinRandomTest, RandomTimesFallInsideTheirSpan) {
    // One minute before midnight: an offset counted from now instead of from the start of the day
    // would nearly always spill into the next date.
    platform::ScopedClock clock(
        std::make_shared<platform::VirtualClock>(DateTime(2024, 3, 1, 23, 59, 0).ToTimePoint()));
    for (int i = 0; i < 200; ++i) {
        const std::string today = KavrinRandom::RandomTimeToday();
        ASSERT_TRUE(KavrinFormat::IsTimeStamp(today)) << today;
        ASSERT_EQ(today.substr(0, 10), "2024-03-01");
    }

    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string t = KavrinRandom::RandomTimeBetween("2024-01-01 10:00:00", "2024-01-01 10:00:02");
        // The fixed-width format puts the largest unit first, so string order equals time order
        // and plain comparison works.
        ASSERT_GE(t, "2024-01-01 10:00:00");
        ASSERT_LE(t, "2024-01-01 10:00:02");
        seen.insert(t);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(KavrinRandom::RandomTimeBetween("2024-01-01 10:00:00", "2024-01-01 10:00:00"),
              "2024-01-01 10:00:00");
    EXPECT_THROW(KavrinRandom::RandomTimeBetween("2024-01-02", "2024-01-01"), ArgumentException);
    // A span of two centuries has more seconds than a 32-bit integer holds.
    for (int i = 0; i < 20; ++i) {
        const std::string t = KavrinRandom::RandomTimeBetween("1900-01-01", "2100-01-01");
        ASSERT_GE(t, "1900-01-01 00:00:00");
        ASSERT_LE(t, "2100-01-01 00:00:00");
    }
    // Unparsable texts stand for now.
    EXPECT_EQ(KavrinRandom::RandomTimeBetween("soon", "later"), "2024-03-01 23:59:00");

    // Offsets 0 .. 4 from 23:59:58 on a leap day end at 00:00:02 on 1 March, crossing both the day
    // and the month.
    for (int i = 0; i < 100; ++i) {
        const std::string t = KavrinRandom::RandomTimeWithin("2024-02-29 23:59:58", 5);
        ASSERT_GE(t, "2024-02-29 23:59:58");
        ASSERT_LE(t, "2024-03-01 00:00:02");
    }
    // The bad text becomes the virtual now and 0 seconds adds nothing, so the result is exact.
    EXPECT_EQ(KavrinRandom::RandomTimeWithin("bad", 0), "2024-03-01 23:59:00");
    EXPECT_THROW(KavrinRandom::RandomTimeWithin("2024-01-01", -1), ArgumentException);
}

void ExpectDistinctBelow(const std::vector<int>& values, int range) {
    const std::set<int> unique(values.begin(), values.end());
    EXPECT_EQ(unique.size(), values.size());
    for (int v : values) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, range);
    }
}

TEST_F(KavrinRandomTest, RandomNumbersAreDistinctWhenAskedOrWhenTheRangeIsTight) {
    // 200 < 2 * 150, so the shuffled range is used and the values are distinct although distinct
    // is false.
    const std::vector<int> tight = KavrinRandom::RandomNumbers(150, 200, false);
    EXPECT_EQ(tight.size(), 150u);
    ExpectDistinctBelow(tight, 200);

    const std::vector<int> few = KavrinRandom::RandomNumbers(5, 10, true);
    EXPECT_EQ(few.size(), 5u);
    ExpectDistinctBelow(few, 10);
    const std::vector<int> all = KavrinRandom::RandomNumbers(10, 10, true);
    ExpectDistinctBelow(all, 10);
    EXPECT_EQ(all.size(), 10u);

    // A large count over a smaller range gives the whole range once.
    const std::vector<int> whole = KavrinRandom::RandomNumbers(150, 120, true);
    EXPECT_EQ(whole.size(), 120u);
    ExpectDistinctBelow(whole, 120);

    // 50 values from a range of 3 must repeat; the count below 100 keeps this off the shuffle
    // path.
    const std::vector<int> repeats = KavrinRandom::RandomNumbers(50, 3, false);
    EXPECT_EQ(repeats.size(), 50u);
    EXPECT_TRUE(std::all_of(repeats.begin(), repeats.end(), [](int v) { return v >= 0 && v < 3; }));

    EXPECT_TRUE(KavrinRandom::RandomNumbers(0, 10, true).empty());
    EXPECT_TRUE(KavrinRandom::RandomNumbers(-3, 10, false).empty());
}

TEST_F(KavrinRandomTest, ImpossibleDrawsRaiseInsteadOfLoopingForever) {
    EXPECT_THROW(KavrinRandom::RandomNumbers(11, 10, true), ArgumentException);
    // A range of 0 still yields the single value 0, so two distinct ones are too many but one
    // would do.
    EXPECT_THROW(KavrinRandom::RandomNumbers(2, 0, true), ArgumentException);
    EXPECT_THROW(KavrinRandom::RandomNumbers(5, -1, false), ArgumentException);
    EXPECT_THROW(KavrinRandom::DrawUnused({0, 1, 2}, 3), ArgumentException);
    EXPECT_THROW(KavrinRandom::DrawUnused({0}, 0), ArgumentException);
    EXPECT_THROW(KavrinRandom::DrawUnused({}, -1), ArgumentException);
}

TEST_F(KavrinRandomTest, DrawUnusedAvoidsTheUsedValuesAndLeavesTheSetAlone) {
    // Five members for a range of five, but -5 and 99 lie outside it, which leaves 2 and 4 free.
    const std::set<int> used{0, 1, 3, -5, 99};
    for (int i = 0; i < 200; ++i) {
        const int v = KavrinRandom::DrawUnused(used, 5);
        ASSERT_TRUE(v == 2 || v == 4) << v;
    }
    EXPECT_EQ(used.size(), 5u);
    // Values outside the range do not make it look full.
    EXPECT_EQ(KavrinRandom::DrawUnused({1, 7, 8, -1}, 2), 0);
}

// Counts how often each order of {0, 1, 2} comes out; a correct shuffle gives all six about
// equally often (an off-by-one in the swap bound gives only some of them).
template <typename Shuffle>
void ExpectUniformOverPermutations(Shuffle shuffle) {
    std::map<std::vector<int>, int> counts;
    for (int i = 0; i < 6000; ++i) ++counts[shuffle()];
    ASSERT_EQ(counts.size(), 6u);
    // 6000 / 6 = 1000 is expected for each order, with a standard deviation of about 29; the
    // limits lie some five deviations away.
    for (const auto& [order, count] : counts) {
        EXPECT_GT(count, 850) << order[0] << order[1] << order[2];
        EXPECT_LT(count, 1150) << order[0] << order[1] << order[2];
    }
}

TEST_F(KavrinRandomTest, ShufflesArePermutationsWithEveryOrderEquallyLikely) {
    ExpectUniformOverPermutations([] { return KavrinRandom::ShuffledRange(3); });
    const std::vector<int> list{0, 1, 2};
    ExpectUniformOverPermutations([&] { return KavrinRandom::ShuffleList(list); });
    EXPECT_EQ(list, (std::vector<int>{0, 1, 2}));

    std::vector<int> range = KavrinRandom::ShuffledRange(1000);
    // Sorting a permutation of 0 .. 999 must give each index its own value; a lost or doubled
    // number would break the match.
    std::sort(range.begin(), range.end());
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(range[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(KavrinRandom::ShuffledRange(0).empty());
    EXPECT_THROW(KavrinRandom::ShuffledRange(-1), ArgumentException);

    const std::vector<std::string> words{"a", "b"};
    EXPECT_EQ(KavrinRandom::ShuffleList(std::vector<std::string>{}).size(), 0u);
    const auto shuffled = KavrinRandom::ShuffleList(words);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), words.begin()));
}

// Draws from several threads at once are serialised by the shared generator.
TEST_F(KavrinRandomTest, DrawsFromManyThreadsStayInRange) {
    std::vector<std::thread> threads;
    // One counter per thread, so the threads write to separate elements and need no lock. Failures
    // are counted there and asserted after the joins.
    std::vector<int> bad(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &bad] {
            for (int i = 0; i < 5000; ++i) {
                const int v = KavrinRandom::Next(17);
                if (v < 0 || v >= 17) ++bad[static_cast<std::size_t>(t)];
                // Replaces the generator while other threads may be drawing, which makes the
                // sequence depend on timing.
                if (i % 1000 == 0) KavrinRandom::Reseed(i);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(bad, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace kavrin
