/*
 * Checks that the member table HALVEX_ENUM builds from the enumerator text agrees with the values
 * the compiler itself assigns, and that the list helpers cope with spaces and a trailing comma.
 */
#include "foundation/common/enum_list.h"

#include <gtest/gtest.h>

namespace kavrin {
namespace {

HALVEX_ENUM(CountedFromZero, First, Second, Third)
HALVEX_ENUM(CountedOn, Low = 1, Next, High = 10, Last)

TEST(EnumListTest, MembersAreNamedByTheirIdentifiersAndValuedAsTheCompilerCounts) {
    const auto& zero = EnumTypeOf(CountedFromZero{});
    EXPECT_EQ(zero.Name(), "CountedFromZero");
    EXPECT_EQ(zero.Members(),
              (std::vector<std::pair<std::string, std::int64_t>>{{"First", 0}, {"Second", 1}, {"Third", 2}}));

    const auto& on = EnumTypeOf(CountedOn{});
    // The expected values come from casting the real enumerators, so the parsed table is held
    // against the compiler's own count, in both directions.
    for (CountedOn member : {CountedOn::Low, CountedOn::Next, CountedOn::High, CountedOn::Last}) {
        const std::string* name = on.NameOf(static_cast<std::int64_t>(member));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(on.ValueOf(*name), static_cast<std::int64_t>(member)) << *name;
    }
    EXPECT_EQ(*on.NameOf(11), "Last");
    EXPECT_EQ(on.NameOf(0), nullptr);
}

TEST(EnumListTest, ListEntriesAreTrimmedAndATrailingCommaEndsTheList) {
    // static_assert also proves that NameAt can be evaluated at compile time.
    static_assert(enum_list::NameAt("A, B = 3 ,C", 1) == "B");
    static_assert(enum_list::NameAt("A, B = 3 ,C", 2) == "C");
    static_assert(enum_list::NameAt("A", 1).empty());
    // B follows a negative start, so it is -2 + 1 = -1. The blank after the last comma must not
    // become a member.
    EXPECT_EQ(enum_list::Members(" A = -2, B, "),
              (std::vector<std::pair<std::string, std::int64_t>>{{"A", -2}, {"B", -1}}));
}

}  // namespace
}  // namespace kavrin
