/*
 * Renders small charts over plain backgrounds and checks single pixels, ink counts and the
 * description text. The expected positions are worked out by hand from the builder's default
 * sizes: margin 16, bar width 20, pitch 48 and 115 units for the full maximum. The cases cover bar
 * geometry, the placing of texts, a maximum that comes out 0, and a background of scale 2.
 */
#include "uitoolkit/chart_image_builder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "uitoolkit/picture_test_support.h"

namespace kavrin::pova::common {
namespace {

using testing::Opaque;
using testing::PixelAt;

// Must match the colour Render sets for bars and texts.
const testing::Rgba kBarBlue = Opaque(18, 117, 177);
const testing::Rgba kWhite = Opaque(255, 255, 255);

// Bars rise from 16 units above the bottom of a 300 x 140 picture.
constexpr int kHeight = 140;
// Row 124 is the first one below the baseline, so kFoot - 1 is the lowest row of a bar.
constexpr int kFoot = kHeight - 16;

std::shared_ptr<platform::Image> Background(double scale = 1) {
    return testing::Solid(static_cast<int>(300 * scale), static_cast<int>(kHeight * scale),
                          platform::Color::White(), scale);
}

TEST(ChartImageBuilderTest, BarsStandOnTheBaselineScaledToTheStretchedMaximum) {
    ChartImageBuilder builder(Background());
    builder.AddValue(120.0);
    builder.AddLabel("2011-01");
    // A number given as text is scaled like any other value.
    builder.AddValue(std::string("60"));
    builder.AddLabel("2011-02");
    EXPECT_FLOAT_EQ(builder.MaxValue(), 120);
    auto chart = builder.Render();
    ASSERT_NE(chart, nullptr);
    EXPECT_FLOAT_EQ(builder.MaxValue(), 200) << "120 × 5/3, rounded up to a hundred";
    EXPECT_EQ(chart->PixelWidth(), 300);
    EXPECT_EQ(chart->PixelHeight(), kHeight);

    // The first bar spans x 34 .. 54 and is 120 / 200 × 115 = 69 units tall.
    EXPECT_EQ(PixelAt(*chart, 44, kFoot - 1), kBarBlue);
    // The bar fills rows 55 to 123. This is row 56, just inside its top, and kFoot - 70 is row 54,
    // the frame's one-pixel line.
    EXPECT_EQ(PixelAt(*chart, 44, kFoot - 68), kBarBlue);
    EXPECT_EQ(PixelAt(*chart, 44, kFoot - 70), Opaque(0, 0, 0)) << "the frame's top";
    EXPECT_EQ(PixelAt(*chart, 33, kFoot - 30), Opaque(0, 0, 0)) << "and its left side";
    EXPECT_EQ(PixelAt(*chart, 54, kFoot - 30), Opaque(0, 0, 0)) << "and its right side";
    // The second spans 82 .. 102 and is half as tall.
    EXPECT_EQ(PixelAt(*chart, 92, kFoot - 33), kBarBlue);
    // The second bar is 34.5 tall and its frame ends at 35.5. The value's baseline is at 39.5,
    // which leaves row kFoot - 37 clear.
    EXPECT_EQ(PixelAt(*chart, 92, kFoot - 37), kWhite) << "between its frame and its value";
    EXPECT_EQ(PixelAt(*chart, 70, kFoot - 30), kWhite) << "between the bars";
    EXPECT_EQ(chart->Description(), "chart 2011-01=120 2011-02=60");
}

// Ink of the bar colour in a rectangle of the chart.
int BlueIn(const platform::Image& image, int x0, int y0, int x1, int y1) {
    int ink = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            auto p = PixelAt(image, x, y);
            // The bar colour has 177 - 18 = 159 more blue than red, while white and black have no
            // difference. Antialiased edges of letters count once the colour covers enough of the
            // pixel.
            if (p.b > p.r + 60) ++ink;
        }
    }
    return ink;
}

TEST(ChartImageBuilderTest, ValuesStandAboveTheirBarsAndLabelsUnderThem) {
    ChartImageBuilder builder(Background());
    builder.AddValue(120.0);
    builder.AddLabel("01");
    auto chart = builder.Render();
    // Searches rows 35 to 50, which stop short of the frame at row 54, so only the value's letters
    // can count. Its baseline is at 124 - 69 - 5 = 50.
    EXPECT_GT(BlueIn(*chart, 30, kFoot - 69 - 20, 60, kFoot - 69 - 4), 5) << "the value over the bar";
    EXPECT_GT(BlueIn(*chart, 30, kFoot + 1, 60, kHeight), 5) << "the label under it";
}

TEST(ChartImageBuilderTest, WithoutAUsableMaximumThereAreNoBarsAndNoInfiniteHeights) {
    // Every value 0 or less, or none above about 0.6: the rescaled maximum is 0.
    for (double top : {0.0, -5.0, 0.5}) {
        ChartImageBuilder builder(Background());
        builder.AddValue(top);
        // A negative value cannot raise the maximum, which starts at 0.
        builder.AddValue(-1.0);
        builder.AddLabel("only one label");
        auto chart = builder.Render();
        ASSERT_NE(chart, nullptr) << top;
        EXPECT_FLOAT_EQ(builder.MaxValue(), 0) << top;
        // A bar without height has its value's baseline 5 units above the foot, so 30 units up is
        // clear of the text too.
        EXPECT_EQ(PixelAt(*chart, 44, kFoot - 30), kWhite) << top;
        EXPECT_EQ(PixelAt(*chart, 92, kFoot - 30), kWhite) << "the second value has no label either";
    }
}

TEST(ChartImageBuilderTest, TheBackgroundAloneUprightAtItsPixelSizeAndScale) {
    // 600 × 280 pixels at scale 2 make a picture of 300 × 140 units.
    auto bands = testing::TwoBands(600, 2 * kHeight, platform::Color::Red(), platform::Color::Green(), 2.0);
    ChartImageBuilder builder(bands);
    EXPECT_FLOAT_EQ(builder.HostScale(), 2);
    auto chart = builder.Render();
    EXPECT_EQ(chart->PixelWidth(), 600);
    EXPECT_EQ(chart->PixelHeight(), 2 * kHeight);
    EXPECT_EQ(PixelAt(*chart, 10, 10), Opaque(255, 0, 0)) << "upright";
    EXPECT_EQ(PixelAt(*chart, 10, 2 * kHeight - 10), Opaque(0, 255, 0));
    // Read after Render, which doubled the default width of 20 in place.
    EXPECT_FLOAT_EQ(builder.BarWidth(), 40) << "sizes in the picture's pixels";

    ChartImageBuilder nothing;
    nothing.AddValue(1.0);
    EXPECT_EQ(nothing.Render(), nullptr) << "no background, no chart";
}

}  // namespace
}  // namespace kavrin::pova::common
