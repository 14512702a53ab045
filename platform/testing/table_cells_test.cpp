// Cells: their built-in labels and picture, and how they lay them out.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/graphics/text_drawing.h"
#include "platform/ui/table_view.h"

namespace platform {
namespace {

// Builds table cells by hand, with no table or window, and checks where they put their caption,
// detail and picture. Most tests run a list of cases: each makes a fresh cell, sets its texts or
// picture, calls LayoutSubviews and compares the frames that result. The expected frames rest on a
// cell 320 points wide and 44 high unless a test sets another frame first. Content has to go in
// before LayoutSubviews, because the frames are worked out from it.
TEST(TableViewCellTest, TheLabelsJoinTheContentViewWhenFirstUsedBeneathTheProgramsViews) {
    TableViewCell cell(CellStyle::Subtitle, "Row");
    EXPECT_EQ(cell.ContentView()->SubviewCount(), 0u);
    auto own = std::make_shared<Label>();
    auto field = std::make_shared<TextField>();
    cell.ContentView()->AddSubview(own);
    cell.ContentView()->AddSubview(field);
    EXPECT_EQ(cell.ContentView()->SubviewAt(1), field) << "the program's second view is subview 1";
    // UsedTextLabel looks without creating, so it must be asked before TextLabel, which makes the
    // label.
    EXPECT_EQ(cell.UsedTextLabel(), nullptr);

    cell.TextLabel()->SetText("main");
    cell.DetailTextLabel()->SetText("detail");
    // Called only to bring the image view into being: three built-in views and the two added above
    // make five.
    cell.GetImageView();
    ASSERT_EQ(cell.ContentView()->SubviewCount(), 5u);
    // Any order among the three built-in views passes; only their place below the others is fixed.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(cell.IsBuiltInView(cell.ContentView()->SubviewAt(i).get())) << "subview " << i;
    EXPECT_EQ(cell.ContentView()->SubviewAt(3), own) << "the program's views stay above them";
    EXPECT_EQ(cell.ContentView()->SubviewAt(4), field);
    // The detail has its text by now, and a new layout would lift the caption to y 2. The
    // full-height frame is the one given when the label was first used.
    EXPECT_EQ(cell.TextLabel()->Frame(), (Rect{10, 0, 300, 44}))
        << "laid out at once (the subtitle still empty)";
    EXPECT_EQ(cell.RowText(), "main | detail");
    EXPECT_EQ(TableViewCell(CellStyle::Default).DetailTextLabel(), nullptr);
}

// A subtitle cell lifts its text only for a subtitle to show under it.
TEST(TableViewCellTest, ASubtitleCellWithoutASubtitleCentresItsText) {
    struct Case {
        const char* what;
        std::optional<std::string> detail;  // none: the detail label is never asked for
        Rect text;
    };
    const Case cases[] = {
        {"no detail label", std::nullopt, {10, 0, 300, 44}},
        {"an empty subtitle", "", {10, 0, 300, 44}},
        {"a subtitle", "最新公告与优惠消息", {10, 2, 300, 44 * 0.55}},
    };
    for (const auto& c : cases) {
        TableViewCell cell(CellStyle::Subtitle, "Row");
        cell.TextLabel()->SetText("公告通知");
        // No value leaves the detail label uncreated, while an empty string creates it with
        // nothing to show. Both must leave the caption at full height.
        if (c.detail) cell.DetailTextLabel()->SetText(*c.detail);
        cell.LayoutSubviews();
        EXPECT_EQ(cell.TextLabel()->Frame(), c.text) << c.what;
    }
}

// A picture too tall is scaled by row height over picture height: 65 / 80 turns 120 wide into
// 97.5. One that fits is centred: (65 - 20) / 2 = 22.5.
TEST(TableViewCellTest, APictureIsKeptWithinItsRowWithItsAspect) {
    struct Case {
        Size picture;
        Rect frame;
    };
    const Case cases[] = {
        {{80, 80}, {10, 0, 65, 65}},     // taller than the 65-point row: scaled down
        {{120, 80}, {10, 0, 97.5, 65}},  // its aspect kept
        {{40, 20}, {10, 22.5, 40, 20}},  // smaller: its own size, centred
    };
    for (const auto& c : cases) {
        TableViewCell cell(CellStyle::Subtitle, "Row");
        cell.SetFrame({0, 0, 320, 65});
        cell.GetImageView()->SetImage(
            Image::Create(static_cast<int>(c.picture.width), static_cast<int>(c.picture.height)));
        cell.TextLabel()->SetText("1. 语音助手");
        cell.LayoutSubviews();
        EXPECT_EQ(cell.GetImageView()->Frame(), c.frame) << c.picture.width << "x" << c.picture.height;
        // The caption follows the scaled width, not the picture's own: 10 + 97.5 + 10 = 117.5 for
        // the second case.
        EXPECT_DOUBLE_EQ(cell.TextLabel()->Frame().X(), c.frame.MaxX() + 10) << "the text beside it";
    }
}

TEST(TableViewCellTest, AValueCellGivesItsDetailTheRoomItsCaptionLeaves) {
    struct Case {
        const char* caption;
        const char* detail;
        Rect text, detailFrame;
    };
    // 320 points: a 10-point margin each side, 10 between; caption and detail in 17 points.
    const Case cases[] = {
        {"地址", "东城区望江路18号", {10, 0, 34, 44}, {54, 0, 256, 44}},
        {"服务项目", "缴费", {10, 0, 68, 44}, {88, 0, 222, 44}},
        // Both long: the caption gets at most half.
        {"一二三四五六七八九十", "一二三四五六七八九十", {10, 0, 150, 44}, {170, 0, 140, 44}},
        // A short detail leaves the caption what it needs.
        {"一二三四五六七八九十一二", "5元", {10, 0, 204, 44}, {224, 0, 86, 44}},
    };
    // First case: two characters of 17 points make a caption 34 wide, so the detail starts at 10 +
    // 34 + 10 = 54 and runs to 310, 256 wide. In the third, ten characters want 170 but get 150,
    // half of the 300 between the margins.
    for (const auto& c : cases) {
        TableViewCell cell(CellStyle::Value1, "Row");
        cell.TextLabel()->SetText(c.caption);
        cell.DetailTextLabel()->SetText(c.detail);
        cell.LayoutSubviews();
        EXPECT_EQ(cell.TextLabel()->Frame(), c.text) << c.caption;
        EXPECT_EQ(cell.DetailTextLabel()->Frame(), c.detailFrame) << c.caption;
    }
}

TEST(TableViewCellTest, ADetailMeasuredAtTheWidthOf200ShowsItsWholeTextInTheMeasuredRow) {
    // As the hall and hotspot screens measure their rows: 15 points, 200 wide, plus 10.
    const Font measure = Font::System(15);
    struct Case {
        const char* caption;
        const char* detail;
    };
    const Case cases[] = {
        {"地址", "东城区望江路18号"},
        {"服务项目", "全业务办理、新号入网、宽带受理、手机维修"},
        {"业务范围", "缴费充值、套餐变更、补换卡"},  // one measured line, just full
        {"营业时间", "周一至周日 9:00-21:00"},
        {"地址", "西城区锦华大道99号锦华购物中心一楼东侧入口"},
        {"热点说明", "覆盖大厅及二楼休息区，连接后在浏览器中输入手机号码获取密码。"},
    };
    for (const auto& c : cases) {
        // The height comes from 15-point text at 200 wide, while the label is drawn in its own
        // font at the width its caption leaves.
        double height = TextMetrics::Measure(c.detail, measure, 200).height + 10;
        TableViewCell cell(CellStyle::Value1, "Row");
        cell.SetFrame({0, 0, 320, height});
        cell.TextLabel()->SetText(c.caption);
        auto& detail = *cell.DetailTextLabel();
        detail.SetText(c.detail);
        detail.SetNumberOfLines(10);
        detail.SetLineBreakMode(LineBreak::WordWrap);
        cell.LayoutSubviews();
        // WrappedLines is held to the frame's height and ten lines, Lines to the width alone, so
        // they agree only when nothing is cut off.
        auto shown = TextDrawing::WrappedLines(detail.Text(), detail.GetFont(), detail.Frame().size, 10);
        EXPECT_EQ(shown, TextMetrics::Lines(detail.Text(), detail.GetFont(), detail.Frame().Width()))
            << c.detail << ": every line, none cut";
    }
}

}  // namespace
}  // namespace platform
