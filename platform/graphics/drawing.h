#pragma once

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/image.h"

typedef struct _cairo cairo_t;

// Shapes the platform's views draw themselves with (Cairo, in points). Main thread only.
namespace platform::drawing {

inline constexpr double kPi = 3.14159265358979323846;

void SetColor(cairo_t* context, const Color& color);
Color Darker(const Color& color, double by);
Color Lighter(const Color& color, double by);

// A rectangle with round corners as a new subpath (a plain one for a radius of 0).
void RoundedRect(cairo_t* context, const Rect& rect, double radius);
void FillRect(cairo_t* context, const Rect& rect, const Color& fill);
void FillRounded(cairo_t* context, const Rect& rect, double radius, const Color& fill);
// The line inside the rectangle's edge.
void StrokeRounded(cairo_t* context, const Rect& rect, double radius, const Color& line, double width = 1);
// The picture stretched into the rectangle, upright.
void DrawImage(cairo_t* context, const Image& image, const Rect& into);
// A ">" mark centred at (x, y).
void DrawChevron(cairo_t* context, double x, double y, double size, const Color& color, double width = 2);
// The round blue button with a ">" of detail-disclosure accessories and info buttons.
void DrawDetailDisclosure(cairo_t* context, const Rect& rect);

}  // namespace platform::drawing
