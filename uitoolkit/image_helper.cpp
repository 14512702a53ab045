/*
 * Makes new pictures from pictures and views by drawing through cairo into fresh bitmaps, and adds
 * rounded rectangles and gradients to a caller's context. Scaling, flipping, greying and view
 * capture all draw through Paint. A view capture runs through Region: the view is stored bottom
 * row first, the wanted rows are cut out, and the part is flipped upright again. MakeGrey changes
 * pixel memory in place, so it is used only on bitmaps made here, not on a caller's picture.
 */
#include "uitoolkit/image_helper.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/base/console.h"
#include "platform/capture/screen_capture.h"
#include "platform/ui/view.h"
#include "uitoolkit/texts.h"

namespace kavrin::pova::common {

namespace {

using platform::Image;

// A picture of whole pixels for a size in points at scale 1 (at least one pixel each way).
std::shared_ptr<Image> Blank(double width, double height) {
    return Image::Create(std::max(1, static_cast<int>(std::lround(width))),
                         std::max(1, static_cast<int>(std::lround(height))), 1.0);
}

// Draws the picture into the rectangle of the context, stretched; upside down when asked.
void Paint(cairo_t* cr, const Image& image, platform::Rect into, bool flipped) {
    // An empty picture would mean dividing by zero, and an empty rectangle a scale of zero, which
    // puts a cairo context into an error state that later drawing cannot leave.
    if (into.IsEmpty() || image.PixelWidth() <= 0 || image.PixelHeight() <= 0) return;
    cairo_save(cr);
    // The clip is what bounds the picture: cairo_paint covers all it can reach, and the padded
    // edge pixels would otherwise spread over the whole context.
    cairo_rectangle(cr, into.X(), into.Y(), into.Width(), into.Height());
    cairo_clip(cr);
    // Flipped, the origin moves to the lower edge and the negative scale draws upwards. A picture
    // of 20 rows in a rectangle from 0 to 10 gets scale -0.5, so its top edge lands at 10 and its
    // bottom edge at 10 - 20 * 0.5 = 0.
    cairo_translate(cr, into.X(), flipped ? into.MaxY() : into.Y());
    cairo_scale(cr, into.Width() / image.PixelWidth(),
                (flipped ? -1 : 1) * into.Height() / image.PixelHeight());
    cairo_set_source_surface(cr, image.Surface(), 0, 0);
    // The edge pixels reach the edge of the rectangle, as a bitmap drawn there does.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The copied path belongs to the caller and has to be destroyed here.
bool HasPath(cairo_t* cr) {
    cairo_path_t* path = cairo_copy_path(cr);
    bool any = path->num_data > 0;
    cairo_path_destroy(path);
    return any;
}

// Each pixel's grey level (luminance) in all three channels, opaque.
void MakeGrey(const Image& image) {
    // Pending drawing must reach the memory before it is read directly; the mark_dirty at the end
    // tells cairo that the pixels changed behind its back.
    cairo_surface_flush(image.Surface());
    unsigned char* data = cairo_image_surface_get_data(image.Surface());
    int stride = cairo_image_surface_get_stride(image.Surface());
    for (int y = 0; y < image.PixelHeight(); ++y) {
        // The stride counts bytes and may be more than the row's pixels need, so it is added
        // before the cast to 32-bit pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < image.PixelWidth(); ++x) {
            std::uint32_t p = row[x];
            // Red sits in bits 16 to 23, green in 8 to 15, blue in 0 to 7. Pure red 0xffff0000
            // gives 0.299 * 255 = 76.2, rounded to 76, and is stored as 0xff4c4c4c.
            double grey = 0.299 * ((p >> 16) & 0xff) + 0.587 * ((p >> 8) & 0xff) + 0.114 * (p & 0xff);
            auto g = static_cast<std::uint32_t>(std::clamp(std::lround(grey), 0L, 255L));
            row[x] = 0xff000000u | (g << 16) | (g << 8) | g;
        }
    }
    cairo_surface_mark_dirty(image.Surface());
}

// The view drawn into a bitmap of its frame's whole points, rows stored bottom first as a
// bitmap context of its own stores them.
std::shared_ptr<Image> RenderStoredBottomUp(platform::View& view) {
    auto upright = platform::CaptureView(view, 1.0);
    int width = static_cast<int>(view.Frame().Width());
    int height = static_cast<int>(view.Frame().Height());
    auto stored = Image::Create(std::max(1, width), std::max(1, height), 1.0);
    cairo_t* cr = cairo_create(stored->Surface());
    // The target rectangle has the capture's own pixel size, so the rows are turned over without
    // being stretched.
    Paint(cr, *upright,
          {0, 0, static_cast<double>(upright->PixelWidth()), static_cast<double>(upright->PixelHeight())},
          true);
    cairo_destroy(cr);
    return stored;
}

std::shared_ptr<Image> Region(platform::View& view, float x, float y, float width, float height, bool grey) {
    auto stored = RenderStoredBottomUp(view);
    // A negative x moves the region instead of narrowing it: x -10 with width 30 reads columns 0
    // to 30.
    double left = x < 0 ? 0 : x;
    // Converts the region to stored rows. In a view 100 high, y 20 and height 30 give top 50, and
    // stored rows 50 to 80 hold the view's rows 50 up to 20, which the final flip puts upright.
    // With y 90 the result is -20, raised to 0, so the view's rows 70 to 100 are read.
    double top = view.Frame().Height() - y - height;
    if (top < 0) top = 0;
    if (!grey) {
        char line[64];
        // The format has to take exactly two doubles and be NUL-terminated, since snprintf gets no
        // length for it. A line longer than 63 characters is cut.
        std::snprintf(line, sizeof line, texts::kCaptureRegionFormat.data(), left, top);
        platform::ConsoleWriteLine(line);
    }
    if (grey) MakeGrey(*stored);
    auto part = platform::CropImage(*stored, {left, top, width, height});
    // Nothing of the region lay inside the bitmap; the flip below needs a picture to dereference.
    if (!part) return nullptr;
    return ImageHelper::FlipVertical(*part);
}

}  // namespace

std::shared_ptr<Image> ImageHelper::Scale(const std::shared_ptr<Image>& image, float width, float height) {
    // Written as !(width > 0) so that NaN is refused too, which a test for width <= 0 would let
    // through.
    if (!image || !(width > 0) || !(height > 0)) return nullptr;
    auto scaled = Blank(width, height);
    cairo_t* cr = cairo_create(scaled->Surface());
    // Paints to the bitmap's rounded size, not the size asked for, so no edge row or column is
    // left partly covered: a width of 10.6 fills all 11 pixels.
    Paint(cr, *image,
          {0, 0, static_cast<double>(scaled->PixelWidth()), static_cast<double>(scaled->PixelHeight())},
          false);
    cairo_destroy(cr);
    return scaled;
}

std::shared_ptr<Image> ImageHelper::Crop(const Image& image, platform::Rect pixels) {
    return platform::CropImage(image, pixels);
}

std::shared_ptr<Image> ImageHelper::CaptureScreen() {
    return platform::CaptureScreen();
}

std::shared_ptr<Image> ImageHelper::FlipVertical(const Image& image) {
    // The size is in points, so a picture 200 pixels high at scale 2 comes back 100 pixels high at
    // scale 1.
    platform::Size size = image.GetSize();
    auto flipped = Blank(size.width, size.height);
    cairo_t* cr = cairo_create(flipped->Surface());
    Paint(cr, image,
          {0, 0, static_cast<double>(flipped->PixelWidth()), static_cast<double>(flipped->PixelHeight())},
          true);
    cairo_destroy(cr);
    return flipped;
}

std::shared_ptr<Image> ImageHelper::ToGrayscale(const Image& image) {
    platform::Size size = image.GetSize();
    int width = std::max(1, static_cast<int>(size.width));
    int height = std::max(1, static_cast<int>(size.height));
    auto grey = Image::Create(width, height, 1.0);
    cairo_t* cr = cairo_create(grey->Surface());
    // Black goes down first so that transparent and half-transparent pixels blend with it before
    // MakeGrey makes everything opaque.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    Paint(cr, image, {0, 0, static_cast<double>(width), static_cast<double>(height)}, false);
    cairo_destroy(cr);
    MakeGrey(*grey);
    return grey;
}

std::shared_ptr<Image> ImageHelper::CaptureViewRegion(platform::View& view, float x, float y, float width,
                                                      float height) {
    return Region(view, x, y, width, height, false);
}

std::shared_ptr<Image> ImageHelper::CaptureView(platform::View& view) {
    platform::Rect frame = view.Frame();
    return CaptureViewRegion(view, static_cast<float>(frame.X()), static_cast<float>(frame.Y()),
                             static_cast<float>(frame.Width()), static_cast<float>(frame.Height()));
}

std::shared_ptr<Image> ImageHelper::CaptureViewRegionGray(platform::View& view, float x, float y, float width,
                                                          float height) {
    return Region(view, x, y, width, height, true);
}

std::shared_ptr<Image> ImageHelper::CaptureViewGray(platform::View& view) {
    platform::Rect frame = view.Frame();
    return CaptureViewRegionGray(view, static_cast<float>(frame.X()), static_cast<float>(frame.Y()),
                                 static_cast<float>(frame.Width()), static_cast<float>(frame.Height()));
}

void ImageHelper::AddRoundedRect(cairo_t* cr, platform::Rect r, float ovalWidth, float ovalHeight) {
    // A zero here would be a divisor below and a scale that cairo cannot invert.
    if (ovalWidth == 0 || ovalHeight == 0) {
        cairo_rectangle(cr, r.X(), r.Y(), r.Width(), r.Height());
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, r.X(), r.Y());
    // In units of the oval, a full corner is a circle of radius 1, and the scale turns it into an
    // ellipse.
    cairo_scale(cr, ovalWidth, ovalHeight);
    double fw = r.Width() / ovalWidth;
    double fh = r.Height() / ovalHeight;
    // One radius serves both directions. A rectangle 10 wide and 40 high with ovals of 10 by 10
    // has fw 1 and fh 4, so the radius is 0.5 and each corner measures 5 points.
    double radius = std::max(0.0, std::min({1.0, fw / 2, fh / 2}));
    constexpr double kPi = 3.14159265358979323846;
    cairo_new_sub_path(cr);
    // Starts halfway down the right side. cairo_arc first draws a line from the current point to
    // the start of its arc, and those lines are the straight sides; closing the path adds the last
    // one.
    cairo_move_to(cr, fw, fh / 2);
    cairo_arc(cr, fw - radius, fh - radius, radius, 0, kPi / 2);
    cairo_arc(cr, radius, fh - radius, radius, kPi / 2, kPi);
    cairo_arc(cr, radius, radius, radius, kPi, 3 * kPi / 2);
    cairo_arc(cr, fw - radius, radius, radius, 3 * kPi / 2, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);  // the path stays
}

void ImageHelper::FillLinearGradient(cairo_t* cr, platform::Rect r, const float* components, int count,
                                     const float* locations) {
    cairo_save(cr);
    // Clipping with an empty path would shut out all drawing, hence the test. The path is not part
    // of cairo's saved state, so the caller's path is used up here, while its clip comes back with
    // the restore.
    if (HasPath(cr)) cairo_clip(cr);
    cairo_new_path(cr);
    cairo_translate(cr, r.X(), r.Y());
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, r.Height());
    for (int i = 0; i < count; ++i) {
        // Three stops without locations fall at 0, 0.5 and 1. A single stop is put at 0, which
        // avoids dividing by zero.
        double at = locations ? locations[i] : (count > 1 ? static_cast<double>(i) / (count - 1) : 0.0);
        // Each stop takes four floats, so the caller's array must hold 4 * count of them.
        const float* c = components + 4 * i;
        cairo_pattern_add_color_stop_rgba(gradient, at, c[0], c[1], c[2], c[3]);
    }
    // Leaves the area above and below the rectangle unpainted. Sideways nothing ends the gradient
    // but the clip, as the rectangle's width is not used.
    cairo_pattern_set_extend(gradient, CAIRO_EXTEND_NONE);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
    cairo_restore(cr);
}

}  // namespace kavrin::pova::common
