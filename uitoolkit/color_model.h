#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/common/decimal.h"
#include "platform/graphics/color.h"

namespace kavrin::pova::common {

// One colour in several integer forms at once: red, green and blue in 0..255, saturation and
// brightness in percent, cyan, magenta and yellow in percent. The conversions that round work
// in decimal arithmetic and round halves to even, so their results are exact whole numbers.
class ColorModel {
public:
    // Each channel keeps the low 8 bits of its argument; the other forms are 0.
    ColorModel(std::int32_t red, std::int32_t green, std::int32_t blue);

    static ColorModel Empty();
    // FromArgb with alpha 0.
    static ColorModel FromRgb(std::int32_t red, std::int32_t green, std::int32_t blue);
    // Through the platform colour of the four channels divided by 255: channels in 0..255 come
    // back as they are.
    static ColorModel FromArgb(std::int32_t alpha, std::int32_t red, std::int32_t green, std::int32_t blue);

    // The platform colour of the channels divided by 255, opaque.
    platform::Color ToUIColor() const;
    // Each channel from the colour's component times 255, truncated, its low 8 bits kept (a
    // negative product gives 0).
    void SetFromUIColor(const platform::Color& color);
    // This model's saturation and brightness from the other's channels (the hue is kept).
    void SetSaturationBrightnessFrom(const ColorModel& other);
    // The channels from a hue in degrees and a saturation and brightness in percent, each first
    // quantised to 8 bits; a hue of 360 or below 0 gives black, as the sectors end at 5.
    void SetFromHsb(std::int32_t hue, std::int32_t saturation, std::int32_t brightness);
    // Cyan, magenta and yellow from three channel values: round((255 − |v|) × 100 / 255).
    void SetCmyFrom(const Decimal& cyan, const Decimal& magenta, const Decimal& yellow);
    void ClearHue() { Hue = 0; }

    // Hue in degrees (any, brought into 0..360), saturation and value in 0..1, in double
    // precision; each output is the channel times 255, truncated and clamped. The model is not
    // changed.
    static void HsvToRgb(double hue, double saturation, double value, std::int32_t& red, std::int32_t& green,
                         std::int32_t& blue);
    static std::int32_t Clamp(std::int32_t value);
    // A colour text: six hexadecimal digits (eight with alpha) after an optional "#" or "0x".
    static bool IsMatch(std::string_view text);

    std::int32_t Hue = 0;
    std::int32_t Saturation = 0;
    std::int32_t Brightness = 0;
    std::int32_t Red = 0;
    std::int32_t Green = 0;
    std::int32_t Blue = 0;
    std::int32_t Cyan = 0;
    std::int32_t Magenta = 0;
    std::int32_t Yellow = 0;
};

}  // namespace kavrin::pova::common
