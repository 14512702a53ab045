/*
 * Covers the phone and identity number checks with tables of inputs and expected answers, then the
 * device kind codes. The number tests call stateless functions and need no set-up. The device
 * tests change process-wide settings, namely the identifier source, the screen scale and the
 * device record, so their fixture puts these back afterwards.
 */
#include "uitoolkit/text_checks.h"

#include <gtest/gtest.h>

#include "platform/testing/harness.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "uitoolkit/device_kind_helper.h"
#include "uitoolkit/toolkit_texts.h"

namespace kavrin::pova::common {
namespace {

namespace texts = toolkit_texts;

TEST(TextHelper, CarrierMobileNumbers) {
    struct Case {
        std::string_view text;
        bool carrier;
    };
    // The rows cover stripping of plus signs and country code, the exact length of eleven, and the
    // comparison of the prefix entry by entry.
    const Case cases[] = {
        {"13912345678", true},
        {"+8613912345678", true},
        {"++8615812345678", true},
        {"8618812345678", true},
        {"139123456789", false},
        {"1391234567", false},
        {"139abcdefgh", true},  // only the prefix is checked
        {"13012345678", false},
        {"18812345678", true},      // the last entry of the list
        {"34112345678", false},     // "341" only straddles 134 and 135 in the list
        {"+8641312345678", false},  // "413" straddles 134 and 135 as well
        {"", false},
        {"+++", false},
        {"+86", false},
        {"86", false},
        {"１３９12345678", false},  // full-width digits are no prefix
    };
    for (const Case& c : cases) EXPECT_EQ(TextHelper::IsCarrierMobileNumber(c.text), c.carrier) << c.text;
}

// A valid 18-character number: 11010519491231002 with its check character X.
constexpr std::string_view kValid18 = "11010519491231002X";

TEST(ValidationHelper, CheckGivesTheFirstFailingMessage) {
    struct Case {
        std::string_view number;
        std::string_view message;
    };
    // The checks run in a fixed order, so a row that expects a later message must pass the earlier
    // ones: the 31 February row has a valid length, month and day, and fails only because its sum
    // calls for '6', not '1'.
    const Case cases[] = {
        {kValid18, ""},
        {"110105491231002", ""},  // 15 characters, no check character
        {"1101054912310021", texts::kIdLengthMessage},
        {"", texts::kIdLengthMessage},
        {"110105194913310021", texts::kIdMonthMessage},  // month 13
        {"110105194900310021", texts::kIdMonthMessage},  // month 00
        {"1101051949AB310021", texts::kIdMonthMessage},  // a month that is no number reads 0
        {"110105194912320021", texts::kIdDayMessage},
        {"110105194902310021", texts::kIdCheckMessage},  // 31 February passes the day check
        {"11010519491231002x", texts::kIdCheckMessage},  // a lower-case x is no check character
        {"110105194912310029", texts::kIdCheckMessage},
    };
    for (const Case& c : cases) EXPECT_EQ(ValidationHelper::Check(c.number), c.message) << c.number;
}

TEST(ValidationHelper, CheckCharacterFollowsTheStandardWeights) {
    EXPECT_EQ(ValidationHelper::CheckCharacter("11010519491231002"), U'X');
    // The weighted sum is 195, and 195 % 11 = 8 selects '4'.
    EXPECT_EQ(ValidationHelper::CheckCharacter("44052418800101001"), U'4');
    // A sum of 0 selects the first check character, '1'; the empty text below gets there the same
    // way.
    EXPECT_EQ(ValidationHelper::CheckCharacter("00000000000000000"), U'1');
    // Short input counts its missing characters as 0.
    EXPECT_EQ(ValidationHelper::CheckCharacter(""), U'1');
}

TEST(ValidationHelper, CleanKeepsDigitsAndAFinalX) {
    EXPECT_EQ(ValidationHelper::CleanIdNumber("110 105-1949 1231-002 X"), kValid18);
    // Neither X has exactly 17 digits before it, so both are dropped and 18 digits remain.
    EXPECT_EQ(ValidationHelper::CleanIdNumber("X1101051949X12310021"), "110105194912310021");
    EXPECT_EQ(ValidationHelper::CleanIdNumber("身份证：110105491231002"), "110105491231002");
}

TEST(ValidationHelper, BirthDateAndGender) {
    EXPECT_EQ(ValidationHelper::BirthDateText(kValid18), "1949年12月31日");
    EXPECT_EQ(ValidationHelper::BirthDateText("110105491231002"), "49年12月31日");
    EXPECT_EQ(ValidationHelper::BirthDateText("1234"), "");
    // The sex digit sits just before the check character in the long form and is the last
    // character of the short one. This number's check character is wrong, yet the gender is still
    // given.
    EXPECT_EQ(ValidationHelper::GenderText("110105194912310032"), texts::kMaleMark);  // position 16 holds 3
    EXPECT_EQ(ValidationHelper::GenderText(kValid18), texts::kFemaleMark);            // 2
    EXPECT_EQ(ValidationHelper::GenderText("110105491231005"), texts::kMaleMark);     // position 14 of 15
    // Position 16 holds 'A', which is neither odd nor even, so the text is empty.
    EXPECT_EQ(ValidationHelper::GenderText("1101051949123100AX"), "");
    EXPECT_EQ(ValidationHelper::GenderText("12345"), "");
}

class DeviceKindTest : public ::testing::Test {
protected:
    // Without this, a scale of 2 or a changed model would leak into whichever test runs next.
    ~DeviceKindTest() override {
        DeviceKindHelper::SetIdentifierSource({});
        platform::Screen::Main().SetScale(1);
        platform::Device::Set(saved_);
    }
    void Identify(std::optional<std::string> id) {
        // The identifier is captured by value because the source is called after Identify has
        // returned.
        DeviceKindHelper::SetIdentifierSource([id] { return id; });
    }
    void Model(std::string model) {
        // Starting from the saved record changes the model alone and leaves the other fields as
        // they were.
        platform::DeviceInfo info = saved_;
        info.model = std::move(model);
        platform::Device::Set(info);
    }

    // Read while the fixture is constructed, before a test can call Model, so it holds the record
    // to restore.
    platform::DeviceInfo saved_ = platform::Device::Current();
};

TEST_F(DeviceKindTest, HardwareIdentifiersGiveTheirCodes) {
    struct Case {
        std::string_view id;
        int kind;
    };
    // Two player identifiers share code 6. An unknown identifier gives 12, and so does
    // "mobile1,1": the match is case-sensitive.
    const Case cases[] = {
        {texts::kHandsetIds[0], 0}, {texts::kHandsetIds[1], 1}, {texts::kHandsetIds[2], 2},
        {texts::kHandsetIds[3], 3}, {texts::kPlayerIds[0], 8},  {texts::kPlayerIds[1], 4},
        {texts::kPlayerIds[2], 5},  {texts::kPlayerIds[3], 6},  {texts::kPlayerIds[4], 6},
        {"Mobile9,9", 12},          {"mobile1,1", 12},
    };
    for (const Case& c : cases) {
        Identify(std::string(c.id));
        EXPECT_EQ(DeviceKindHelper::DeviceKind(), c.kind) << c.id;
    }
    // A source that has no identifier and one that returns an empty text both end in the unknown
    // code.
    Identify(std::nullopt);
    EXPECT_EQ(DeviceKindHelper::DeviceKind(), 12);
    Identify("");
    EXPECT_EQ(DeviceKindHelper::DeviceKind(), 12);
}

// A PC identifier alone gives 11. Only with the simulator model does the screen count: 480 pixels
// high gives 9, and 480 * 2 = 960 gives 10. The scale stays at 2 for the i386 check, so that must
// give 10 as well.
TEST_F(DeviceKindTest, SimulatorDependsOnTheModelAndTheScreen) {
    Identify("x86_64");
    Model("Generic PC");
    EXPECT_EQ(DeviceKindHelper::DeviceKind(), 11);
    Model("Mobile Simulator");
    EXPECT_EQ(DeviceKindHelper::DeviceKind(), 9);  // 320 × 480 points at scale 1
    platform::Screen::Main().SetScale(2);          // 480 points high → 960 pixels
    EXPECT_EQ(DeviceKindHelper::DeviceKind(), 10);
    Identify("i386");
    EXPECT_EQ(DeviceKindHelper::DeviceKind(), 10);
}

}  // namespace
}  // namespace kavrin::pova::common
