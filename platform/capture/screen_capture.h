#pragma once

#include <memory>

#include "platform/graphics/image.h"
#include "platform/ui/view.h"

typedef struct _cairo cairo_t;

namespace platform {

// Pictures of what is on the screen, drawn with Cairo: every visible view's background, its
// own Draw and its subviews, alerts on top. Texts are drawn by TextDrawing in a font with the
// CJK ideographs (the platform's package list installs it). Main thread only.

// Every window on the screen, bottom to top, at the screen's scale: an image of
// Screen::Main().Bounds() times Screen::Main().Scale() pixels with that scale, the keyboard
// over the bottom while it is up, the sheet of a URL the application opened over everything,
// the status bar drawn at the top.
std::shared_ptr<Image> CaptureScreen();
// The view and everything in it, its frame's size at the scale (its origin at the top left).
std::shared_ptr<Image> CaptureView(View& view, double scale = 1.0);
// The part of the picture inside the rectangle (in its pixels; kept inside the picture), as a
// new picture of scale 1. nullptr when nothing of the rectangle lies in the picture.
std::shared_ptr<Image> CropImage(const Image& image, Rect pixels);
// Draws the view (and its subviews) into the context, the view's top left at the context's
// origin, in points (the caller scales the context for pixels).
void DrawView(cairo_t* context, View& view);

}  // namespace platform
