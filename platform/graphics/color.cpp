/*
 * Turns colour text into four components and back. Parse tries its readings in a fixed order: hex
 * digits after '#', then a name from the table, then three or four numbers. Input that a reading
 * rejects ends in one exception that quotes it. ToHex keeps only 8 bits of each component.
 */
#include "platform/graphics/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace platform {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color Color::Parse(std::string_view text) {
    std::string original(text);
    // Quotes the copy in original, because the hex branch strips the '#' from text.
    auto fail = [&]() -> Color { throw std::invalid_argument("not a colour: '" + original + "'"); };
    if (!text.empty() && text[0] == '#') {
        text.remove_prefix(1);
        if (text.size() != 6 && text.size() != 8) return fail();
        double parts[4] = {0, 0, 0, 1};
        // Each pair fills one component: "80" is 8 * 16 + 0 = 128, stored as 128 / 255. Six digits
        // leave parts[3] at 1.
        for (std::size_t i = 0; i < text.size(); i += 2) {
            int high = HexDigit(text[i]);
            int low = HexDigit(text[i + 1]);
            if (high < 0 || low < 0) return fail();
            parts[i / 2] = (high * 16 + low) / 255.0;
        }
        return {parts[0], parts[1], parts[2], parts[3]};
    }
    struct Named {
        const char* name;
        Color (*make)();
    };
    static const Named named[] = {{"black", Black}, {"white", White},         {"clear", Clear},
                                  {"gray", Gray},   {"lightGray", LightGray}, {"darkGray", DarkGray},
                                  {"red", Red},     {"green", Green},         {"blue", Blue}};
    for (const auto& entry : named) {
        if (text == entry.name) return entry.make();
    }
    std::istringstream in{std::string(text)};
    double parts[4] = {0, 0, 0, 1};
    // For "0 0.5 1" the fourth read finds the input used up and leaves alpha at 1.
    int count = 0;
    while (count < 4 && in >> parts[count]) ++count;
    in >> std::ws;
    if ((count != 3 && count != 4) || !in.eof()) return fail();
    for (double part : parts) {
        if (part < 0 || part > 1) return fail();
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

std::string Color::ToHex() const {
    // Clamping holds each value to two hex digits, so '#', eight digits and the terminating null
    // exactly fill the 10 bytes.
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(red), byte(green), byte(blue), byte(alpha));
    return text;
}

}  // namespace platform
