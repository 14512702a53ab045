/*
 * Checks the colour conversions against fixed numbers, among them the edges where the rounding,
 * truncating, wrapping and clamping paths differ. Rgb gathers three channels so that one
 * comparison covers a colour, and small helpers run a conversion and hand its channels back in
 * that form.
 */
#include "uitoolkit/color_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kavrin::pova::common {
namespace {

struct Rgb {
    std::int32_t r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Rgb& c) {
        return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};

// Starts from 1, 2, 3, so a black result shows that SetFromHsb wrote the channels and did not just
// leave them at zero.
Rgb FromHsb(int h, int s, int v) {
    ColorModel model(1, 2, 3);
    model.SetFromHsb(h, s, v);
    return {model.Red, model.Green, model.Blue};
}

TEST(ColorModelTest, HsbQuantisesToEightBitsAndEndsItsSectorsAtFive) {
    struct Case {
        int h, s, v;
        Rgb expected;
    };
    // Hue 359 quantises to 254, still in sector 5, so with no saturation it gives white and not
    // the black of 360.
    const Case cases[] = {
        {0, 100, 100, {255, 0, 0}},     {120, 100, 100, {0, 255, 0}},  {240, 100, 100, {0, 0, 255}},
        {360, 100, 100, {0, 0, 0}},  // the hue quantises to 255, the sector to 6
        {-30, 100, 100, {0, 0, 0}},     {200, 0, 50, {128, 128, 128}},  // V8 = round(127.5) = 128
        {359, 0, 100, {255, 255, 255}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FromHsb(c.h, c.s, c.v), c.expected) << c.h << " " << c.s << " " << c.v;
    // Grey for any hue: V8 = round(76.5) = 76, halves to even.
    for (int h = 0; h < 360; h += 37) EXPECT_EQ(FromHsb(h, 0, 30), (Rgb{76, 76, 76})) << h;
}

TEST(ColorModelTest, SaturationAndBrightnessComeFromTheOtherModelsChannels) {
    struct Case {
        ColorModel from;
        int saturation, brightness;
    };
    // 128 of 255 is 50.2 percent, hence 50. In 255, 128, 0 the smallest channel is 0, which makes
    // the saturation 100 whatever the middle one is.
    const Case cases[] = {
        {ColorModel(0, 0, 0), 0, 0},        {ColorModel(255, 0, 0), 100, 100},
        {ColorModel(128, 128, 128), 0, 50}, {ColorModel(255, 128, 0), 100, 100},
        {ColorModel(100, 50, 25), 75, 39},
    };
    for (const auto& c : cases) {
        ColorModel model = ColorModel::Empty();
        model.Hue = 42;
        model.SetSaturationBrightnessFrom(c.from);
        EXPECT_EQ(model.Saturation, c.saturation) << c.from.Red;
        EXPECT_EQ(model.Brightness, c.brightness) << c.from.Red;
        EXPECT_EQ(model.Hue, 42) << "the hue is kept";
    }
}

TEST(ColorModelTest, HsvToRgbWrapsTheHueAndTruncatesTheChannels) {
    auto hsv = [](double h, double s, double v) {
        Rgb out{};
        ColorModel::HsvToRgb(h, s, v, out.r, out.g, out.b);
        return out;
    };
    EXPECT_EQ(hsv(-30, 1, 1), hsv(330, 1, 1));
    // The middle of sector 5: blue is 127.5 before it is truncated.
    EXPECT_EQ(hsv(330, 1, 1), (Rgb{255, 0, 127}));
    EXPECT_EQ(hsv(720 + 120, 1, 1), (Rgb{0, 255, 0}));
    EXPECT_EQ(hsv(10, 0, 0.5), (Rgb{127, 127, 127})) << "no saturation: grey";
    EXPECT_EQ(hsv(10, 1, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(hsv(10, 1, 2), (Rgb{255, 84, 0})) << "clamped, and truncated: 84.99…";
    // A hue without a finite value ends in the grey of "any other sector", without looping.
    EXPECT_EQ(hsv(std::numeric_limits<double>::infinity(), 1, 1), (Rgb{255, 255, 255}));
    EXPECT_EQ(hsv(std::nan(""), 1, 0.5), (Rgb{127, 127, 127}));
}

TEST(ColorModelTest, CmyClampAndTheColourTexts) {
    ColorModel model = ColorModel::Empty();
    model.SetCmyFrom(Decimal(255), Decimal(0), Decimal(128));
    EXPECT_EQ(model.Cyan, 0);
    EXPECT_EQ(model.Magenta, 100);
    EXPECT_EQ(model.Yellow, 50);
    // 127.5 is exactly half of 255, so Magenta comes to 50 with no rounding involved.
    model.SetCmyFrom(Decimal(-255), Decimal::Parse("127.5"), Decimal(0));
    EXPECT_EQ(model.Cyan, 0) << "the magnitude counts";
    EXPECT_EQ(model.Magenta, 50);

    EXPECT_EQ(ColorModel::Clamp(-3), 0);
    EXPECT_EQ(ColorModel::Clamp(300), 255);
    EXPECT_EQ(ColorModel::Clamp(17), 17);

    // Eight digits pass without a prefix, while five or seven do not; the leading space shows that
    // the pattern must fit the whole text.
    for (const char* yes : {"#12AbEf", "0x12abef", "12ABEF80"}) EXPECT_TRUE(ColorModel::IsMatch(yes)) << yes;
    for (const char* no : {"", "#12AbE", "#12AbEg", "12ABEF8", " #12AbEf"})
        EXPECT_FALSE(ColorModel::IsMatch(no)) << no;
}

TEST(ColorModelTest, PlatformColoursRoundTripTheChannels) {
    ColorModel model(0x1ff, 128, -1);  // low 8 bits of each
    EXPECT_EQ((Rgb{model.Red, model.Green, model.Blue}), (Rgb{255, 128, 255}));
    // A quotient that multiplied back to slightly less than its channel would be truncated to one
    // too low, and these values would show it.
    for (int channel : {0, 1, 77, 128, 254, 255}) {
        ColorModel round = ColorModel::FromArgb(255, channel, 255 - channel, channel);
        EXPECT_EQ((Rgb{round.Red, round.Green, round.Blue}), (Rgb{channel, 255 - channel, channel}));
    }
    // 51 / 255 is 0.2, compared in single precision because ToUIColor narrows its quotients; alpha
    // is a constant and can be compared more strictly.
    platform::Color color = ColorModel(51, 102, 153).ToUIColor();
    EXPECT_FLOAT_EQ(static_cast<float>(color.red), 0.2f);
    EXPECT_DOUBLE_EQ(color.alpha, 1);
    ColorModel from = ColorModel::Empty();
    from.SetFromUIColor({-0.5, 1.5, 0.5, 1});
    EXPECT_EQ((Rgb{from.Red, from.Green, from.Blue}), (Rgb{0, 126, 127})) << "382 keeps its low 8 bits";
}

}  // namespace
}  // namespace kavrin::pova::common
