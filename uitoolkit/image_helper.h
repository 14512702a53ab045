#pragma once

#include <memory>

#include "platform/graphics/geometry.h"
#include "platform/graphics/image.h"

typedef struct _cairo cairo_t;

namespace platform {
class View;
}

namespace kavrin::pova::common {

// The toolkit's picture operations and two path helpers for custom drawing. Pictures come back
// at scale 1 unless said otherwise. Main thread only (the captures read views).
class ImageHelper {
public:
    ImageHelper() = delete;

    // The picture stretched upright to width x height (its aspect ratio is not kept); null for
    // a null picture or a size without area.
    static std::shared_ptr<platform::Image> Scale(const std::shared_ptr<platform::Image>& image, float width,
                                                  float height);
    // The part of the picture inside the rectangle, in its pixels (kept to the picture); null
    // when nothing of the rectangle lies in it.
    static std::shared_ptr<platform::Image> Crop(const platform::Image& image, platform::Rect pixels);
    // Every window of the screen at the screen's scale.
    static std::shared_ptr<platform::Image> CaptureScreen();
    // The picture upside down at its point size.
    static std::shared_ptr<platform::Image> FlipVertical(const platform::Image& image);
    // A grey picture of the point size (truncated to whole points), opaque: what was
    // transparent comes out black.
    static std::shared_ptr<platform::Image> ToGrayscale(const platform::Image& image);

    // The part of the view's content inside the region (view points). A negative x reads from
    // the left edge; the rows are counted from the view's bottom as the bitmap stores them, so a
    // region reaching below the view reads from its bottom rows. Writes the region's corner to
    // the console.
    static std::shared_ptr<platform::Image> CaptureViewRegion(platform::View& view, float x, float y,
                                                              float width, float height);
    static std::shared_ptr<platform::Image> CaptureView(platform::View& view);
    static std::shared_ptr<platform::Image> CaptureViewRegionGray(platform::View& view, float x, float y,
                                                                  float width, float height);
    static std::shared_ptr<platform::Image> CaptureViewGray(platform::View& view);

    // Adds a rectangle with corners of radius ovalWidth across and ovalHeight down to the current
    // path (a plain rectangle when either is 0). The corners shrink to fit a rectangle smaller
    // than two of them.
    static void AddRoundedRect(cairo_t* context, platform::Rect rect, float ovalWidth, float ovalHeight);
    // Fills the rectangle's height, within the clip, with a top-to-bottom gradient of `count`
    // stops (red, green, blue, alpha each) and nothing beyond its ends; clipped to the current
    // path as well when there is one. Null locations space the stops evenly.
    static void FillLinearGradient(cairo_t* context, platform::Rect rect, const float* components, int count,
                                   const float* locations);
};

}  // namespace kavrin::pova::common
