#pragma once

namespace kavrin::pova::common {

struct RgbComponents {
    double red = 0;
    double green = 0;
    double blue = 0;
};

// The hue circle in six sectors of 60°: `sector` 0..5 (callers map their own edge cases onto
// it first), `fraction` the position within the sector, saturation and value in 0..1.
RgbComponents HsvSectorColor(int sector, double fraction, double saturation, double value);

}  // namespace kavrin::pova::common
