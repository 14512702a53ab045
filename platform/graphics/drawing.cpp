/*
 * Paints basic shapes on a Cairo context by building a path, setting a source colour and filling
 * or stroking. RoundedRect only adds a path, which FillRounded and StrokeRounded then paint.
 * Filling and stroking take in whatever path the context already holds, so the painters need an
 * empty one to start from. DrawImage restores the graphics state, while the others leave their
 * colour and line width set.
 */
#include "platform/graphics/drawing.h"

#include <cairo.h>

#include <algorithm>

namespace platform::drawing {

void SetColor(cairo_t* cr, const Color& c) {
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

Color Darker(const Color& c, double by) {
    return {c.red * (1 - by), c.green * (1 - by), c.blue * (1 - by), c.alpha};
}

// Closes the given share of the distance to 1: 0.2 lightened by 0.5 gives 0.6.
Color Lighter(const Color& c, double by) {
    return {c.red + (1 - c.red) * by, c.green + (1 - c.green) * by, c.blue + (1 - c.blue) * by, c.alpha};
}

void RoundedRect(cairo_t* cr, const Rect& r, double radius) {
    // Corners can take at most half the shorter side: a 100 by 20 rectangle asked for 15 gets 10.
    radius = std::min({radius, r.Width() / 2, r.Height() / 2});
    if (radius <= 0) {
        cairo_rectangle(cr, r.X(), r.Y(), r.Width(), r.Height());
        return;
    }
    // Without a new subpath, a line would run from the current point to the first arc. Cairo links
    // each later arc to the one before, which draws the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.MaxX() - radius, r.Y() + radius, radius, -kPi / 2, 0);
    cairo_arc(cr, r.MaxX() - radius, r.MaxY() - radius, radius, 0, kPi / 2);
    cairo_arc(cr, r.X() + radius, r.MaxY() - radius, radius, kPi / 2, kPi);
    cairo_arc(cr, r.X() + radius, r.Y() + radius, radius, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void FillRect(cairo_t* cr, const Rect& r, const Color& fill) {
    SetColor(cr, fill);
    cairo_rectangle(cr, r.X(), r.Y(), r.Width(), r.Height());
    cairo_fill(cr);
}

void FillRounded(cairo_t* cr, const Rect& r, double radius, const Color& fill) {
    RoundedRect(cr, r, radius);
    SetColor(cr, fill);
    cairo_fill(cr);
}

void StrokeRounded(cairo_t* cr, const Rect& r, double radius, const Color& line, double width) {
    // A stroke is centred on its path, hence the inset by half the width: a line of 2 runs 1
    // inside the edge and covers 0 to 2.
    RoundedRect(cr, {r.X() + width / 2, r.Y() + width / 2, r.Width() - width, r.Height() - width}, radius);
    SetColor(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void DrawImage(cairo_t* cr, const Image& image, const Rect& into) {
    if (into.IsEmpty() || image.PixelWidth() <= 0 || image.PixelHeight() <= 0) return;
    cairo_save(cr);
    // The padded source has colour everywhere, so this clip is what confines cairo_paint to the
    // rectangle.
    cairo_rectangle(cr, into.X(), into.Y(), into.Width(), into.Height());
    cairo_clip(cr);
    cairo_translate(cr, into.X(), into.Y());
    cairo_scale(cr, into.Width() / image.PixelWidth(), into.Height() / image.PixelHeight());
    // Set after the transform, because Cairo ties a source to the user space in force at this
    // call.
    cairo_set_source_surface(cr, image.Surface(), 0, 0);
    // The edge pixels reach the edge of the rectangle instead of fading into it.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
}

void DrawChevron(cairo_t* cr, double x, double y, double size, const Color& color, double width) {
    SetColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x - size / 2, y - size);
    cairo_line_to(cr, x + size / 2, y);
    cairo_line_to(cr, x - size / 2, y + size);
    cairo_stroke(cr);
}

void DrawDetailDisclosure(cairo_t* cr, const Rect& r) {
    // For a 30 by 30 rectangle the radius is 13; the border reaches 0.75 beyond it, within the 2
    // points left free.
    double radius = std::min(r.Width(), r.Height()) / 2 - 2;
    if (radius <= 0) return;
    Point c = r.Center();
    cairo_arc(cr, c.x, c.y, radius, 0, 2 * kPi);
    SetColor(cr, Color::FromRgb(36, 112, 216));
    cairo_fill_preserve(cr);
    SetColor(cr, Color::White());
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    DrawChevron(cr, c.x + 1, c.y, radius * 0.45, Color::White(), 2.5);
}

}  // namespace platform::drawing
