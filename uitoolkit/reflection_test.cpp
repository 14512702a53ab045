/*
 * Builds small pictures of known colours, runs them through the reflection and rating code, and
 * reads single pixels back. The reflection tests start with the composed whole, go on to the bare
 * strip from MakeReflection, and end with double resolution and the saturation variant. The rating
 * tests share one RatingStarsFactory, which keeps its pictures between calls, so the fixture drops
 * it after a test.
 */
#include "uitoolkit/reflection.h"

#include <gtest/gtest.h>

#include "platform/testing/harness.h"
#include "uitoolkit/device_kind_helper.h"
#include "uitoolkit/picture_test_support.h"

namespace kavrin::pova::common {
namespace {

using testing::PixelAt;

class ReflectionTest : public ::testing::Test {
protected:
    // The identifier source and the shared factory are static and would carry over into the next
    // test. This body runs before harness_ is destroyed.
    ~ReflectionTest() override {
        DeviceKindHelper::SetIdentifierSource({});
        RatingStarsFactory::Reset();
    }
    platform::AppHarness harness_{HALVEX_SOURCE_DIR "/resources"};
};

// 100 rows of picture, 2 of gap and 50 reflected make 152: the gap is rows 100 and 101, the
// reflection rows 102 to 151.
TEST_F(ReflectionTest, APictureGetsHalfItsHeightMirroredUnderItAfterTheGap) {
    auto picture = testing::TwoBands(10, 100, platform::Color::Red(), platform::Color::Green());
    ReflectionSettings item;
    EXPECT_EQ(item.Gap(), 2);
    auto composed = ReflectionSettings::Reflect(item, *picture);
    EXPECT_EQ(composed->PixelWidth(), 10);
    EXPECT_EQ(composed->PixelHeight(), 152);
    EXPECT_EQ(PixelAt(*composed, 5, 0), testing::Opaque(255, 0, 0)) << "the picture upright at the top";
    EXPECT_EQ(PixelAt(*composed, 5, 99), testing::Opaque(0, 255, 0));
    EXPECT_EQ(PixelAt(*composed, 5, 100).a, 0) << "the gap";
    EXPECT_EQ(PixelAt(*composed, 5, 101).a, 0);
    // The reflection is of the green lower half: nearly half opaque next to the picture, fading
    // to nothing away from it.
    auto near = PixelAt(*composed, 5, 102);
    // Green reads 255 at half alpha, so PixelAt reports the colour with the premultiplication
    // undone. 50 % of 255 truncates to 127, and 1 % to 2.
    EXPECT_EQ(near.g, 255);
    EXPECT_EQ(near.a, 127) << "50 %";
    EXPECT_EQ(PixelAt(*composed, 5, 151).a, 2) << "1 % at the far row";
}

// The strip is read before composing flips it, so the faintest row comes first: row 0 has 10 % of
// 255, truncated to 25, and row 4 has 50 %, 127.
TEST_F(ReflectionTest, TheOpacityRampsRowByRowFromTheFirstPixelAtZero) {
    auto picture = testing::Solid(4, 10, platform::Color::White());
    auto reflection = ReflectionSettings::MakeReflection(*picture, 0.5f);
    ASSERT_NE(reflection, nullptr);
    ASSERT_EQ(reflection->PixelHeight(), 5);
    // Five rows: 10 % a row; the first pixel of a row still has the previous row's value.
    const int alphas[5] = {25, 51, 76, 102, 127};
    EXPECT_EQ(PixelAt(*reflection, 0, 0).a, 0) << "the very first pixel";
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(PixelAt(*reflection, 1, row).a, alphas[row]) << row;
        if (row > 0) {
            EXPECT_EQ(PixelAt(*reflection, 0, row).a, alphas[row - 1]) << row;
        }
    }
    EXPECT_EQ(ReflectionSettings::MakeReflection(*testing::Solid(4, 1, platform::Color::White()), 0.5f),
              nullptr)
        << "a picture too low for one row has no reflection";
    // The gap stays even without a reflection: 1 row of picture and 2 of gap make 3.
    EXPECT_EQ(ReflectionSettings()
                  .ComposeWithReflection(*testing::Solid(4, 1, platform::Color::White()), 0.5f)
                  ->PixelHeight(),
              3);
}

TEST_F(ReflectionTest, OnAHighDensityDeviceADoubleResolutionPictureIsReflectedInItsPixels) {
    DeviceKindHelper::SetIdentifierSource([] { return std::optional<std::string>("Mobile3,1"); });
    ASSERT_EQ(DeviceKindHelper::DeviceKind(), 3);
    // Half of the 10 points is 5 points, or 10 pixel rows, so the ramp has five steps of 10 %,
    // each two pixel rows high.
    auto picture = testing::Solid(8, 20, platform::Color::White(), 2.0);  // 4 x 10 points
    auto reflection = ReflectionSettings::MakeReflection(*picture, 0.5f);
    ASSERT_NE(reflection, nullptr);
    EXPECT_EQ(reflection->PixelWidth(), 8);
    EXPECT_EQ(reflection->PixelHeight(), 10);
    for (int row = 0; row < 10; row += 2) {
        EXPECT_EQ(PixelAt(*reflection, 1, row).a, PixelAt(*reflection, 1, row + 1).a)
            << "the ramp steps every two pixel rows: " << row;
    }
    EXPECT_EQ(PixelAt(*reflection, 1, 9).a, 127);
}

TEST_F(ReflectionTest, TheSaturationVariantKeepsTheShapeOfTheComposition) {
    auto picture = testing::Solid(4, 10, platform::Color::Red());
    auto composed = ReflectionSettings().ComposeWithSaturationReflection(*picture, 0.5f);
    // 10 + 2 + 5 = 17, which makes row 12 the first reflected one.
    EXPECT_EQ(composed->PixelHeight(), 17);
    EXPECT_EQ(PixelAt(*composed, 1, 0), testing::Opaque(255, 0, 0));
    EXPECT_GT(PixelAt(*composed, 1, 12).a, 0) << "a reflection under the gap";
}

// The three star pictures of the bundle: gold, half gold, grey.
TEST_F(ReflectionTest, RatingStarsShowTheScoreInTensAndHalves) {
    auto& factory = RatingStarsFactory::Instance();
    ASSERT_NE(factory.FullStar(), nullptr);
    ASSERT_NE(factory.HalfStar(), nullptr);
    ASSERT_NE(factory.EmptyStar(), nullptr);
    EXPECT_EQ(factory.ImageScale(), 1);
    // 14-point stars, 2 points before each and one more at the end.
    auto gold = [](const testing::Rgba& p) { return p.a > 200 && p.r > 200 && p.b < 120; };
    auto grey = [](const testing::Rgba& p) { return p.a > 200 && p.b > 150; };
    struct Case {
        int score;
        const char* stars;  // F full, H half, E empty
    };
    // 35 gives three full stars and a half for the 5 left over. 99 has nine tens, but the row
    // stops at five stars. 4 is below the 5 points a half star needs, and a negative score shows
    // like 0.
    const Case cases[] = {{35, "FFFHE"}, {50, "FFFFF"}, {99, "FFFFF"},
                          {4, "EEEEE"},  {0, "EEEEE"},  {-20, "EEEEE"}};
    for (const auto& c : cases) {
        auto image = factory.MakeRatingImage(c.score);
        ASSERT_NE(image, nullptr);
        // Five stars of 14 + 2 and the closing 2 make 82; 14 * 0.8 = 11.2 truncates to 11
        // reflected rows.
        EXPECT_EQ(image->PixelWidth(), 82) << c.score;
        EXPECT_EQ(image->PixelHeight(), 14 + 11) << "the stars and 0.8 of them reflected, no gap";
        EXPECT_EQ(image->Description(), "stars " + std::to_string(c.score));
        for (int i = 0; i < 5; ++i) {
            // The samples lie on either side of the star's middle, so a half star reads gold, then
            // grey.
            int left = 16 * i + 2;
            auto leftHalf = PixelAt(*image, left + 5, 8);
            auto rightHalf = PixelAt(*image, left + 9, 8);
            switch (c.stars[i]) {
                case 'F':
                    EXPECT_TRUE(gold(leftHalf) && gold(rightHalf)) << c.score << " star " << i;
                    break;
                case 'H':
                    EXPECT_TRUE(gold(leftHalf) && grey(rightHalf)) << c.score << " star " << i << rightHalf;
                    break;
                default:
                    EXPECT_TRUE(grey(leftHalf) && grey(rightHalf)) << c.score << " star " << i;
            }
        }
        EXPECT_GT(PixelAt(*image, 2 + 9, 16).a, 0) << "the reflection of the first star's right leg";
    }
}

TEST_F(ReflectionTest, WithoutTheStarPicturesThereIsNoRating) {
    platform::ScopedFolders empty(harness_.Home(), harness_.Home() / "no-bundle");
    // Reset has to follow the change of folders: a factory made earlier would still hold its
    // pictures and return an image.
    RatingStarsFactory::Reset();
    EXPECT_EQ(RatingStarsFactory::Instance().MakeRatingImage(35), nullptr);
}

}  // namespace
}  // namespace kavrin::pova::common
