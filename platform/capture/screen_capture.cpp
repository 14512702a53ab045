/*
 * Renders views into images with Cairo. DrawTree does the work for DrawView, CaptureView and
 * CaptureScreen: it draws a view's own content, then calls itself for the subviews, each moved
 * into its parent's coordinates. It never applies the frame origin of the view it is given, so a
 * caller that wants the view elsewhere translates first, as CaptureScreen does for its windows.
 * CaptureScreen paints from the bottom up, and that order alone decides what covers what.
 * CropImage works on finished pictures and counts in pixels, not points.
 */
#include "platform/capture/screen_capture.h"

#include <cairo.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/clock.h"
#include "platform/capture/keyboard_picture.h"
#include "platform/capture/url_sheet.h"
#include "platform/graphics/drawing.h"
#include "platform/graphics/text_drawing.h"
#include "platform/runtime/dispatch.h"
#include "platform/ui/window.h"

namespace platform {

namespace {

// The view's background and its own drawing, as the phone keeps them in a layer of the view's
// own: clipped to its bounds, and composed onto what lies behind it, so that what a view clears
// (a badge's digits) shows what is behind the view, not a hole in the screen.
void DrawOwnContent(cairo_t* cr, View& view, const Rect& r) {
    cairo_save(cr);
    cairo_rectangle(cr, r.X(), r.Y(), r.Width(), r.Height());
    cairo_clip(cr);
    // The clip is set before the group, so it also bounds the paint that puts the group back.
    // Operators that clear pixels in Display act on the group's own empty surface.
    cairo_push_group(cr);
    Color background = view.BackgroundColor();
    if (background.alpha > 0) drawing::FillRounded(cr, r, view.GetLayer().CornerRadius(), background);
    // Undoes transforms, clips and colours that Display leaves set, before the group is popped.
    cairo_save(cr);
    GuardedCall("drawing", [&] { view.Display(cr); });
    cairo_restore(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The view's own content, then its subviews (clipped where it clips).
void DrawTree(cairo_t* cr, View& view) {
    // Skips the whole subtree, since the subviews are drawn further down.
    if (view.Hidden() || view.Alpha() <= 0.01) return;
    Rect r{0, 0, view.Frame().Width(), view.Frame().Height()};
    cairo_save(cr);
    bool group = view.Alpha() < 1;
    // Fades the view and its subviews as one picture. Two opaque subviews overlapping in a view of
    // alpha 0.5 come out at 0.5; faded one by one, they would cover 0.75 where they overlap.
    if (group) cairo_push_group(cr);
    DrawOwnContent(cr, view, r);
    // Set after the view's own content, so it limits the subviews alone. The corners are rounded
    // only if the layer masks to its bounds.
    if (view.ClipsSubviews()) {
        drawing::RoundedRect(cr, r, view.GetLayer().MasksToBounds() ? view.GetLayer().CornerRadius() : 0);
        cairo_clip(cr);
    }
    // The bounds origin is the scroll position: with an origin of y 200, a subview at y 300 is
    // drawn at 100. The view's own content is not shifted.
    Point offset = view.Bounds().origin;
    if (view.DrawsSubviews()) {
        for (const auto& subview : view.Subviews()) {
            cairo_save(cr);
            cairo_translate(cr, subview->Frame().X() - offset.x, subview->Frame().Y() - offset.y);
            DrawTree(cr, *subview);
            cairo_restore(cr);
        }
    }
    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, view.Alpha());
    }
    cairo_restore(cr);
}

std::string ClockText() {
    std::time_t now = std::chrono::system_clock::to_time_t(Now());
    std::tm local{};
    localtime_r(&now, &local);
    // Five characters and the closing zero fit in the eight.
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
    return text;
}

}  // namespace

void DrawView(cairo_t* context, View& view) {
    DrawTree(context, view);
}

std::shared_ptr<Image> CaptureView(View& view, double scale) {
    if (scale <= 0) scale = 1;
    // At least one pixel each way, so a view with an empty frame still gives an image.
    int width = std::max(1, static_cast<int>(std::lround(view.Frame().Width() * scale)));
    int height = std::max(1, static_cast<int>(std::lround(view.Frame().Height() * scale)));
    auto image = Image::Create(width, height, scale);
    cairo_t* cr = cairo_create(image->Surface());
    // From here on drawing is in points; the context turns them into pixels.
    cairo_scale(cr, scale, scale);
    DrawTree(cr, view);
    cairo_destroy(cr);
    cairo_surface_flush(image->Surface());
    return image;
}

std::shared_ptr<Image> CropImage(const Image& image, Rect pixels) {
    // Whole pixels: the origin rounded, the size kept.
    double left = std::round(pixels.X());
    double top = std::round(pixels.Y());
    double x0 = std::clamp(left, 0.0, static_cast<double>(image.PixelWidth()));
    double y0 = std::clamp(top, 0.0, static_cast<double>(image.PixelHeight()));
    // Measured from the unclamped left: a rectangle at -5 and 20 wide gives 0 to 15, not 0 to 20.
    // Rounding the width by itself keeps the size steady: 10.4 and 20.4 wide gives 10 to 30, where
    // rounding the far edge would give 31.
    double x1 = std::clamp(left + std::round(pixels.Width()), 0.0, static_cast<double>(image.PixelWidth()));
    double y1 = std::clamp(top + std::round(pixels.Height()), 0.0, static_cast<double>(image.PixelHeight()));
    if (x1 <= x0 || y1 <= y0) return nullptr;
    auto part = Image::Create(static_cast<int>(x1 - x0), static_cast<int>(y1 - y0), 1.0);
    cairo_t* cr = cairo_create(part->Surface());
    // Shifts the picture so that its pixel at x0, y0 lands on the new image's origin.
    cairo_set_source_surface(cr, image.Surface(), -x0, -y0);
    // Copies the pixels with their alpha instead of blending them onto the new image.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(part->Surface());
    return part;
}

std::shared_ptr<Image> CaptureScreen() {
    auto& screen = Screen::Main();
    double scale = screen.Scale();
    Rect bounds = screen.Bounds();
    int width = static_cast<int>(std::lround(bounds.Width() * scale));
    int height = static_cast<int>(std::lround(bounds.Height() * scale));
    auto image = Image::Create(width, height, scale);
    cairo_t* cr = cairo_create(image->Surface());
    cairo_scale(cr, scale, scale);
    drawing::SetColor(cr, Color::Black());
    cairo_paint(cr);
    // The keyboard stands over the application's windows and under an alert's.
    bool keyboardDrawn = false;
    for (const auto& window : Window::VisibleWindows()) {
        // Relies on the windows coming bottom to top: the keyboard goes in just before the first
        // one above the normal level, and the flag stops later ones from drawing it again.
        if (!keyboardDrawn && window->WindowLevel() > Window::Normal) {
            DrawKeyboardIfUp(cr, bounds);
            keyboardDrawn = true;
        }
        cairo_save(cr);
        cairo_translate(cr, window->Frame().X(), window->Frame().Y());
        DrawTree(cr, *window);
        cairo_restore(cr);
    }
    // No window stood above the normal level, so the keyboard goes over them all.
    if (!keyboardDrawn) DrawKeyboardIfUp(cr, bounds);
    DrawUrlSheetIfOpen(cr, bounds);
    // The status bar over everything, as the phone draws it.
    Rect bar{0, 0, bounds.Width(), screen.ApplicationFrame().Y()};
    drawing::FillRect(cr, bar, Color::Black());
    TextDrawing::DrawFitted(cr, ClockText(), Font::BoldSystem(13), Color::White(), bar, Alignment::Center);
    TextDrawing::DrawFitted(cr, "Halvex", Font::System(12), Color::White(), {6, 0, 100, bar.Height()},
                            Alignment::Left);
    cairo_destroy(cr);
    cairo_surface_flush(image->Surface());
    return image;
}

}  // namespace platform
