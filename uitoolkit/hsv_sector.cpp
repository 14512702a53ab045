/*
 * Computes the channel levels of a hue, p the lowest, q falling and t rising with the fraction,
 * and lets the sector decide which channel takes which.
 */
#include "uitoolkit/hsv_sector.h"

namespace kavrin::pova::common {

RgbComponents HsvSectorColor(int sector, double fraction, double saturation, double value) {
    // With saturation 1, value 1 and fraction 0.25, p is 0, q 0.75 and t 0.25, so sector 0 gives
    // red 1, green 0.25, blue 0.
    double p = value * (1 - saturation);
    double q = value * (1 - saturation * fraction);
    double t = value * (1 - saturation * (1 - fraction));
    switch (sector) {
        case 0:
            return {value, t, p};
        case 1:
            return {q, value, p};
        case 2:
            return {p, value, t};
        case 3:
            return {p, q, value};
        case 4:
            return {t, p, value};
        // Takes sector 5 and any number outside 0 to 4.
        default:
            return {value, p, q};
    }
}

}  // namespace kavrin::pova::common
