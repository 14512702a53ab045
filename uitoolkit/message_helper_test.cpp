/*
 * Drives the alert and view helpers through an application harness and looks at the alerts,
 * frames, animations and console text that result. The alert tests run the harness until it is
 * idle between a call and the check of what is on the screen. The kept alert would outlive a test,
 * so the fixture clears it. Text field lookups use a small table source defined here.
 */
#include "uitoolkit/message_helper.h"

#include <gtest/gtest.h>

#include "platform/testing/harness.h"
#include "platform/testing/inspection.h"
#include "platform/ui/user_input.h"

namespace kavrin::pova::common {
namespace {

using platform::inspect::AlertsShown;
using platform::inspect::VisibleAlert;

class MessageHelperTest : public ::testing::Test {
protected:
    // Runs before harness_ is destroyed, so the static reference lets go of its alert while the
    // harness still exists. The handler ignores its arguments, so null will do.
    ~MessageHelperTest() override { MessageHelper::OnAlertClicked(nullptr, 0); }
    platform::AppHarness harness_{HALVEX_SOURCE_DIR "/resources"};
};

TEST_F(MessageHelperTest, ShowsOneButtonAlertsExceptUnderTheSilencedTitle) {
    MessageHelper::Show(MessageHelper::SilencedTitle(), "unseen", "OK");
    harness_.RunUntilIdle();
    EXPECT_TRUE(AlertsShown().empty());
    EXPECT_EQ(MessageHelper::KeptAlert(), nullptr);

    MessageHelper::ShowWithTitle("no title");
    MessageHelper::ShowText("标题", "with title");
    MessageHelper::Show("不显示提示 ", "near miss", "好");  // not exactly the silenced title
    harness_.RunUntilIdle();
    // Three and not four: the alert under the silenced title never got here.
    ASSERT_EQ(AlertsShown().size(), 3u);
    EXPECT_EQ(AlertsShown()[0].title, "");
    EXPECT_EQ(AlertsShown()[0].message, "no title");
    EXPECT_EQ(AlertsShown()[0].buttons, std::vector<std::string>{"确定"});
    EXPECT_EQ(AlertsShown()[1].title, "标题");
    EXPECT_EQ(AlertsShown()[2].buttons, std::vector<std::string>{"好"});
    EXPECT_EQ(MessageHelper::KeptAlert()->Message(), "near miss") << "the last one is kept";
}

TEST_F(MessageHelperTest, TappingTheButtonForgetsTheKeptAlert) {
    MessageHelper::ShowText("t", "m");
    harness_.RunUntilIdle();
    ASSERT_NE(MessageHelper::KeptAlert(), nullptr);
    ASSERT_NE(VisibleAlert(), nullptr);
    // Index 0 is the alert's single button; the tap both closes the alert and runs the handler
    // that drops the reference.
    platform::UserPressAlertButton(0);
    harness_.RunUntilIdle();
    EXPECT_EQ(MessageHelper::KeptAlert(), nullptr);
    EXPECT_EQ(VisibleAlert(), nullptr);
}

// A table whose row 0 holds a label and then a text field, row 1 two labels.
class FieldSource : public platform::TableViewSource {
public:
    // More rows than a table 200 points high can show, so that row 29 has no visible cell.
    int NumberOfRowsInSection(platform::TableView&, int) override { return 30; }
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView&,
                                                                   const platform::IndexPath& path) override {
        auto cell = std::make_shared<platform::TableViewCell>();
        // Only the views this screen placed, as in a cell whose own labels were never used.
        auto standard = cell->ContentView()->Subviews();
        // The list was copied with auto above, so removing views from the content view does not
        // upset this loop.
        for (const auto& view : standard) view->RemoveFromSuperview();
        // The label takes index 0, which puts the second view at index 1.
        cell->ContentView()->AddSubview(std::make_shared<platform::Label>());
        if (path.row == 0)
            cell->ContentView()->AddSubview(std::make_shared<platform::TextField>());
        else
            cell->ContentView()->AddSubview(std::make_shared<platform::Label>());
        return cell;
    }
};

TEST_F(MessageHelperTest, FindCellTextFieldAnswersOnlyForAVisibleTextField) {
    auto table =
        std::make_shared<platform::TableView>(platform::Rect{0, 0, 320, 200}, platform::TableStyle::Plain);
    table->SetSource(std::make_shared<FieldSource>());

    EXPECT_NE(MessageHelper::FindCellTextField(table.get(), 0, 0, 1), nullptr);
    struct Case {
        platform::TableView* table;
        int row, section, index;
        const char* why;
    };
    // Each case changes one argument of the successful call above (row 0, section 0, index 1), so
    // a failure points at one check.
    const Case cases[] = {
        {nullptr, 0, 0, 1, "no table"},
        {table.get(), 0, 0, 0, "a label at that index"},
        {table.get(), 0, 0, 2, "index equal to the number of subviews"},
        {table.get(), 0, 0, -1, "negative index"},
        {table.get(), 1, 0, 1, "a row without text field"},
        {table.get(), 29, 0, 1, "a row out of sight"},
        {table.get(), 0, 3, 1, "no such section"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageHelper::FindCellTextField(c.table, c.row, c.section, c.index), nullptr) << c.why;
}

TEST_F(MessageHelperTest, SlidingUpThenDownReturnsTheViewKeepingItsSize) {
    platform::View view(platform::Rect{10, 200, 120, 40});
    MessageHelper::SlideView(view, true);
    // 200 - 70 = 130, read straight after the call: the frame has its final value without the loop
    // running.
    EXPECT_EQ(view.Frame().origin.y, 130);
    EXPECT_EQ(view.Frame().size.width, 120);
    EXPECT_EQ(view.Frame().size.height, 40);
    MessageHelper::SlideView(view, false);
    EXPECT_EQ(view.Frame().origin.y, 200);
    EXPECT_EQ(view.Frame().origin.x, 10);
    ASSERT_EQ(platform::View::RecordedAnimations().size(), 2u);
    EXPECT_EQ(platform::View::RecordedAnimations()[0].duration, 0.5);
}

TEST_F(MessageHelperTest, FindWindowClimbsTheParentsToTheHighestWindow) {
    auto window = std::make_shared<platform::Window>();
    auto navigation =
        std::make_shared<platform::NavigationController>(std::make_shared<platform::ViewController>());
    // FindWindow looks at the superview of a parent's view, so the navigation view has to lie
    // directly in the window.
    window->AddSubview(navigation->GetView());
    auto* top = navigation->TopViewController();
    EXPECT_EQ(MessageHelper::FindWindow(top), window.get());
    EXPECT_NE(harness_.Console().find("window found."), std::string::npos);
    // Its view does lie in the window, but the climb starts at a parent and there is none.
    EXPECT_EQ(MessageHelper::FindWindow(navigation.get()), nullptr) << "no parent, no window";
}

}  // namespace
}  // namespace kavrin::pova::common
