/*
 * Pins down the base class of each error kind by throwing it and catching it as that base.
 */
#include "foundation/common/errors.h"

#include <gtest/gtest.h>

namespace kavrin {
namespace {

// Callers catch by the nearest standard kind; the hierarchy must keep that working.
TEST(ErrorsTest, KindsDeriveFromTheNearestStandardException) {
    // EXPECT_THROW accepts a type derived from the one named, so these lines test the derivation
    // and not the exact type.
    EXPECT_THROW(throw ArgumentNullException("x"), ArgumentException);
    EXPECT_THROW(throw ArgumentException("x"), std::invalid_argument);
    EXPECT_THROW(throw ArgumentOutOfRangeException("x"), ArgumentException);
    EXPECT_THROW(throw InvalidOperationException("x"), std::logic_error);
    EXPECT_THROW(throw IndexOutOfRangeException("x"), std::out_of_range);
    EXPECT_THROW(throw FormatException("x"), std::invalid_argument);
    EXPECT_THROW(throw InvalidCastException("x"), std::bad_cast);
    EXPECT_THROW(throw IOException("x"), std::runtime_error);
    EXPECT_THROW(throw TypeInitializationException("x"), std::runtime_error);
    // std::bad_cast takes no message of its own, so the class has to store the text and return it
    // from what().
    EXPECT_STREQ(InvalidCastException("no cast").what(), "no cast");
}

}  // namespace
}  // namespace kavrin
