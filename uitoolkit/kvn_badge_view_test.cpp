/*
 * Tests the badge through the cell that owns it: frames after a layout, hiding, shortened labels,
 * and pixels captured from the drawn pill. Most tests call LayoutSubviews themselves, so they need
 * no window. The last one puts cells in a real table and reads the printed screen. Expected widths
 * come from the digits, 7 points each, plus 16 points of padding.
 */
#include "uitoolkit/kvn_badge_view.h"

#include <gtest/gtest.h>

#include "platform/capture/screen_capture.h"
#include "platform/testing/harness.h"
#include "platform/testing/inspection.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "uitoolkit/picture_test_support.h"

namespace kavrin::pova::common {
namespace {

using platform::Rect;
using testing::PixelAt;

class KVNBadgedCellTest : public ::testing::Test {
protected:
    // A subtitle cell, as the screens make them, of the given width.
    std::shared_ptr<KVNBadgedCell> Cell(int count, double width = 320,
                                        platform::CellStyle style = platform::CellStyle::Subtitle) {
        auto cell = std::make_shared<KVNBadgedCell>(style, "Badged");
        cell->TextLabel()->SetText("常见问题");
        cell->SetFrame({0, 0, width, 44});
        cell->SetBadgeNumber(count);
        // Called directly because the count and the label frames take effect only in a layout.
        cell->LayoutSubviews();
        return cell;
    }

    platform::AppHarness harness_{HALVEX_SOURCE_DIR "/resources"};
};

TEST_F(KVNBadgedCellTest, ThePillStandsTenPointsFromTheRightCentredUpAndDown) {
    auto cell = Cell(7);
    const auto& badge = *cell->Badge();
    EXPECT_FALSE(badge.Hidden());
    // The digit 7 is 7 points wide in the bold 14-point font; 44 − 18 = 26, halved.
    EXPECT_EQ(badge.Frame(), (Rect{320 - 23 - 10, 13, 23, 18}));
    EXPECT_EQ(badge.BadgeNumber(), 7);
    EXPECT_EQ(badge.Superview(), cell->ContentView().get()) << "in the content view on this system";
    EXPECT_EQ(cell->TextLabel()->Frame().Width(), 300 - 23 - 10) << "the label runs under it: shortened";

    auto wide = Cell(1234);
    // Four digits of 7 points make 28, and the padding brings the pill to 44.
    EXPECT_EQ(wide->Badge()->Frame(), (Rect{320 - 44 - 10, 13, 44, 18}));
    auto odd = std::make_shared<KVNBadgedCell>(platform::CellStyle::Default, "Badged");
    odd->SetFrame({0, 0, 320, 45});
    odd->SetBadgeNumber(3);
    // The free height is 45 - 18 = 27, and half of it falls exactly between 13 and 14.
    odd->LayoutSubviews();
    EXPECT_DOUBLE_EQ(odd->Badge()->Frame().Y(), 14) << "13.5 rounds to even";
}

TEST_F(KVNBadgedCellTest, ACountOfZeroOrLessAndEditingHideThePill) {
    for (int count : {0, -3}) {
        auto cell = Cell(count);
        EXPECT_TRUE(cell->Badge()->Hidden()) << count;
        // A hidden badge takes no room, so the layout returns before it reaches the labels.
        EXPECT_EQ(cell->TextLabel()->Frame().Width(), 300) << "the labels keep their frames";
    }
    auto cell = Cell(5);
    cell->SetEditing(true, false);
    EXPECT_TRUE(cell->Badge()->Hidden());
    // A layout decides the hidden state anew, so this checks that it asks for the editing state
    // and not just for the count.
    cell->LayoutSubviews();
    EXPECT_TRUE(cell->Badge()->Hidden()) << "a layout while editing keeps it hidden";
    cell->SetEditing(false, false);
    cell->LayoutSubviews();
    EXPECT_FALSE(cell->Badge()->Hidden());
}

TEST_F(KVNBadgedCellTest, LabelsAreShortenedWhenTheyReachThePill) {
    // A value-2 cell 113 wide: its main label ends at 80, just where the pill starts.
    auto touching = Cell(7, 113, platform::CellStyle::Value2);
    EXPECT_DOUBLE_EQ(touching->Badge()->Frame().X(), 80);
    EXPECT_EQ(touching->TextLabel()->Frame().Width(), 70 - 23 - 10) << "greater than or equal";
    // Here the pill starts at 200 - 23 - 10 = 167, well clear of the label's end at 80.
    auto clear = Cell(7, 200, platform::CellStyle::Value2);
    EXPECT_EQ(clear->TextLabel()->Frame().Width(), 70) << "a label left of the pill keeps its frame";
    EXPECT_EQ(clear->UsedDetailTextLabel(), nullptr) << "an unused label is not made";

    auto left = std::make_shared<KVNBadgedCell>(platform::CellStyle::Subtitle, "Badged");
    left->TextLabel()->SetText("一个很长很长的标题");
    left->SetBadgeAtLeft(true);
    left->SetBadgeNumber(7);
    left->LayoutSubviews();
    EXPECT_DOUBLE_EQ(left->Badge()->Frame().X(), 5);
    EXPECT_EQ(left->TextLabel()->Frame().Width(), 300) << "at the left the labels are left alone";
}

TEST_F(KVNBadgedCellTest, ThePillIsWhiteWhileTheCellIsLitAndItsDigitsStayTransparent) {
    auto cell = Cell(7);
    auto normal = platform::CaptureView(*cell->Badge());
    // The default colour in bytes: 0.53, 0.60 and 0.738 of 255 are about 135, 153 and 188. The
    // point (3, 9) lies in the left round end, at mid height and clear of the digit.
    EXPECT_TRUE(PixelAt(*normal, 3, 9).Near(testing::Opaque(135, 153, 188), 2)) << PixelAt(*normal, 3, 9);
    EXPECT_EQ(PixelAt(*normal, 0, 0).a, 0) << "round ends";
    int holes = 0;
    // The digit starts at 8 + 0.5 points and is 7 wide, so these columns cover nearly all of it.
    // Partly erased edge pixels count as holes when their alpha is below 60.
    for (int x = 8; x < 15; ++x) {
        for (int y = 3; y < 15; ++y) holes += PixelAt(*normal, x, y).a < 60;
    }
    EXPECT_GT(holes, 5) << "the digit is cut out";

    cell->SetHighlighted(true, false);
    EXPECT_TRUE(cell->Badge()->NeedsDisplay());
    // White appears without a new layout, since the badge looks at the cell's state each time it
    // draws.
    EXPECT_EQ(PixelAt(*platform::CaptureView(*cell->Badge()), 3, 9), testing::Opaque(255, 255, 255));
    cell->SetHighlighted(false, false);
    cell->SetBadgeColorHighlighted(platform::Color::Red());
    cell->SetBadgeColor(platform::Color::Green());
    // The new colours are set on the cell and reach the badge only through this layout.
    cell->LayoutSubviews();
    cell->SetSelected(true, false);
    EXPECT_EQ(PixelAt(*platform::CaptureView(*cell->Badge()), 3, 9), testing::Opaque(255, 0, 0));
    cell->SetSelected(false, false);
    EXPECT_EQ(PixelAt(*platform::CaptureView(*cell->Badge()), 3, 9), testing::Opaque(0, 255, 0));
    // The text's 7 points plus 16, known only because the badge has been drawn by now.
    EXPECT_EQ(cell->Badge()->Width(), 23);
}

TEST_F(KVNBadgedCellTest, AnOldSystemGetsThePillOnTheCellItself) {
    auto device = platform::Device::Current();
    auto old = device;
    old.systemVersion = "3.1.3";
    // The old system is in force only while the cell is constructed, which is when the badge's
    // superview is chosen. The real device is put back before the check so that other tests do not
    // see the change.
    platform::Device::Set(old);
    auto cell = std::make_shared<KVNBadgedCell>(platform::CellStyle::Default, "Badged");
    platform::Device::Set(device);
    EXPECT_EQ(cell->Badge()->Superview(), cell.get());
}

// The screen print says what the badge shows.
TEST_F(KVNBadgedCellTest, TheScreenPrintShowsTheCount) {
    struct Source : platform::TableViewSource {
        int NumberOfRowsInSection(platform::TableView&, int) override { return 2; }
        std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(
            platform::TableView&, const platform::IndexPath& path) override {
            auto cell = std::make_shared<KVNBadgedCell>(platform::CellStyle::Subtitle, "Badged");
            cell->TextLabel()->SetText(path.row == 0 ? "公告" : "问答");
            // The second row gets a count of 0, so its hidden badge must leave no line in the
            // printed screen.
            cell->SetBadgeNumber(path.row == 0 ? 3 : 0);
            return cell;
        }
    };
    auto window = std::make_shared<platform::Window>();
    auto table = std::make_shared<platform::TableView>(Rect{0, 0, 320, 400}, platform::TableStyle::Plain);
    table->SetSource(std::make_shared<Source>());
    window->AddSubview(table);
    window->MakeKeyAndVisible();
    std::string screen = platform::inspect::RenderScreen().text;
    EXPECT_NE(screen.find("2: 公告\n    badge 3\n  3: 问答\n"), std::string::npos) << screen;
    // Closes the window while the harness still exists, so that it does not carry over into
    // another test.
    platform::Window::CloseAll();
}

}  // namespace
}  // namespace kavrin::pova::common
