/*
 * Converts one colour between 8-bit channels, platform colours, and HSB and CMY percentages, and
 * matches colour texts against a pattern. A setter overwrites just its own group of fields, so the
 * groups can disagree: after SetFromHsb the Saturation field still holds its earlier value. The
 * decimal conversions round, while SetFromUIColor and HsvToRgb work in doubles and truncate.
 */
#include "uitoolkit/color_model.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

#include "uitoolkit/hsv_sector.h"
#include "uitoolkit/texts.h"

namespace kavrin::pova::common {

namespace {

// Wraps instead of limiting, unlike Clamp: 0x1ff and -1 both give 255, and 256 gives 0.
std::int32_t Low8(std::int32_t value) {
    return value & 0xff;
}

std::int32_t Rounded(const Decimal& value) {
    return Decimal::Round(value).ToInt32Rounded();
}

// component × 255 in double precision, truncated to an unsigned integer, low 8 bits.
std::int32_t Channel(double component) {
    double product = component * 255.0;
    // Written as a negation so that NaN gives 0 too; converting NaN or a value of -1 or less to an
    // unsigned type is undefined.
    if (!(product > 0)) return 0;
    auto whole = static_cast<std::uint64_t>(product);
    return static_cast<std::int32_t>(whole & 0xffu);
}

}  // namespace

ColorModel::ColorModel(std::int32_t red, std::int32_t green, std::int32_t blue)
    : Red(Low8(red)), Green(Low8(green)), Blue(Low8(blue)) {}

ColorModel ColorModel::Empty() {
    return ColorModel(0, 0, 0);
}

ColorModel ColorModel::FromRgb(std::int32_t red, std::int32_t green, std::int32_t blue) {
    return FromArgb(0, red, green, blue);
}

ColorModel ColorModel::FromArgb(std::int32_t alpha, std::int32_t red, std::int32_t green, std::int32_t blue) {
    platform::Color color{red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0};
    ColorModel model(red, green, blue);
    // Replaces the channels the constructor has just masked, so Channel decides what a negative
    // argument becomes: a red of -1 ends as 0, where the constructor alone would leave 255.
    model.SetFromUIColor(color);
    return model;
}

platform::Color ColorModel::ToUIColor() const {
    // Each quotient formed in double precision and handed over in single precision.
    auto single = [](std::int32_t channel) {
        return static_cast<double>(static_cast<float>(channel / 255.0));
    };
    return {single(Red), single(Green), single(Blue), 1.0};
}

void ColorModel::SetFromUIColor(const platform::Color& color) {
    Red = Channel(color.red);
    Green = Channel(color.green);
    Blue = Channel(color.blue);
}

void ColorModel::SetSaturationBrightnessFrom(const ColorModel& other) {
    const Decimal full(255);
    Decimal r = Decimal(other.Red) / full;
    Decimal g = Decimal(other.Green) / full;
    Decimal b = Decimal(other.Blue) / full;
    Decimal min = std::min(std::min(r, g), b);
    Decimal max = std::max(std::max(r, g), b);
    Brightness = Rounded(max * Decimal(100));
    Decimal d = (max - min) * Decimal(100);
    // The zero tests come first because black would otherwise divide by zero. For channels 100, 50
    // and 25, d / max is 75, and the brightness of 39.2 rounds to 39.
    Saturation = max.IsZero() || d.IsZero() ? 0 : Rounded(d / max);
}

void ColorModel::SetFromHsb(std::int32_t hue, std::int32_t saturation, std::int32_t brightness) {
    const Decimal full(255);
    // Hue 90 becomes 63.75, then 64, so x is about 1.506 and not 1.5; at full saturation and
    // brightness that gives 126, 255, 0.
    Decimal h8 = Decimal::Round(Decimal(hue) / Decimal(360) * full);
    Decimal s8 = Decimal::Round(Decimal(saturation) / Decimal(100) * full);
    Decimal v8 = Decimal::Round(Decimal(brightness) / Decimal(100) * full);
    Decimal x = h8 / full * Decimal(360) / Decimal(60);
    // Floor, not truncation: hue -30 gives x near -0.49, which must become -1 and end as black,
    // where truncation would choose sector 0.
    auto i = static_cast<std::int32_t>(std::floor(x.ToDouble()));
    Decimal f = x - Decimal(i);
    Decimal s = s8 / full;
    Decimal v = v8 / full;
    Decimal one(1);
    // p is the weakest channel; across a sector, as f grows, q falls and t rises. With s at 0 all
    // three equal v, which gives grey.
    Decimal p = v * (one - s);
    Decimal q = v * (one - s * f);
    Decimal t = v * (one - s * (one - f));
    Decimal rgb[3];
    switch (i) {
        case 0:
            rgb[0] = v, rgb[1] = t, rgb[2] = p;
            break;
        case 1:
            rgb[0] = q, rgb[1] = v, rgb[2] = p;
            break;
        case 2:
            rgb[0] = p, rgb[1] = v, rgb[2] = t;
            break;
        case 3:
            rgb[0] = p, rgb[1] = q, rgb[2] = v;
            break;
        case 4:
            rgb[0] = t, rgb[1] = p, rgb[2] = v;
            break;
        case 5:
            rgb[0] = v, rgb[1] = p, rgb[2] = q;
            break;
        default:
            break;  // black
    }
    Red = Rounded(rgb[0] * full);
    Green = Rounded(rgb[1] * full);
    Blue = Rounded(rgb[2] * full);
}

void ColorModel::SetCmyFrom(const Decimal& cyan, const Decimal& magenta, const Decimal& yellow) {
    auto percent = [](const Decimal& value) {
        // For 128 this is 12700 / 255 = 49.8, rounded to 50. The result stays in 0..100 while the
        // magnitude is at most 255.
        return Rounded((Decimal(255) - Decimal::Abs(value)) * Decimal(100) / Decimal(255));
    };
    Cyan = percent(cyan);
    Magenta = percent(magenta);
    Yellow = percent(yellow);
}

void ColorModel::HsvToRgb(double h, double s, double v, std::int32_t& red, std::int32_t& green,
                          std::int32_t& blue) {
    // Brought into 0..360 as repeated steps of 360 would (and in one step, so that a huge or
    // infinite hue cannot loop forever).
    if (std::isfinite(h)) {
        h = std::fmod(h, 360.0);
        // fmod keeps the sign of its first operand, so -30 is still -30 and becomes 330 here.
        if (h < 0) h += 360;
        // A tiny negative hue plus 360 rounds to exactly 360, which has to return to 0.
        if (h >= 360) h -= 360;
    }
    double r = 0, g = 0, b = 0;
    if (v <= 0) {
        r = g = b = 0;
    } else if (s <= 0) {
        r = g = b = v;
    } else {
        double hf = h / 60.0;
        // A hue that is no number falls to the grey of "any other sector".
        int i = std::isfinite(hf) ? static_cast<int>(std::floor(hf)) : 7;
        // Hue 330 gives i = 5 and f = 0.5. For an infinite or NaN hue f is not finite, but i is 7
        // and f goes unused.
        double f = hf - i;
        // 6 is sector 0 and -1 is sector 5 again; anything further out is grey.
        if (i == 6) i = 0;
        if (i == -1) i = 5;
        if (i >= 0 && i <= 5) {
            RgbComponents rgb = HsvSectorColor(i, f, s, v);
            r = rgb.red, g = rgb.green, b = rgb.blue;
        } else {
            r = g = b = v;
        }
    }
    // Truncated toward zero, then clamped (values far outside are limited first, so that the
    // conversion to an integer stays defined).
    auto channel = [](double c) {
        double product = c * 255;
        // Catches NaN as well. Products between -1 and 0 pass and truncate to 0; the limit of 256
        // below still leaves Clamp to bring large ones to 255.
        if (!(product > -1)) return 0;
        return Clamp(static_cast<std::int32_t>(std::min(product, 256.0)));
    };
    red = channel(r);
    green = channel(g);
    blue = channel(b);
}

std::int32_t ColorModel::Clamp(std::int32_t value) {
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

bool ColorModel::IsMatch(std::string_view text) {
    // Compiled once; a matcher of its own for each call.
    static const std::unique_ptr<icu::RegexPattern> pattern = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
            icu::UnicodeString::fromUTF8(icu::StringPiece(
                texts::kColorPattern.data(), static_cast<std::int32_t>(texts::kColorPattern.size()))),
            0, status));
        // After a failed compile the static stays null for the rest of the process, and IsMatch
        // answers false to every text.
        if (U_FAILURE(status)) compiled.reset();
        return compiled;
    }();
    if (!pattern) return false;
    UErrorCode status = U_ZERO_ERROR;
    // The matcher refers to this string without copying it, so it must be a named local that
    // outlives the matcher.
    icu::UnicodeString subject =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(subject, status));
    if (U_FAILURE(status) || !matcher) return false;
    bool matched = matcher->matches(status);
    return U_SUCCESS(status) && matched;
}

}  // namespace kavrin::pova::common
