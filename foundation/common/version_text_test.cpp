/*
 * Checks the ordering of version texts in both directions, so that swapping the arguments must
 * flip the sign or keep the zero, and checks that IsNewer agrees with Compare.
 */
#include "foundation/common/version_text.h"

#include <gtest/gtest.h>

namespace kavrin {
namespace {

TEST(VersionTextTest, PartsCompareByValueWhenNumbersAndAsTextOtherwise) {
    struct Case {
        const char* newer;
        const char* older;
    };
    // The last pair has parts too large for 64 bits, so it passes only if digits are compared
    // without conversion. Against an empty version, "2" meets an empty part, which is not a
    // number, and wins as text.
    for (const Case& c :
         {Case{"2.2.0", "2.1.0"}, Case{"1.10", "1.9"}, Case{"1.9.10", "1.9.9"}, Case{"10.0", "9.9.9"},
          Case{"2.1.1", "2.1"}, Case{"3", "2.99"}, Case{"2.1.0b", "2.1.0a"}, Case{"2.1.x", "2.1.9"},
          Case{"2.1.0", ""}, Case{"1.123456789012345678901", "1.123456789012345678900"}}) {
        SCOPED_TRACE(std::string(c.newer) + " > " + c.older);
        EXPECT_GT(VersionText::Compare(c.newer, c.older), 0);
        EXPECT_LT(VersionText::Compare(c.older, c.newer), 0);
        EXPECT_TRUE(VersionText::IsNewer(c.newer, c.older));
        EXPECT_FALSE(VersionText::IsNewer(c.older, c.newer));
    }
}

TEST(VersionTextTest, TheSameVersionWrittenOtherwiseIsNotNewer) {
    for (const auto& [a, b] : {std::pair{"2.1.0", "2.1.0"}, std::pair{"2.1", "2.1.0"},
                               std::pair{"1.01", "1.1"}, std::pair{"", ""}, std::pair{"2.1.0.0", "2.1"}}) {
        SCOPED_TRACE(std::string(a) + " = " + b);
        EXPECT_EQ(VersionText::Compare(a, b), 0);
        EXPECT_EQ(VersionText::Compare(b, a), 0);
        EXPECT_FALSE(VersionText::IsNewer(a, b));
    }
}

}  // namespace
}  // namespace kavrin
