/*
 * Checks DynamicValue from the outside: which kind each source type is stored as, and what the
 * typed getters return afterwards. A small enumeration with its own EnumTypeOf and a minimal
 * DynamicObject supply the two kinds that need a user type. The first test walks a table of value
 * and expected kind, and the second reads the stored values back and compares them.
 */
#include "foundation/common/dynamic_value.h"

#include <limits>
#include <memory>

#include <gtest/gtest.h>

namespace valueenum {

// The values leave gaps on purpose: 2 lies between the members and names none of them, which the
// test of an unnamed value relies on.
enum class Colour { Red = 1, Blue = 4 };

// The static gives the description one address for the whole process. GetEnum and the comparison
// of EnumMember compare that address and not the name, so a description built anew on each call
// would match nothing.
inline const kavrin::EnumType& EnumTypeOf(Colour) {
    static const kavrin::EnumType type("Colour", {{"Red", 1}, {"Blue", 4}});
    return type;
}

}  // namespace valueenum

namespace kavrin {
namespace {

using Kind = DynamicValue::Kind;

class Thing final : public DynamicObject {
public:
    std::string ToString() const override { return "thing"; }
};

TEST(DynamicValueTest, EachSourceTypeLandsInItsKind) {
    struct Case {
        DynamicValue value;
        Kind kind;
    };
    const std::string text = "t";
    // The typed null pointers must come out absent and not as an empty text or an empty object.
    // The plain literal depends on the const char* constructor: without it the pointer would
    // convert to bool and land in Bool.
    const Case cases[] = {
        {DynamicValue(), Kind::Absent},
        {nullptr, Kind::Absent},
        {static_cast<const char*>(nullptr), Kind::Absent},
        {std::shared_ptr<const DynamicObject>(), Kind::Absent},
        {kDbNull, Kind::DbNull},
        {"literal", Kind::Text},
        {text, Kind::Text},
        {std::string_view(text), Kind::Text},
        {true, Kind::Bool},
        {42, Kind::Int32},
        {static_cast<short>(1), Kind::Int64},
        {static_cast<signed char>(1), Kind::Int64},
        {42L, Kind::Int64},
        {42LL, Kind::Int64},
        {42U, Kind::UInt64},
        {static_cast<unsigned char>(1), Kind::UInt64},
        {1.5, Kind::Double},
        {1.5F, Kind::Double},
        {Decimal(3), Kind::Decimal},
        {DateTime(2024, 1, 5), Kind::DateTime},
        {valueenum::Colour::Blue, Kind::Enum},
        {std::make_shared<const Thing>(), Kind::Object},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Adds the row number to a failure, since the compared kinds alone do not tell which row
        // failed.
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].value.GetKind(), cases[i].kind);
    }
}

TEST(DynamicValueTest, HoldsWhatItWasGiven) {
    EXPECT_EQ(*DynamicValue(0.1F).Get<double>(), 0.1);  // the float's decimal value, not its binary widening
    // The two 64-bit extremes would not survive a detour through double, so they show that
    // integers are stored exactly.
    EXPECT_EQ(*DynamicValue(std::numeric_limits<std::uint64_t>::max()).Get<std::uint64_t>(),
              std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(*DynamicValue(std::numeric_limits<std::int64_t>::min()).Get<std::int64_t>(),
              std::numeric_limits<std::int64_t>::min());
    // Get does not convert between kinds: 42 is held as Int32, so asking for a 64-bit integer
    // gives nullptr.
    EXPECT_EQ(DynamicValue(42).Get<std::int64_t>(), nullptr);

    DynamicValue blue(valueenum::Colour::Blue);
    EXPECT_EQ(blue.GetEnum<valueenum::Colour>(), valueenum::Colour::Blue);
    EXPECT_EQ(*blue.Get<EnumMember>()->Name(), "Blue");
    EXPECT_EQ((EnumMember{&valueenum::EnumTypeOf(valueenum::Colour{}), 2}.Name()), nullptr);
    // 4 is the value of Blue, yet a bare number carries no enumeration type and so is not taken
    // for a member.
    EXPECT_FALSE(DynamicValue(4).GetEnum<valueenum::Colour>().has_value());

    EXPECT_TRUE(DynamicValue().IsNullLike());
    EXPECT_TRUE(DynamicValue(kDbNull).IsNullLike());
    // An empty text is a value of its own and is not treated as null.
    EXPECT_FALSE(DynamicValue("").IsNullLike());
    EXPECT_EQ(DynamicValue("a"), DynamicValue(std::string("a")));
    EXPECT_NE(DynamicValue(1), DynamicValue(1L));  // same number, different kinds
    EXPECT_NE(DynamicValue("1"), DynamicValue(1));
}

}  // namespace
}  // namespace kavrin
