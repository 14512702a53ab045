/*
 * Takes pictures of a small window and checks them by reading pixels back from the cairo surface.
 * The fixture sets up a run loop and a white window with a red block; a test adds its views,
 * captures the screen and then looks at single pixels or counts dark, light or non-white ones in a
 * rectangle. At scale 1 the screen is 320 by 480 pixels, so points and pixels coincide and the
 * frames can be used as pixel positions. The test of URL line breaking needs no window and
 * compares strings alone.
 */
#include "platform/capture/screen_capture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/capture/url_sheet.h"
#include "platform/graphics/text_drawing.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/table_view.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"

namespace platform {
namespace {

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Coordinates are pixels, not points, and must lie within the picture: at scale 2 the point (12,
// 32) is the pixel (24, 64).
Rgb PixelAt(const Image& image, int x, int y) {
    // cairo requires a flush before the surface's memory is read directly.
    cairo_surface_flush(image.Surface());
    const unsigned char* data = cairo_image_surface_get_data(image.Surface());
    // Rows may be padded, so the step from row to row comes from cairo and not from the width.
    int stride = cairo_image_surface_get_stride(image.Surface());
    // A pixel is one 32-bit number in the machine's byte order with alpha in the top byte, so the
    // shifts hold on any byte order.
    std::uint32_t pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    return {static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
            static_cast<int>(pixel & 0xff)};
}

// Pixels of the rectangle that are much darker than white.
int InkIn(const Image& image, Rect r) {
    int ink = 0;
    // The far edges are excluded and fractions cut off: {60, 100, 200, 30} covers x 60 to 259 and
    // y 100 to 129.
    for (int y = static_cast<int>(r.Y()); y < static_cast<int>(r.MaxY()); ++y) {
        for (int x = static_cast<int>(r.X()); x < static_cast<int>(r.MaxX()); ++x) {
            auto p = PixelAt(image, x, y);
            // The sum runs from 0 for black to 765 for white. Pure red gives 255 and counts as ink
            // too, so rectangles must keep clear of the fixture's block.
            if (p.r + p.g + p.b < 300) ++ink;
        }
    }
    return ink;
}

int NonWhiteIn(const Image& image, Rect r) {
    int count = 0;
    for (int y = static_cast<int>(r.Y()); y < static_cast<int>(r.MaxY()); ++y) {
        for (int x = static_cast<int>(r.X()); x < static_cast<int>(r.MaxX()); ++x) {
            // Exact comparison: even a faint smoothed edge counts, which makes a result of 0 a
            // strict proof that nothing was drawn there.
            if (PixelAt(image, x, y) != Rgb{255, 255, 255}) ++count;
        }
    }
    return count;
}

// Pixels of the rectangle that are light (text on a dark ground).
int LightIn(const Image& image, Rect r) {
    int light = 0;
    for (int y = static_cast<int>(r.Y()); y < static_cast<int>(r.MaxY()); ++y) {
        for (int x = static_cast<int>(r.X()); x < static_cast<int>(r.MaxX()); ++x) {
            auto p = PixelAt(image, x, y);
            // White gives 765 and counts; a single full primary gives 255 and does not.
            if (p.r + p.g + p.b > 450) ++light;
        }
    }
    return light;
}

// The run loop is the first member, so it exists before the constructor's body makes the window
// and is destroyed after the window and the block.
class CaptureTest : public ::testing::Test {
protected:
    CaptureTest() {
        window_ = std::make_shared<Window>();
        window_->SetBackgroundColor(Color::White());
        // Covers x 10 to 49 and y 30 to 49 at scale 1; the tests' pixel positions rely on it.
        block_ = std::make_shared<View>(Rect{10, 30, 40, 20});
        block_->SetBackgroundColor(Color::Red());
        window_->AddSubview(block_);
        window_->MakeKeyAndVisible();
    }
    ~CaptureTest() override {
        // Runs while the run loop member is still alive.
        Window::CloseAll();
        // The main screen is shared by the process: a scale of 2 left behind would double the next
        // test's pictures.
        Screen::Main().SetScale(1);
    }

    ScopedMainRunLoop loop_;
    std::shared_ptr<Window> window_;
    std::shared_ptr<View> block_;
};

TEST_F(CaptureTest, TheScreenIsCapturedAtItsScale) {
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        Screen::Main().SetScale(scale);
        auto picture = CaptureScreen();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->PixelWidth(), static_cast<int>(320 * scale));
        EXPECT_EQ(picture->PixelHeight(), static_cast<int>(480 * scale));
        EXPECT_DOUBLE_EQ(picture->Scale(), scale);
        // Turns points into pixels. At scale 2 the block covers x 20 to 99, so 49 * 2 = 98 is
        // still red and 51 * 2 = 102 is past it.
        int s = static_cast<int>(scale);
        EXPECT_EQ(PixelAt(*picture, 12 * s, 32 * s), (Rgb{255, 0, 0})) << "the view at its place";
        EXPECT_EQ(PixelAt(*picture, 49 * s, 49 * s), (Rgb{255, 0, 0}));
        EXPECT_EQ(PixelAt(*picture, 51 * s, 49 * s), (Rgb{255, 255, 255}));
        EXPECT_EQ(PixelAt(*picture, 300 * s, 2 * s), (Rgb{0, 0, 0})) << "the status bar";
    }
    // Back to one pixel per point for the plain coordinates below.
    Screen::Main().SetScale(1);
    block_->SetHidden(true);
    EXPECT_EQ(PixelAt(*CaptureScreen(), 12, 32), (Rgb{255, 255, 255})) << "hidden views are not drawn";
}

TEST_F(CaptureTest, TheTextFontHasTheChineseCharacters) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, TextDrawing::FontFamily(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 17);
    const char* text = "营业厅地图收件人ABC";
    // A null pointer asks cairo to allocate the glyph array, which cairo_glyph_free releases.
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    ASSERT_EQ(cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), 0, 0, text, -1, &glyphs, &count,
                                               nullptr, nullptr, nullptr),
              CAIRO_STATUS_SUCCESS);
    // Eight Chinese characters and three letters: one glyph for each character, not for each UTF-8
    // byte.
    ASSERT_EQ(count, 11);
    // Index 0 is the font's glyph for a missing character.
    for (int i = 0; i < count; ++i) EXPECT_NE(glyphs[i].index, 0u) << "character " << i << " has no glyph";
    cairo_glyph_free(glyphs);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST_F(CaptureTest, LabelsDrawTheirTextInsideTheirFrame) {
    auto label = std::make_shared<Label>(Rect{60, 100, 200, 30});
    label->SetText("天河营业厅");
    window_->AddSubview(label);
    auto picture = CaptureScreen();
    EXPECT_GT(InkIn(*picture, {60, 100, 200, 30}), 50);
    // The label ends at y 130, so rows 140 to 179 must stay white.
    EXPECT_EQ(InkIn(*picture, {60, 140, 200, 40}), 0);

    // A view on its own, at its own size.
    auto alone = CaptureView(*label, 2);
    EXPECT_EQ(alone->PixelWidth(), 400);
    EXPECT_EQ(alone->PixelHeight(), 60);
    // Doubling the scale spreads the same text over about four times the pixels, hence the higher
    // bound.
    EXPECT_GT(InkIn(*alone, {0, 0, 400, 60}), 100);
}

TEST_F(CaptureTest, CroppingKeepsToThePicture) {
    auto picture = CaptureScreen();
    struct Case {
        Rect pixels;
        int width, height;
    };
    // The picture is 320 by 480. {300, 470, 40, 20} keeps 320 - 300 = 20 columns and 480 - 470 =
    // 10 rows; {-10, -10, 30, 30} ends at 20 both ways and loses what lies before 0.
    const Case cases[] = {
        {{10, 30, 40, 20}, 40, 20},
        {{10.4, 29.6, 40, 20}, 40, 20},  // whole pixels, the size kept
        {{300, 470, 40, 20}, 20, 10},    // cut at the edges
        {{-10, -10, 30, 30}, 20, 20},
    };
    for (const auto& c : cases) {
        auto part = CropImage(*picture, c.pixels);
        ASSERT_NE(part, nullptr) << c.pixels;
        EXPECT_EQ(part->PixelWidth(), c.width) << c.pixels;
        EXPECT_EQ(part->PixelHeight(), c.height) << c.pixels;
    }
    // The crop begins at the block's corner, so red at (0, 0) shows that the content was taken
    // from the right place and not only at the right size.
    EXPECT_EQ(PixelAt(*CropImage(*picture, {10, 30, 40, 20}), 0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(CropImage(*picture, {400, 0, 10, 10}), nullptr) << "nothing of it in the picture";
}

// Fills the left half of what it is given to draw, and remembers the rectangle.
class HalfFilledView : public View {
public:
    using View::View;
    // Fills from the view's own origin. In a view 40 wide at x 100 the blue covers window columns
    // 100 to 119 and leaves 120 to 139 to the background.
    void Draw(cairo_t* cr, Rect rect) override {
        drawn.push_back(rect);
        cairo_set_source_rgb(cr, 0, 0, 1);
        cairo_rectangle(cr, 0, 0, rect.Width() / 2, rect.Height());
        cairo_fill(cr);
    }
    std::vector<Rect> drawn;
};

TEST_F(CaptureTest, ThePictureCallsEachViewsDrawWithItsBounds) {
    auto view = std::make_shared<HalfFilledView>(Rect{100, 200, 40, 10});
    view->SetBackgroundColor(Color::Green());
    window_->AddSubview(view);
    EXPECT_TRUE(view->NeedsDisplay()) << "a new view needs display";

    auto picture = CaptureScreen();
    // Comparing the whole vector checks two things: there was exactly one call, and it received
    // the bounds, with origin 0, not the frame.
    ASSERT_EQ(view->drawn, std::vector<Rect>{(Rect{0, 0, 40, 10})});
    EXPECT_EQ(PixelAt(*picture, 105, 205), (Rgb{0, 0, 255})) << "its drawing, over its background";
    EXPECT_EQ(PixelAt(*picture, 135, 205), (Rgb{0, 255, 0}));
    EXPECT_FALSE(view->NeedsDisplay());
    EXPECT_EQ(view->DrawCount(), 1);

    // Both calls count as requests although nothing is drawn between them. The need that a new
    // view starts with is not among the two.
    view->SetNeedsDisplay();
    view->SetNeedsDisplay();
    EXPECT_TRUE(view->NeedsDisplay());
    EXPECT_EQ(view->DisplayRequests(), 2);
    view->SetHidden(true);
    CaptureScreen();
    // The count stays at 1 although the view still had a display pending.
    EXPECT_EQ(view->DrawCount(), 1) << "hidden views are not drawn";
}

// Paints itself red, past its bounds too, then clears a square in its middle (as a badge cuts
// its digits out of its pill).
class CuttingView : public View {
public:
    using View::View;
    void Draw(cairo_t* cr, Rect rect) override {
        cairo_set_source_rgb(cr, 1, 0, 0);
        // For a 40-point view this paints from -20 to 60 in both directions, so only clipping
        // keeps it inside.
        cairo_rectangle(cr, -20, -20, rect.Width() + 40, rect.Height() + 40);
        cairo_fill(cr);
        // CLEAR wipes colour and alpha from whatever surface it meets. Drawn straight onto the
        // picture it would cut through the views behind as well.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr, 10, 10, 20, 20);
        cairo_fill(cr);
    }
};

TEST_F(CaptureTest, EachViewDrawsInALayerOfItsOwnClippedToItsBounds) {
    auto ground = std::make_shared<View>(Rect{100, 100, 100, 100});
    ground->SetBackgroundColor(Color::Green());
    // In the window it covers 120 to 159, its hole 130 to 149 and its unclipped paint 100 to 179.
    // So (125, 125) is its red, (140, 140) lies in the hole, and (110, 110) is green only if the
    // clip holds.
    auto cutting = std::make_shared<CuttingView>(Rect{20, 20, 40, 40});
    ground->AddSubview(cutting);
    window_->AddSubview(ground);
    auto picture = CaptureScreen();
    EXPECT_EQ(PixelAt(*picture, 125, 125), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelAt(*picture, 140, 140), (Rgb{0, 255, 0})) << "what it clears shows what is behind it";
    EXPECT_EQ(PixelAt(*picture, 110, 110), (Rgb{0, 255, 0})) << "nothing of it outside its bounds";
}

TEST_F(CaptureTest, TheKeyboardIsAPictureOverTheBottomWhileAFieldHasIt) {
    auto field = std::make_shared<TextField>(Rect{10, 100, 200, 30});
    window_->AddSubview(field);
    // Lies wholly where the keyboard is drawn, to receive the tap below. It has no title or
    // picture, so it leaves the area white for the first check.
    auto under = Button::Create(ButtonKind::Custom, {0, 380, 320, 100});
    int taps = 0;
    under->AddTarget(ControlEvent::TouchUpInside, [&](Object*) { ++taps; });
    window_->AddSubview(under);
    // The keyboard is 216 points high and ends at the screen's bottom: 480 - 216 = 264.
    const Rect keyboard{0, 264, 320, 216};
    EXPECT_EQ(NonWhiteIn(*CaptureScreen(), keyboard), 0) << "no keyboard before the field has it";

    std::size_t views = window_->SubviewCount();
    for (Keyboard kind : {Keyboard::Default, Keyboard::NumberPad}) {
        SCOPED_TRACE(static_cast<int>(kind));
        field->SetKeyboardType(kind);
        ASSERT_TRUE(field->BecomeFirstResponder());
        auto picture = CaptureScreen();
        EXPECT_GT(NonWhiteIn(*picture, keyboard), 2000) << "its tray and keys over the bottom";
        EXPECT_GT(InkIn(*picture, keyboard), 100) << "the keys' legends";
        // Starts below the field, which ends at y 130, and reaches exactly to the keyboard's top:
        // 140 + 124 = 264.
        EXPECT_EQ(NonWhiteIn(*picture, {0, 140, 320, 124}), 0) << "nothing above it";
        // Takes the keyboard down so that the next kind is shown by a fresh start.
        field->ResignFirstResponder();
    }
    ASSERT_TRUE(field->BecomeFirstResponder());
    // The count was taken before the keyboard first came up, so an equal count means that it is
    // drawn without joining the window's views.
    EXPECT_EQ(window_->SubviewCount(), views) << "no view of its own";
    // Falls in the button, y 380 to 479, and in the drawn keyboard at once.
    UserTapAt({160, 430});
    EXPECT_EQ(taps, 1) << "a touch there reaches what lies under the picture";
    field->ResignFirstResponder();
    EXPECT_EQ(NonWhiteIn(*CaptureScreen(), keyboard), 0) << "gone with the keyboard";
}

TEST_F(CaptureTest, ACellsAccessoryIsDrawnAboveItsContent) {
    auto cell = std::make_shared<TableViewCell>(CellStyle::Subtitle, "Row");
    // With the cell at y 100 and 65 high, its middle is y 132.5; the rectangle checked below, y
    // 124 to 141, lies around it.
    cell->SetFrame({0, 100, 320, 65});
    cell->SetAccessory(CellAccessory::DisclosureIndicator);
    // A white label reaching under the accessory, as a program may place one.
    auto name = std::make_shared<Label>(Rect{75, 5, 250, 30});
    name->SetText("1. 语音助手");
    cell->ContentView()->AddSubview(name);
    cell->LayoutSubviews();
    window_->AddSubview(cell);
    // The label covers x 75 to 324 and y 105 to 134 in the window and so overlaps this rectangle.
    // Its white ground would hide part of the chevron if the content were drawn last.
    const Rect chevron{298, 124, 12, 18};
    EXPECT_GT(NonWhiteIn(*CaptureScreen(), chevron), 10) << "the chevron shows over the label";
    cell->SetAccessory(CellAccessory::None);
    // With the accessory gone the same rectangle is white, so the pixels counted before were the
    // chevron's and not the label's text.
    EXPECT_EQ(NonWhiteIn(*CaptureScreen(), chevron), 0);
}

// An alert that counts its drawing.
class CountingAlert : public AlertView {
public:
    using AlertView::AlertView;
    void Draw(cairo_t* cr, Rect rect) override {
        ++draws;
        size = rect.size;
        // Passes on to the real drawing, so the counting does not change the picture.
        AlertView::Draw(cr, rect);
    }
    int draws = 0;
    Size size;
};

TEST_F(CaptureTest, AnAlertIsDrawnWhenItFirstComesOnTheScreen) {
    auto alert = std::make_shared<CountingAlert>("Title", "Message", "OK");
    alert->Show();
    EXPECT_EQ(alert->draws, 0) << "not yet on the screen";
    // Show alone draws nothing; the run loop's turn brings the alert on and draws it once, before
    // any capture is taken.
    loop_.Loop().RunUntilIdle();
    EXPECT_EQ(alert->draws, 1);
    EXPECT_EQ(alert->size, alert->Frame().size);
    CaptureScreen();
    EXPECT_EQ(alert->draws, 2) << "and by every picture after";
    AlertView::Reset();
}

TEST_F(CaptureTest, OnlyTheAlertOnTopIsDrawn) {
    auto first = std::make_shared<AlertView>("first", "", "OK");
    first->Show();
    loop_.Loop().RunUntilIdle();
    // A point near the left edge, where the alert's shade lies over the white window. Two shades
    // on top of each other would make it darker than this.
    Rgb dimmedOnce = PixelAt(*CaptureScreen(), 5, 400);
    auto second = std::make_shared<AlertView>("second", "", "OK");
    second->Show();
    loop_.Loop().RunUntilIdle();
    EXPECT_EQ(PixelAt(*CaptureScreen(), 5, 400), dimmedOnce) << "one alert's shade, not two";
    AlertView::Reset();
}

TEST_F(CaptureTest, TextsTakeTheWidthOfTheTextMetrics) {
    struct Case {
        const char* text;
        double size;
        // Full size for a Chinese character or its punctuation, half for a narrow one. The line
        // with the update time has 7 wide and 16 narrow characters at size 12: 7 * 12 + 16 * 6 =
        // 180.
        double width;
    };
    // Narrow characters are half the size wide whatever their glyph's own width. A label sized
    // to its text clips its drawing at that width, so no ink may pass it: not even by the pixel
    // that cut the last digit of a time after Chinese text at the small size, nor by the glyph
    // that a long line squeezed to its width lost at a right-aligned value's edge.
    const Case cases[] = {{"MMMM", 20, 40},
                          {"iiii", 20, 40},
                          {"营业厅", 20, 60},
                          {"2026-12-16 10:00", 12, 96},
                          {"2026-12-16 10:00", 17, 136},
                          {"0000000000000000", 17, 136},
                          {"数据更新时间：2026-12-16 10:00", 12, 180},
                          {"以上信息仅供参考，以实际账单为准", 12, 192}};
    for (const auto& c : cases) {
        constexpr int kLeft = 10;
        // The 20 spare columns on the right let ink beyond the expected width show up instead of
        // being cut off by the surface.
        const int surfaceWidth = kLeft + static_cast<int>(c.width) + 20;
        auto image = Image::Create(surfaceWidth, 30);
        cairo_t* cr = cairo_create(image->Surface());
        cairo_set_source_rgb(cr, 0, 0, 0);
        double width = TextDrawing::DrawLine(cr, c.text, Font::System(c.size), {kLeft, 3});
        cairo_destroy(cr);
        EXPECT_DOUBLE_EQ(width, c.width) << c.text;
        // Start values for an empty search: if no ink is found, right stays -1 and the last check
        // below fails.
        int left = surfaceWidth, right = -1;
        cairo_surface_flush(image->Surface());
        const unsigned char* data = cairo_image_surface_get_data(image->Surface());
        int stride = cairo_image_surface_get_stride(image->Surface());
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < surfaceWidth; ++x) {
                // The fourth byte is the alpha of a little-endian ARGB32 pixel. Any value above 0
                // counts, so the faintest smoothed edge is held to the limits too.
                if (data[y * stride + x * 4 + 3] > 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        EXPECT_GE(left, kLeft) << c.text;
        EXPECT_LT(right, kLeft + c.width) << c.text;
        // For "MMMM" at 20 the rightmost ink must lie in columns 44 to 49: 10 + 40 - 6 = 44, and
        // 50 is already outside.
        EXPECT_GE(right, kLeft + c.width - 6) << c.text << ": the text fills its width";
    }
}

TEST_F(CaptureTest, ALabelOnABareWindowIsReadable) {
    window_->SetBackgroundColor(Color::Clear());  // the black of the screen shows through
    auto label = std::make_shared<Label>(Rect{60, 100, 200, 30});
    label->SetText("营业厅");
    window_->AddSubview(label);
    auto picture = CaptureScreen();
    // Near the label's right end, which the three characters leave empty, so it shows the ground
    // and not the text.
    EXPECT_EQ(PixelAt(*picture, 255, 102), (Rgb{255, 255, 255})) << "its own white";
    // On a black ground every pixel would count as ink; the check of the white ground before this
    // gives the number its meaning.
    EXPECT_GT(InkIn(*picture, {60, 100, 200, 30}), 50) << "black text on it";
}

TEST_F(CaptureTest, ButtonPicturesFollowTheStateAndDarkenWhenHighlighted) {
    auto red = Image::Create(10, 10);
    cairo_t* cr = cairo_create(red->Surface());
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The 10-pixel picture centred in the 40-point button covers x 115 to 124 and y 315 to 324.
    // (120, 320) is therefore in the picture and (102, 302) in the button's bare corner.
    auto button = Button::Create(ButtonKind::Custom, {100, 300, 40, 40});
    button->SetImage(red);
    window_->AddSubview(button);
    EXPECT_EQ(PixelAt(*CaptureScreen(), 120, 320), (Rgb{255, 0, 0})) << "centred at its own size";
    EXPECT_EQ(PixelAt(*CaptureScreen(), 102, 302), (Rgb{255, 255, 255}));

    TouchSet touch{Touch{{20, 20}, button.get()}};
    // Handed straight to the button, without the window's hit testing, and left open so that the
    // highlight lasts through the next pictures.
    button->TouchesBegan(touch, {});
    ASSERT_TRUE(button->Highlighted());
    Rgb dark = PixelAt(*CaptureScreen(), 120, 320);
    EXPECT_LT(dark.r, 200) << "darkened while highlighted";
    button->SetAdjustsImageWhenHighlighted(false);
    // The button is still highlighted here; only the darkening is switched off.
    EXPECT_EQ(PixelAt(*CaptureScreen(), 120, 320), (Rgb{255, 0, 0}));
    button->TouchesCancelled(touch, {});
}

// Lines of a 280-point text width: 43 narrow characters.
TEST(UrlSheetLinesTest, AUrlBreaksBetweenItsPartsAndNeverInsideANumber) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* url;
        Lines lines;
    };
    // In the first case "?saddr=23.13,113.37" has 19 characters and "&daddr=23.13207,113.371737"
    // 26, together 45 and over 43, so the line ends before the "&"; "&z=17" then fits, making 31.
    // In the route case the second line holds 36, and the next number's 10 would make 46, so it
    // breaks after the comma.
    const Case cases[] = {
        {"https://maps.pova.test/maps?saddr=23.13,113.37&daddr=23.13207,113.371737&z=17",
         {"https://maps.pova.test/maps", "?saddr=23.13,113.37", "&daddr=23.13207,113.371737&z=17"}},
        {"https://maps.pova.test/maps?saddr=23.1234567890123,113.3&daddr=22.5,-0.000125&z=17.5",
         {"https://maps.pova.test/maps", "?saddr=23.1234567890123,113.3", "&daddr=22.5,-0.000125&z=17.5"}},
        {"tel://020-81230001", {"tel://020-81230001"}},
        // No part starts within the first line: it ends after a value.
        {"https://pova.test/?route=23.13207,113.371737,23.15048,113.370000,23.13,113.37",
         {"https://pova.test/", "?route=23.13207,113.371737,23.15048,", "113.370000,23.13,113.37"}},
        // Nothing to break at: a part longer than a line is cut where the line is full, and the
        // fourth line says that it goes on.
        {"http://www.pova.test/"
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
         {"http://www.pova.test/", std::string(43, 'a'), std::string(43, 'a'), std::string(42, 'a') + "…"}},
    };
    // The width passed is the full 320 points; margins of 20 on both sides leave the 280 for text.
    for (const auto& c : cases) EXPECT_EQ(UrlSheetLines(c.url, 320), c.lines) << c.url;
}

TEST_F(CaptureTest, AUrlTheApplicationOpensIsNamedOnASheetOverTheBottom) {
    Application::Start("ApplicationDelegate");
    // Shuts the application down however the test is left, and before the fixture's destructor
    // closes the windows.
    struct Stop {
        ~Stop() { Application::Shutdown(); }
    } stop;
    const Rect bottom{0, 300, 320, 180};
    EXPECT_EQ(NonWhiteIn(*CaptureScreen(), bottom), 0);

    // A route: the title and three lines of URL (15.6 points each), 12 points of padding above
    // and below: the sheet from y 379.2 to 472.
    Application::Shared().OpenUrl(
        "https://maps.pova.test/maps?saddr=23.13,113.37&daddr=23.15048,113.37&z=17");
    auto dark = [](Rgb p) { return p.r + p.g + p.b < 200; };
    auto picture = CaptureScreen();
    EXPECT_TRUE(dark(PixelAt(*picture, 30, 383))) << "a dark sheet";
    EXPECT_TRUE(dark(PixelAt(*picture, 30, 468)));
    EXPECT_EQ(PixelAt(*picture, 30, 377), (Rgb{255, 255, 255})) << "nothing above it";
    // Rows 300 to 375, which end just above the sheet's top edge at 379.2.
    EXPECT_EQ(NonWhiteIn(*picture, {0, 300, 320, 76}), 0);
    // The text starts at 379.2 + 12 = 391.2. The title takes 22 points, so the URL's lines begin
    // at 413.2, 428.8 and 444.4, which the rectangles below follow.
    EXPECT_GT(LightIn(*picture, {20, 392, 90, 18}), 40) << "its title";
    EXPECT_GT(LightIn(*picture, {20, 414, 140, 14}), 40) << "the URL's first line";
    EXPECT_GT(LightIn(*picture, {20, 429, 110, 14}), 20) << "its second";
    EXPECT_GT(LightIn(*picture, {20, 445, 140, 14}), 20) << "and its third";
    // The third line is the last parameter alone.
    EXPECT_EQ(LightIn(*picture, {20 + 5 * 6.5 + 1, 445, 140, 14}), 0) << "\"&z=17\" and nothing after it";

    // A longer one takes four lines at most (the sheet from y 363.6), the last cut short.
    Application::Shared().OpenUrl("http://www.pova.test/" + std::string(400, 'a'));
    picture = CaptureScreen();
    // Four lines make the sheet 12 + 22 + 4 * 15.6 + 12 = 108.4 points high, and 472 - 108.4 =
    // 363.6. Unlimited, the 400 letters alone would need ten lines of 43 and reach far into the
    // rows checked next.
    EXPECT_TRUE(dark(PixelAt(*picture, 30, 367)));
    EXPECT_EQ(NonWhiteIn(*picture, {0, 300, 320, 60}), 0);
    Application::Shared().ReturnFromUrl();
    EXPECT_EQ(NonWhiteIn(*CaptureScreen(), bottom), 0) << "gone once the person is back";
}

}  // namespace
}  // namespace platform
