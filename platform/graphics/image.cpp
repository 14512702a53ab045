/*
 * Loads, wraps and saves Cairo image surfaces. Named goes through FromFile, which picks the file
 * and its scale and has ReadPng decode it; Create and ReadPng both end in FromSurface, which gives
 * the surface its owner. The preferred scale is one process-wide atomic that Named reads at each
 * call, so pictures already loaded keep their scale.
 */
#include "platform/graphics/image.h"

#include <cairo.h>

#include <atomic>

#include "platform/base/folders.h"

namespace platform {

namespace {

std::atomic<double>& Preferred() {
    static std::atomic<double> scale{1.0};
    return scale;
}

std::shared_ptr<Image> ReadPng(const std::filesystem::path& path, double scale) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports a failed read through an error surface, not a null pointer, and that surface
    // is released too.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return Image::FromSurface(surface, scale);
}

}  // namespace

std::shared_ptr<Image> Image::Create(int pixelWidth, int pixelHeight, double scale) {
    return FromSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight), scale);
}

std::shared_ptr<Image> Image::FromSurface(cairo_surface_t* surface, double scale) {
    // A scale of zero or less becomes 1, so GetSize never divides by zero.
    return std::shared_ptr<Image>(new Image(surface, scale > 0 ? scale : 1.0));
}

std::shared_ptr<Image> Image::FromFile(const std::filesystem::path& path, double preferredScale) {
    auto stem = path.stem().string();
    if (preferredScale >= 2 && !stem.ends_with("@2x")) {
        auto doubled = path;
        doubled.replace_filename(stem + "@2x" + path.extension().string());
        if (auto image = ReadPng(doubled, 2.0)) {
            image->source_ = doubled;
            return image;
        }
    }
    auto image = ReadPng(path, stem.ends_with("@2x") ? 2.0 : 1.0);
    if (image) image->source_ = path;
    return image;
}

std::shared_ptr<Image> Image::Named(const std::string& name) {
    if (name.empty()) return nullptr;
    return FromFile(Folders::Bundle() / name, PreferredScale());
}

void Image::SetPreferredScale(double scale) {
    Preferred() = scale;
}
double Image::PreferredScale() {
    return Preferred();
}

Image::~Image() {
    cairo_surface_destroy(surface_);
}

int Image::PixelWidth() const {
    return cairo_image_surface_get_width(surface_);
}
int Image::PixelHeight() const {
    return cairo_image_surface_get_height(surface_);
}
Size Image::GetSize() const {
    return {PixelWidth() / scale_, PixelHeight() / scale_};
}

std::string Image::Name() const {
    if (!description_.empty()) return description_;
    return source_.filename().string();
}

bool Image::WritePng(const std::filesystem::path& path) const {
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace platform
