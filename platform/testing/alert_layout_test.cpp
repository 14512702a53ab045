// How tall an alert comes up: as its texts and buttons need, with no empty band under a long
// message and none of it cut off.
#include <gtest/gtest.h>

#include "platform/graphics/text_drawing.h"
#include "platform/testing/harness.h"
#include "platform/testing/inspection.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/window.h"

namespace platform {
namespace {

class AlertLayoutTest : public ::testing::Test {
protected:
    AlertLayoutTest() { window_->MakeKeyAndVisible(); }
    ~AlertLayoutTest() override {
        AlertView::Reset();
        Window::CloseAll();
    }

    AlertView& Up(std::shared_ptr<AlertView> alert) {
        alert->Show();
        harness_.RunUntilIdle();
        shown_ = std::move(alert);
        return *shown_;
    }

    AppHarness harness_{std::filesystem::path(HALVEX_SOURCE_DIR) / "platform/testing/testdata"};
    std::shared_ptr<Window> window_ = std::make_shared<Window>();
    std::shared_ptr<AlertView> shown_;
};

std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// The update's closing message and the offline alert of a query, among others: 17 wide
// characters to a line of the message.
TEST_F(AlertLayoutTest, TheButtonsStandAFixedGapUnderTheLastLineOfTheMessage) {
    struct Case {
        std::string title;
        std::string message;
        std::vector<std::string> others;
        int lines;
    };
    const Case cases[] = {
        {"",
         "数据更新完成，哈维掌上营业厅的业务数据已是最新，下次启动后将显示新的数据。感谢您使用哈维掌上营业厅"
         "！",
         {},
         3},
        {"提示", "未能从服务取得可用的答复，请检查网络后再试。", {}, 2},
        {"数据更新", "哈维掌上营业厅有新的业务数据，是否现在更新？", {"查看"}, 2},
        {"发现新版本", "", {"更新", "退出"}, 0},
        // Longer than the room alerts used to have: the alert grows.
        {"公告", "营业厅通知：" + Repeated("营", 8 * 17), {}, 9},
    };
    for (const auto& c : cases) {
        auto& alert = Up(std::make_shared<AlertView>(c.title, c.message, "确定", c.others));
        const double textTop = c.title.empty() ? 12 : 40;
        const double textBottom = alert.TextBottom(alert.Frame().Width());
        const double buttonsTop = alert.ButtonsTop(alert.Frame().Height());
        EXPECT_DOUBLE_EQ(textBottom, textTop + 18.0 * c.lines) << c.title << ": " << c.message;
        EXPECT_DOUBLE_EQ(buttonsTop - textBottom, 12) << c.title << ": no band under the text";
        EXPECT_DOUBLE_EQ(alert.Frame().Height() - alert.ButtonViews().back()->Frame().MaxY(), 10) << c.title;
        // What Draw shows in the room above the buttons: every line, none cut short.
        if (c.lines > 0) {
            auto shown =
                TextDrawing::WrappedLines(c.message, Font::System(15), {260, buttonsTop - textTop - 6}, 0);
            EXPECT_EQ(static_cast<int>(shown.size()), c.lines) << c.title;
            EXPECT_EQ(shown.back().find("…"), std::string::npos) << c.title;
        }
        alert.DismissWithClickedButtonIndex(0, false);
        harness_.RunUntilIdle();
    }
}

TEST_F(AlertLayoutTest, AMessageTallerThanTheScreenKeepsTheAlertOnIt) {
    const std::string message = Repeated("营", 17 * 40);
    auto& alert = Up(std::make_shared<AlertView>("公告", message, "确定"));
    const Rect screen = Screen::Main().Bounds();
    EXPECT_GE(alert.Frame().Y(), screen.Y() + 10);
    EXPECT_LE(alert.Frame().MaxY(), screen.MaxY() - 10);
    auto shown = TextDrawing::WrappedLines(message, Font::System(15),
                                           {260, alert.ButtonsTop(alert.Frame().Height()) - 40 - 6}, 0);
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.back().find("…"), std::string::npos) << "the last line shown says it goes on";
}

// Views of the program were placed in the room alerts had before they fitted their texts; where
// they (or the texts) need more, they get it.
TEST_F(AlertLayoutTest, AnAlertHoldingAViewOfTheProgramKeepsItsRoom) {
    struct Case {
        int buttons;
        double height;
    };
    for (const Case c : {Case{0, 110}, Case{1, 154}, Case{2, 154}, Case{3, 227}}) {
        auto alert = std::make_shared<AlertView>("验证码", "请输入验证码");
        for (int i = 0; i < c.buttons; ++i) alert->AddButton("按钮");
        auto field = std::make_shared<TextField>(Rect{12, 50, 260, 30});
        alert->AddSubview(field);
        EXPECT_DOUBLE_EQ(Up(alert).Frame().Height(), c.height) << c.buttons;
        EXPECT_LE(field->Frame().MaxY(), alert->ButtonsTop(alert->Frame().Height())) << c.buttons;
        alert->DismissWithClickedButtonIndex(0, false);
        harness_.RunUntilIdle();
    }
    // Without the field the same alert is as tall as its texts.
    auto plain = std::make_shared<AlertView>("验证码", "请输入验证码", "按钮");
    EXPECT_DOUBLE_EQ(Up(plain).Frame().Height(), 12 + 28 + 18 + 12 + 37 + 10);
}

}  // namespace
}  // namespace platform
