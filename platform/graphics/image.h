#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/graphics/geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

// A picture: a Cairo image surface (ARGB32) with the scale of its pixels per point, as the
// toolkit draws on it and the screens show it.
class Image {
public:
    // A blank (transparent) picture of the given size in pixels.
    static std::shared_ptr<Image> Create(int pixelWidth, int pixelHeight, double scale = 1.0);
    // Takes ownership of a surface reference.
    static std::shared_ptr<Image> FromSurface(cairo_surface_t* surface, double scale = 1.0);
    // Reads a PNG file. When the preferred scale is 2 and "name@2x.png" exists beside it, that
    // file is read with scale 2; a file whose own name ends in "@2x" has scale 2. Returns nullptr
    // when there is no such file or it is not a PNG.
    static std::shared_ptr<Image> FromFile(const std::filesystem::path& path, double preferredScale = 1.0);
    // A picture of the application bundle by name (Folders::Bundle() / name), at the main
    // screen's scale; nullptr when it is missing.
    static std::shared_ptr<Image> Named(const std::string& name);
    // The scale Named prefers (the main screen's); 1 unless set.
    static void SetPreferredScale(double scale);
    static double PreferredScale();

    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int PixelWidth() const;
    int PixelHeight() const;
    double Scale() const { return scale_; }
    // Size in points: pixels divided by the scale.
    Size GetSize() const;
    cairo_surface_t* Surface() const { return surface_; }
    // Where it was read from (empty for a drawn picture).
    const std::filesystem::path& Source() const { return source_; }
    // What a drawn picture shows, in words, for the screen print ("stars 35"); empty for most.
    const std::string& Description() const { return description_; }
    void SetDescription(std::string description) { description_ = std::move(description); }
    // How the screen print names it: the description, else the file name (empty for neither).
    std::string Name() const;
    bool WritePng(const std::filesystem::path& path) const;

private:
    Image(cairo_surface_t* surface, double scale) : surface_(surface), scale_(scale) {}

    cairo_surface_t* surface_;
    double scale_;
    std::filesystem::path source_;
    std::string description_;
};

}  // namespace platform
