/*
 * Checks the picture helpers by drawing small two-colour pictures, red above and green below, and
 * reading single pixels back. A mirrored or shifted result shows at once, because the colour at
 * the top or bottom row would change. The plain tests build their pictures in memory, while the
 * capture tests use a fixture that holds a real view and an application harness, whose console
 * text reveals which rows were read. Path and gradient helpers are run on a cairo context made
 * straight on an image's surface.
 */
#include "uitoolkit/image_helper.h"

#include <gtest/gtest.h>

#include "platform/testing/harness.h"
#include "platform/ui/controls.h"
#include "uitoolkit/picture_test_support.h"

namespace kavrin::pova::common {
namespace {

using platform::Color;
using testing::Opaque;
using testing::PixelAt;

const Color kRed = Color::Red();
const Color kGreen = Color::Green();

TEST(ImageHelperTest, ScaleStretchesToTheSizeAndLeavesNullAlone) {
    EXPECT_EQ(ImageHelper::Scale(nullptr, 10, 10), nullptr);
    auto picture = testing::TwoBands(10, 10, kRed, kGreen, 2.0);  // 5 x 5 points
    // The target is 30 by 8 pixels, neither the picture's 10 by 10 pixels nor its proportions, so
    // width and height must each be stretched on their own. The result carries scale 1, not the
    // source's 2.
    auto scaled = ImageHelper::Scale(picture, 30, 8);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->PixelWidth(), 30);
    EXPECT_EQ(scaled->PixelHeight(), 8);
    EXPECT_DOUBLE_EQ(scaled->Scale(), 1);
    EXPECT_EQ(PixelAt(*scaled, 29, 0), Opaque(255, 0, 0)) << "upright, stretched across";
    EXPECT_EQ(PixelAt(*scaled, 0, 7), Opaque(0, 255, 0));
    // A width of 0 leaves no picture to make, and the helper answers with null as it does for a
    // null picture.
    EXPECT_EQ(ImageHelper::Scale(picture, 0, 8), nullptr);
}

TEST(ImageHelperTest, FlippingTwiceGivesTheUprightPictureAtItsPointSize) {
    auto picture = testing::TwoBands(8, 8, kRed, kGreen, 2.0);
    // The 8 pixels at scale 2 are 4 points, and the flip draws at one pixel per point, so the
    // result is 4 pixels wide. The second flip starts from scale 1 and therefore keeps 4.
    auto once = ImageHelper::FlipVertical(*picture);
    EXPECT_EQ(once->PixelWidth(), 4) << "its point size, at scale 1";
    EXPECT_EQ(PixelAt(*once, 0, 0), Opaque(0, 255, 0));
    auto twice = ImageHelper::FlipVertical(*once);
    EXPECT_EQ(twice->PixelHeight(), 4);
    EXPECT_EQ(PixelAt(*twice, 0, 0), Opaque(255, 0, 0));
    EXPECT_EQ(PixelAt(*twice, 3, 3), Opaque(0, 255, 0));
}

TEST(ImageHelperTest, CropKeepsToThePictureAndGreyMakesTransparencyBlack) {
    auto picture = testing::TwoBands(10, 10, kRed, kGreen);
    // The rectangle takes source rows 4 to 7. The colours meet at row 5, so row 0 of the part is
    // still red and row 3, source row 7, is green.
    auto part = ImageHelper::Crop(*picture, {2, 4, 3, 4});
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(PixelAt(*part, 0, 0), Opaque(255, 0, 0));
    EXPECT_EQ(PixelAt(*part, 0, 3), Opaque(0, 255, 0));
    // A rectangle wholly outside the 10 by 10 picture has nothing in common with it, which gives
    // null and not an empty picture.
    EXPECT_EQ(ImageHelper::Crop(*picture, {20, 20, 3, 3}), nullptr);

    auto grey = ImageHelper::ToGrayscale(*testing::Solid(4, 4, kRed));
    // Full red, 255, becomes 76 in each channel, about 30 percent of it.
    EXPECT_EQ(PixelAt(*grey, 1, 1), Opaque(76, 76, 76));
    EXPECT_EQ(PixelAt(*ImageHelper::ToGrayscale(*platform::Image::Create(2, 2)), 0, 0), Opaque(0, 0, 0));
}

// A view of 100 x 50 points: red above, green below.
class CaptureRegionTest : public ::testing::Test {
protected:
    CaptureRegionTest() {
        view_ = std::make_shared<platform::View>(platform::Rect{0, 0, 100, 50});
        view_->SetBackgroundColor(kGreen);
        auto top = std::make_shared<platform::View>(platform::Rect{0, 0, 100, 25});
        top->SetBackgroundColor(kRed);
        view_->AddSubview(top);
    }
    // Declared before the view, so the harness is set up first and outlives the view when the
    // fixture is torn down.
    platform::AppHarness harness_{HALVEX_SOURCE_DIR "/resources"};
    std::shared_ptr<platform::View> view_;
};

TEST_F(CaptureRegionTest, ARegionStandsUprightAndIsKeptToTheView) {
    auto whole = ImageHelper::CaptureView(*view_);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->PixelWidth(), 100);
    EXPECT_EQ(PixelAt(*whole, 10, 5), Opaque(255, 0, 0));
    EXPECT_EQ(PixelAt(*whole, 10, 45), Opaque(0, 255, 0));

    // The region covers view rows 20 to 29 and the colours meet at 25, so its first five rows are
    // red and the rest green. The logged row 20 is the distance from the view's bottom, 50 - 20 -
    // 10, which here equals the distance from its top.
    auto left = ImageHelper::CaptureViewRegion(*view_, -5, 20, 20, 10);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->PixelWidth(), 20) << "a negative x reads from the left edge";
    EXPECT_EQ(PixelAt(*left, 0, 0), Opaque(255, 0, 0));
    EXPECT_EQ(PixelAt(*left, 0, 9), Opaque(0, 255, 0));
    EXPECT_NE(harness_.Console().find("crop 0, 20\n"), std::string::npos) << harness_.Console();

    // Reaching below the view: the rows are read from its bottom, as the bitmap stores them.
    auto low = ImageHelper::CaptureViewRegion(*view_, 0, 45, 10, 10);
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(PixelAt(*low, 0, 0), Opaque(0, 255, 0));
    // Counted from the bottom the start would be 50 - 45 - 10 = -5, and the log shows it held at
    // 0.
    EXPECT_NE(harness_.Console().find("crop 0, 0\n"), std::string::npos);

    auto grey = ImageHelper::CaptureViewRegionGray(*view_, 0, 0, 10, 10);
    EXPECT_EQ(PixelAt(*grey, 0, 0), Opaque(76, 76, 76));
}

TEST(ImageHelperTest, PathHelpersRoundCornersAndFillGradientsWithinTheirRectangle) {
    auto canvas = platform::Image::Create(40, 40);
    cairo_t* cr = cairo_create(canvas->Surface());
    cairo_set_source_rgb(cr, 0, 0, 1);
    ImageHelper::AddRoundedRect(cr, {0, 0, 20, 20}, 0, 6);
    cairo_fill(cr);
    // The blue source set above still applies, and cairo_fill has cleared the first path, so this
    // rectangle is filled by itself.
    ImageHelper::AddRoundedRect(cr, {20, 20, 20, 20}, 6, 6);
    cairo_fill(cr);
    cairo_destroy(cr);
    EXPECT_EQ(PixelAt(*canvas, 0, 0), Opaque(0, 0, 255)) << "an oval of 0 adds the plain rectangle";
    EXPECT_EQ(PixelAt(*canvas, 20, 20).a, 0) << "a round corner";
    EXPECT_EQ(PixelAt(*canvas, 30, 30), Opaque(0, 0, 255));

    auto gradient = platform::Image::Create(10, 40);
    cr = cairo_create(gradient->Surface());
    // Two stops of four components each, red, green, blue and alpha: opaque red first, opaque blue
    // last.
    const float stops[8] = {1, 0, 0, 1, 0, 0, 1, 1};
    cairo_rectangle(cr, 0, 0, 5, 40);  // the current path clips
    // The rectangle spans rows 10 to 29. Column 7 lies inside it but outside the 5 wide path, and
    // row 35 lies inside the path but below the rectangle, so each limit is tested separately.
    ImageHelper::FillLinearGradient(cr, {0, 10, 10, 20}, stops, 2, nullptr);
    cairo_destroy(cr);
    // A pixel is sampled at its centre, half a row into the 20, so the end colours are already
    // mixed by about 6 of 255. That is why the comparison allows a difference.
    EXPECT_TRUE(PixelAt(*gradient, 2, 10).Near(Opaque(255, 0, 0), 10)) << PixelAt(*gradient, 2, 10);
    EXPECT_TRUE(PixelAt(*gradient, 2, 29).Near(Opaque(0, 0, 255), 15)) << PixelAt(*gradient, 2, 29);
    EXPECT_EQ(PixelAt(*gradient, 2, 35).a, 0) << "nothing beyond the gradient's end";
    EXPECT_EQ(PixelAt(*gradient, 7, 20).a, 0) << "nothing outside the path";
}

}  // namespace
}  // namespace kavrin::pova::common
