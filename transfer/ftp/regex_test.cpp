#include "transfer/ftp/regex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "foundation/common/errors.h"

namespace kavrin::net::ftp {
namespace {

TEST(RegexTest, MatchGivesGroupsAndOffsets) {
    const Regex pattern(R"((\d+)-(x)?(\w+))");
    RegexMatch match;
    ASSERT_TRUE(pattern.Match("ab 12-cd ef", match));
    EXPECT_EQ(match.Value(), "12-cd");
    EXPECT_EQ(match.Group(1), "12");
    EXPECT_EQ(match.Group(2), "");  // did not take part
    EXPECT_EQ(match.Group(3), "cd");
    EXPECT_EQ(match.Group(7), "");  // no such group
    EXPECT_EQ(match.Index(), 3u);
    EXPECT_EQ(match.End(), 8u);

    EXPECT_FALSE(pattern.Match("no digits", match));
    EXPECT_FALSE(match.Success());
    EXPECT_EQ(match.Value(), "");
    EXPECT_FALSE(pattern.Match("12-cd", match, 99));
}

TEST(RegexTest, OptionsAnchorsAndBytes) {
    EXPECT_TRUE(Regex("^mar$", Regex::Options::IgnoreCase).IsMatch("MAR"));
    EXPECT_FALSE(Regex("^mar$").IsMatch("MAR"));
    // \G anchors at the start offset: the next field must begin exactly there.
    const Regex next(R"(\G\s+(\d+))");
    RegexMatch match;
    ASSERT_TRUE(next.Match("a  42 7", match, 1));
    EXPECT_EQ(match.Group(1), "42");
    EXPECT_FALSE(next.Match("a  42 7", match, 0));
    // Text is bytes: NULs and ill-formed UTF-8 are matched, never rejected.
    const std::string odd("x\0\xff y", 5);
    ASSERT_TRUE(Regex(R"(\s(.))").Match(odd, match));
    EXPECT_EQ(match.Group(1), "y");
    EXPECT_TRUE(Regex("").IsMatch(""));
    EXPECT_TRUE(Regex("^$").IsMatch(std::string_view()));
}

TEST(RegexTest, BadPatternIsAnArgumentError) {
    try {
        Regex bad("(unclosed");
        ADD_FAILURE();
    } catch (const ArgumentException& e) {
        EXPECT_NE(std::string(e.what()).find("(unclosed"), std::string::npos);
    }
}

// One compiled pattern serves several threads at once, each with its own match.
TEST(RegexTest, SharedPatternMatchesOnManyThreads) {
    const Regex pattern(R"(^(\w+) (\d+)$)");
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            RegexMatch match;
            const std::string text = "thread " + std::to_string(t);
            for (int i = 0; i < 2000; ++i) {
                if (!pattern.Match(text, match) || match.Group(2) != std::to_string(t)) ++wrong;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace kavrin::net::ftp
