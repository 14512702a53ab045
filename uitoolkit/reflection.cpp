/*
 * Adds a fading mirror image below a picture and builds the five-star rating picture from the same
 * parts. BottomStrip crops the lower rows, MakeReflection or MakeSaturationReflection rewrites
 * their pixels row by row into a new bitmap, and Compose draws the picture with that strip
 * mirrored beneath it. RatingStarsFactory loads its star images once, draws a row for a score and
 * sends it through ReflectionSettings. A strip without rows becomes a null reflection, which
 * Compose accepts.
 */
#include "uitoolkit/reflection.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "uitoolkit/device_kind_helper.h"
#include "uitoolkit/file_path_helper.h"
#include "uitoolkit/hsv_sector.h"
#include "uitoolkit/image_helper.h"
#include "uitoolkit/texts.h"

namespace kavrin::pova::common {

namespace {

using platform::Image;

void Paint(cairo_t* cr, const Image& image, double x, double y, double width, double height, bool flipped) {
    // Empty sizes end here, since the scaling below divides by the pixel size.
    if (width <= 0 || height <= 0 || image.PixelWidth() <= 0 || image.PixelHeight() <= 0) return;
    cairo_save(cr);
    // The clip is needed because the padded pattern below would otherwise fill the whole surface.
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    // For a flipped picture the origin moves to the bottom edge and the y scale turns negative:
    // with y 10 and height 20, the first pixel row lands at 30 and the last ends at 10.
    cairo_translate(cr, x, flipped ? y + height : y);
    cairo_scale(cr, width / image.PixelWidth(), (flipped ? -1 : 1) * height / image.PixelHeight());
    cairo_set_source_surface(cr, image.Surface(), 0, 0);
    // Repeats the edge pixels outwards, so scaling does not blend the borders with transparency.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
}

bool HighDensityDevice() {
    int kind = DeviceKindHelper::DeviceKind();
    // These device kinds let BottomStrip use the doubled crop for a picture of scale 2.
    return kind == 3 || kind == 10 || kind == 6 || kind == 7;
}

// The pixel bytes of a picture, and how many there are.
unsigned char* Bytes(const Image& image, std::size_t& size) {
    // Pending drawing must reach the memory before it is accessed directly. Callers that write
    // through the pointer mark the surface dirty afterwards.
    cairo_surface_flush(image.Surface());
    size = static_cast<std::size_t>(cairo_image_surface_get_stride(image.Surface())) * image.PixelHeight();
    return cairo_image_surface_get_data(image.Surface());
}

// The crop of the picture's bottom rows and the row length and total (in bytes) its walk uses.
struct Strip {
    std::shared_ptr<Image> crop;
    float rowBytes = 0;
    float totalBytes = 0;
    int rows = 0;
};

Strip BottomStrip(const Image& image, float fraction, bool allowDoubling) {
    Strip strip;
    platform::Size size = image.GetSize();
    double w = size.width;
    double H = size.height;
    // Truncates, so a height of 57 at fraction 0.5 gives 28 rows, and a very small picture can
    // give none.
    strip.rows = static_cast<int>(H * fraction);
    strip.rowBytes = static_cast<float>(w * 4);
    strip.totalBytes = strip.rowBytes * static_cast<float>(strip.rows);
    platform::Rect crop{0, H - strip.rows, w, static_cast<double>(strip.rows)};
    if (allowDoubling && HighDensityDevice() && image.Scale() == 2) {
        // The crop covers the same region in pixels; the ramp then steps every two pixel rows.
        crop = {0, 2 * H - 2.0 * strip.rows, 2 * w, 2.0 * strip.rows};
        // Two pixel rows, each twice as wide, make four times the bytes. For width 10 and 20 rows,
        // the step grows from 40 to 160 bytes and the total from 800 to 3200, which is 40 pixel
        // rows of 80 bytes.
        strip.rowBytes *= 4;
        strip.totalBytes *= 4;
    }
    // Without rows the crop stays null. The callers return on that before they divide by the row
    // count.
    if (strip.rows > 0) strip.crop = ImageHelper::Crop(image, crop);
    return strip;
}

bool RowStart(std::size_t offset, float rowBytes) {
    // True at offset 0 and at each multiple of the row length, which is where the ramps take their
    // next step.
    return rowBytes > 0 && std::fmod(static_cast<double>(offset), static_cast<double>(rowBytes)) == 0;
}

// Hue (0..1), saturation and brightness of a colour, and back.
void ToHsb(double r, double g, double b, double& h, double& s, double& v) {
    double max = std::max({r, g, b});
    double min = std::min({r, g, b});
    v = max;
    double d = max - min;
    s = max > 0 ? d / max : 0;
    // Greys and black have no hue; returning 0 also avoids dividing by a zero difference.
    if (d <= 0) {
        h = 0;
        return;
    }
    if (max == r) {
        h = (g - b) / d;
    } else if (max == g) {
        h = 2 + (b - r) / d;
    } else {
        h = 4 + (r - g) / d;
    }
    h /= 6;
    // Reds leaning to blue come out negative and wrap: for (1, 0, 0.5) the hue is -0.5 / 6, about
    // -0.083, and becomes 0.917.
    if (h < 0) h += 1;
}

void FromHsb(double h, double s, double v, double& r, double& g, double& b) {
    if (s <= 0) {
        r = g = b = v;
        return;
    }
    double hf = h * 6;
    // Sectors past the circle's end wrap round; those before its start take the last one.
    int i = static_cast<int>(std::floor(hf)) % 6;
    RgbComponents rgb = HsvSectorColor(i < 0 ? 5 : i, hf - std::floor(hf), s, v);
    r = rgb.red, g = rgb.green, b = rgb.blue;
}

// Returns the slot itself by reference, so that Instance can fill it and Reset can empty it.
std::shared_ptr<RatingStarsFactory>& Shared() {
    static std::shared_ptr<RatingStarsFactory> factory;
    return factory;
}

}  // namespace

std::shared_ptr<Image> ReflectionSettings::Reflect(const ReflectionSettings& item, const Image& image) {
    return item.ComposeWithReflection(image, 0.5f);
}

std::shared_ptr<Image> ReflectionSettings::CreateBitmapContext(const Image& image) {
    auto bitmap = Image::Create(image.PixelWidth(), image.PixelHeight(), 1.0);
    // Cairo reports a failed creation through the surface's status, so it is checked before anyone
    // draws. Running out of memory gets its own message.
    if (cairo_surface_status(bitmap->Surface()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string(cairo_surface_status(bitmap->Surface()) == CAIRO_STATUS_NO_MEMORY
                                                 ? texts::kNoPixelMemory
                                                 : texts::kNoBitmapContext));
    }
    return bitmap;
}

std::shared_ptr<Image> ReflectionSettings::ReadPixels(const Image& image) {
    auto bitmap = CreateBitmapContext(image);
    cairo_t* cr = cairo_create(bitmap->Surface());
    // Copies colour and alpha as they are instead of blending them over the bitmap's contents.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    platform::Size size = image.GetSize();
    Paint(cr, image, 0, 0, size.width, size.height, false);
    cairo_destroy(cr);
    return bitmap;
}

std::shared_ptr<Image> ReflectionSettings::MakeReflection(const Image& image, float fraction) {
    Strip strip = BottomStrip(image, fraction, true);
    if (!strip.crop) return nullptr;
    auto destination = CreateBitmapContext(*strip.crop);
    auto source = ReadPixels(*strip.crop);
    std::size_t size = 0, sourceSize = 0;
    unsigned char* out = Bytes(*destination, size);
    const unsigned char* in = Bytes(*source, sourceSize);
    float alpha = 0;  // percent
    // The ramp rises to half strength: 20 rows give a step of 2.5 and end at 50 percent. The last
    // strip row is the picture's bottom edge, so after mirroring the reflection is strongest next
    // to the picture.
    const float step = 100.0f / static_cast<float>(strip.rows) / 2;
    // The smaller buffer size also bounds the walk, because the total is computed from the
    // picture's size and not from the bitmaps.
    for (std::size_t i = 0; static_cast<float>(i) < strip.totalBytes && i + 3 < std::min(size, sourceSize);
         i += 4) {
        // Alpha is scaled along with the colours, which keeps the premultiplied pixel consistent.
        for (std::size_t k = 0; k < 4; ++k) out[i + k] = static_cast<unsigned char>(in[i + k] * alpha / 100);
        if (RowStart(i, strip.rowBytes)) alpha += step;
    }
    cairo_surface_mark_dirty(destination->Surface());
    return destination;
}

std::shared_ptr<Image> ReflectionSettings::MakeSaturationReflection(const Image& image, float fraction) {
    // Passing false keeps the crop and row length undoubled on every device kind.
    Strip strip = BottomStrip(image, fraction, false);
    if (!strip.crop) return nullptr;
    auto destination = CreateBitmapContext(*strip.crop);
    auto source = ReadPixels(*strip.crop);
    std::size_t size = 0, sourceSize = 0;
    auto* out = reinterpret_cast<std::uint32_t*>(Bytes(*destination, size));
    const auto* in = reinterpret_cast<const std::uint32_t*>(Bytes(*source, sourceSize));
    float factor = 1;
    const float step = 100.0f / static_cast<float>(strip.rows);
    for (std::size_t i = 0; static_cast<float>(i) < strip.totalBytes && i + 3 < std::min(size, sourceSize);
         i += 4) {
        std::uint32_t p = in[i / 4];
        double a = ((p >> 24) & 0xff) / 255.0, r = ((p >> 16) & 0xff) / 255.0, g = ((p >> 8) & 0xff) / 255.0,
               b = (p & 0xff) / 255.0;
        double h = 0, s = 0, v = 0;
        ToHsb(r, g, b, h, s, v);
        s *= factor / 100;
        FromHsb(h, s, v, r, g, b);
        auto byte = [](double component) { return static_cast<std::uint32_t>(component * 100) & 0xffu; };
        out[i / 4] = (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
        if (RowStart(i, strip.rowBytes)) factor += step;
    }
    cairo_surface_mark_dirty(destination->Surface());
    return destination;
}

std::shared_ptr<Image> ReflectionSettings::Compose(const Image& image, const Image* reflection,
                                                   bool drawReflection) const {
    platform::Size size = image.GetSize();
    double rw = reflection ? reflection->GetSize().width : 0;
    double rh = reflection ? reflection->GetSize().height : 0;
    double scale = image.Scale();
    // The canvas has room for the picture, the gap and the reflection, and is at least one pixel
    // each way. The room for a given reflection is kept even when drawReflection is false.
    auto canvas = Image::Create(std::max(1, static_cast<int>(std::lround(size.width))),
                                std::max(1, static_cast<int>(std::lround(size.height + rh + gap_))), 1.0);
    cairo_t* cr = cairo_create(canvas->Surface());
    if (reflection && drawReflection) {
        // Drawn as a bitmap is into a view's coordinates: mirrored, the picture's bottom row
        // next to the picture.
        if (scale == 1) {
            Paint(cr, *reflection, 0, size.height + gap_, rw, rh, true);
        } else {
            Paint(cr, *reflection, 0, size.height + gap_, rw / scale, rh / scale, true);
        }
    }
    Paint(cr, image, 0, 0, size.width, size.height, false);
    cairo_destroy(cr);
    return canvas;
}

std::shared_ptr<Image> ReflectionSettings::ComposeWithReflection(const Image& image, float fraction) const {
    // Null when the fraction leaves no rows; the result is then the picture and the gap alone.
    auto reflection = MakeReflection(image, fraction);
    return Compose(image, reflection.get(), true);
}

std::shared_ptr<Image> ReflectionSettings::ComposeWithSaturationReflection(const Image& image,
                                                                           float fraction) const {
    auto reflection = MakeSaturationReflection(image, fraction);
    int kind = DeviceKindHelper::DeviceKind();
    // For a scale other than 1, only these two kinds get the strip painted; elsewhere its space
    // stays empty.
    bool draw = image.Scale() == 1 || kind == 3 || kind == 10;
    return Compose(image, reflection.get(), draw);
}

RatingStarsFactory& RatingStarsFactory::Instance() {
    auto& factory = Shared();
    // The images are loaded together with the first creation. The reference returned is valid
    // until Reset drops the factory.
    if (!factory) {
        factory = std::make_shared<RatingStarsFactory>();
        factory->LoadImages();
    }
    return *factory;
}

void RatingStarsFactory::Reset() {
    Shared().reset();
}

void RatingStarsFactory::LoadImages() {
    emptyStar_ = FilePathHelper::LoadImage(texts::kEmptyStarImage);
    fullStar_ = FilePathHelper::LoadImage(texts::kFullStarImage);
    halfStar_ = FilePathHelper::LoadImage(texts::kHalfStarImage);
    if (fullStar_) imageScale_ = static_cast<std::int32_t>(fullStar_->Scale());
}

std::shared_ptr<Image> RatingStarsFactory::DrawStars(std::int32_t score) {
    if (!fullStar_) return nullptr;
    platform::Size star = fullStar_->GetSize();
    double k = fullStar_->Scale();
    // Five cells of star plus spacing in pixels, and one unscaled spacing in front. With star
    // width 20, spacing 2 and scale 2 this is 22 * 5 * 2 + 2 = 222, and the stars start at 2, 46,
    // 90, 134 and 178.
    double width = (star.width + spacing_) * 5 * k + spacing_;
    double height = star.height * k;
    auto row = Image::Create(std::max(1, static_cast<int>(std::lround(width))),
                             std::max(1, static_cast<int>(std::lround(height))), 1.0);
    cairo_t* cr = cairo_create(row->Surface());
    // Wider than the score, so that the repeated subtraction cannot overflow for a very low one.
    std::int64_t left = score;
    for (int i = 0; i < 5; ++i) {
        // Ten points fill a star and five fill half. A score of 35 leaves 35, 25, 15, 5 and -5,
        // which gives three full stars, one half and one empty.
        const auto& chosen = left >= 10 ? fullStar_ : (left >= 5 ? halfStar_ : emptyStar_);
        // A missing half or empty star image leaves its cell blank; the full star is required, as
        // its size sets the grid.
        if (chosen) {
            platform::Size size = chosen->GetSize();
            Paint(cr, *chosen, (star.width + spacing_) * i * k + spacing_, 0, size.width * k, size.height * k,
                  true);
        }
        left -= 10;
    }
    cairo_destroy(cr);
    return row;
}

std::shared_ptr<Image> RatingStarsFactory::MakeRatingImage(std::int32_t score) {
    auto stars = DrawStars(score);
    if (!stars) return nullptr;
    // DrawStars paints each star upside down, so the row is turned over before the reflection is
    // taken from its bottom.
    auto upright = ImageHelper::FlipVertical(*stars);
    ReflectionSettings item;
    item.SetGap(0);
    // With no gap the reflection touches the stars. It covers 0.8 of the row's height, so 40 rows
    // give a strip of 32.
    auto picture = item.ComposeWithReflection(*upright, 0.8f);
    picture->SetDescription("stars " + std::to_string(score));
    return picture;
}

}  // namespace kavrin::pova::common
