/*
 * Makes flat or two-band pictures with cairo and reads single pixels back in a form that tests can
 * compare. Solid and TwoBands draw the input, PixelAt turns a stored premultiplied pixel into an
 * Rgba, and Opaque or Near state what is expected of it.
 */
#pragma once

// Pixels of small pictures for the drawing tests of the toolkit.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <ostream>

#include "platform/graphics/color.h"
#include "platform/graphics/image.h"

namespace kavrin::pova::common::testing {

// A pixel with its colour un-premultiplied (0..255) and its alpha.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
    // Within `tolerance` in every channel.
    bool Near(const Rgba& other, int tolerance = 3) const {
        // Tests the difference both ways instead of taking an absolute value: with a tolerance of
        // 3, 97 to 103 match 100.
        auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
        return close(r, other.r) && close(g, other.g) && close(b, other.b) && close(a, other.a);
    }
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

inline Rgba PixelAt(const platform::Image& image, int x, int y) {
    // Cairo may hold back drawing, so it is flushed before the memory is read directly.
    cairo_surface_flush(image.Surface());
    const unsigned char* data = cairo_image_surface_get_data(image.Surface());
    int stride = cairo_image_surface_get_stride(image.Surface());
    // Rows are stride bytes apart, which need not equal width * 4. The coordinates are not checked
    // and must lie inside the picture.
    std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    int a = static_cast<int>(p >> 24);
    // Adding a / 2 rounds to the nearest value: a stored 64 at alpha 128 gives (16320 + 64) / 128
    // = 128. Zero alpha has no colour to recover and would divide by zero.
    auto channel = [a](std::uint32_t c) { return a == 0 ? 0 : static_cast<int>((c * 255 + a / 2) / a); };
    return {channel((p >> 16) & 0xff), channel((p >> 8) & 0xff), channel(p & 0xff), a};
}

inline Rgba Opaque(int r, int g, int b) {
    return {r, g, b, 255};
}

// A picture of one colour.
inline std::shared_ptr<platform::Image> Solid(int width, int height, const platform::Color& color,
                                              double scale = 1.0) {
    auto image = platform::Image::Create(width, height, scale);
    cairo_t* cr = cairo_create(image->Surface());
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_paint(cr);
    cairo_destroy(cr);
    return image;
}

// A picture whose upper half is one colour and lower half another.
inline std::shared_ptr<platform::Image> TwoBands(int width, int height, const platform::Color& top,
                                                 const platform::Color& bottom, double scale = 1.0) {
    auto image = Solid(width, height, bottom, scale);
    cairo_t* cr = cairo_create(image->Surface());
    cairo_set_source_rgba(cr, top.red, top.green, top.blue, top.alpha);
    // Integer division gives an odd row to the lower band: a height of 5 has 2 rows on top and 3
    // below.
    cairo_rectangle(cr, 0, 0, width, height / 2);
    cairo_fill(cr);
    cairo_destroy(cr);
    return image;
}

}  // namespace kavrin::pova::common::testing
