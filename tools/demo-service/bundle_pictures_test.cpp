// The sample bundle's pictures show what their rows are about: a category's menu icon, its
// picture and its detail picture draw the same white glyph, one no other category has, and the
// hall's phone button is no Wi-Fi symbol. Compared as where the glyph lies on a coarse grid.
#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/graphics/image.h"

namespace halvex::demo {
namespace {

constexpr int kGrid = 12;
const std::array<std::string, 8> kCategories = {"plans", "vas",   "data",  "bundle",
                                                "paper", "music", "quick", "game"};

// The share of each grid cell that the glyph (near-white, opaque pixels) covers.
std::vector<double> GlyphCover(const std::string& picture) {
    const auto image = platform::Image::FromFile(HALVEX_SOURCE_DIR "/resources/images/" + picture);
    if (!image) throw std::runtime_error("no picture " + picture);
    cairo_surface_t* surface = image->Surface();
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<double> cover(kGrid * kGrid, 0.0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* pixel = data + y * stride + 4 * x;  // B, G, R, A
            if (pixel[3] > 200 && pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200)
                cover[static_cast<std::size_t>(y * kGrid / height * kGrid + x * kGrid / width)] += 1.0;
        }
    }
    const double cell = static_cast<double>(width) * height / (kGrid * kGrid);
    for (double& share : cover) share /= cell;
    return cover;
}

double Likeness(const std::vector<double>& a, const std::vector<double>& b) {
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

// The category whose picture in `folder` looks most like `cover`.
std::string LooksLike(const std::vector<double>& cover, const std::string& folder) {
    std::string best;
    double likeness = -1;
    for (const std::string& category : kCategories) {
        const double l = Likeness(cover, GlyphCover(folder + category + ".png"));
        if (l > likeness) {
            likeness = l;
            best = category;
        }
    }
    return best;
}

TEST(BundlePicturesTest, EachCategoryShowsAGlyphOfItsOwnInItsMenuListAndDetail) {
    for (const std::string& category : kCategories) {
        SCOPED_TRACE(category);
        EXPECT_EQ(LooksLike(GlyphCover("menu/business_" + category + ".png"), "category/"), category);
        EXPECT_EQ(LooksLike(GlyphCover("category/" + category + ".png"), "category_detail/"), category);
    }
}

TEST(BundlePicturesTest, TheHallsPhoneButtonIsNoWifiSymbol) {
    EXPECT_LT(Likeness(GlyphCover("ui/phone.png"), GlyphCover("menu/business_wlan.png")), 0.8);
}

// The fee tab's function list shows the fee-usage icon on every row: it draws the tab's bars,
// not the music category's note.
TEST(BundlePicturesTest, TheFeeUsageIconShowsTheFeeTabsBars) {
    const auto fee = GlyphCover("menu/my_fee_use.png");
    const double bars = Likeness(fee, GlyphCover("tabs/tab_fee.png"));
    const double note = Likeness(fee, GlyphCover("menu/business_music.png"));
    EXPECT_GT(bars, note);
    EXPECT_LT(note, 0.8);
}

}  // namespace
}  // namespace halvex::demo
