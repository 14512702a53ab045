#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace platform {

// An RGBA colour with components from 0 to 1.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static Color FromRgb(int red, int green, int blue, double alpha = 1.0) {
        return {red / 255.0, green / 255.0, blue / 255.0, alpha};
    }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color White() { return {1, 1, 1, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
    static Color Gray() { return {0.5, 0.5, 0.5, 1}; }
    static Color LightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static Color DarkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    static Color Red() { return {1, 0, 0, 1}; }
    static Color Green() { return {0, 1, 0, 1}; }
    static Color Blue() { return {0, 0, 1, 1}; }

    // "#RRGGBB", "#RRGGBBAA", "r g b [a]" (0..1 each) or a name of the factories above
    // ("black", "lightGray", "clear", ...). Throws std::invalid_argument otherwise.
    static Color Parse(std::string_view text);
    // "#RRGGBBAA".
    std::string ToHex() const;

    friend bool operator==(const Color&, const Color&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << c.ToHex();
}

}  // namespace platform
