// The views that close the keyboard when touched, and the map that tells of a long touch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/screen_fixture.h"
#include "platform/testing/inspection.h"
#include "platform/ui/user_input.h"
#include "screens/widgets/kvn_map_view.h"
#include "screens/widgets/kvn_view.h"
#include "uitoolkit/number_pad_done_button.h"

namespace application {
namespace {

class TouchViewsTest : public testing::ScreenTest {
protected:
    // A form screen: a field on a container (with a table or a map below it) on a KVNView.
    void ShowForm(std::shared_ptr<platform::View> lower) {
        screen_ = std::make_shared<platform::ViewController>();
        auto root = std::make_shared<KVNView>();
        root->SetFrame({0, 0, 320, 367});
        root->SetBackgroundColor(platform::Color::White());
        container_ = std::make_shared<platform::View>(platform::Rect{0, 0, 320, 367});
        field_ = std::make_shared<platform::TextField>(platform::Rect{20, 10, 280, 30});
        container_->AddSubview(field_);
        lower->SetFrame({0, 60, 320, 200});
        container_->AddSubview(lower);
        root->AddSubview(container_);
        screen_->SetView(root);
        SelectedStack().PushViewController(screen_, false);
        RunUntilIdle();
    }
    // The field takes the keyboard and, as the forms do, leaves it with the keypad's Done button.
    void Edit() {
        platform::UserType(*field_, "1380");
        kavrin::pova::common::NumberPadDoneButton::Instance().SetActiveField(field_);
        ASSERT_TRUE(field_->IsFirstResponder());
    }

    std::shared_ptr<platform::ViewController> screen_;
    std::shared_ptr<platform::View> container_;
    std::shared_ptr<platform::TextField> field_;
};

TEST_F(TouchViewsTest, TouchingTheTableBringsAMovedFormBackDownAndClosesTheKeyboard) {
    Launch();
    auto table = std::make_shared<KVNTableView>();
    ShowForm(table);
    for (double y : {-70.0, 0.0}) {
        SCOPED_TRACE(y);
        Edit();
        container_->SetFrame({0, y, 320, 367});
        const auto before = table->LastSlideDownTime();
        platform::UserTapAt({160, y + 64 + 150});
        RunUntilIdle();
        EXPECT_FALSE(field_->IsFirstResponder());
        EXPECT_EQ(container_->Frame().Y(), 0);
        EXPECT_EQ(table->LastSlideDownTime() != before, y < 0) << "only a slide down is stamped";
    }
}

TEST_F(TouchViewsTest, TouchingTheBackgroundClosesTheKeyboard) {
    Launch();
    ShowForm(std::make_shared<platform::View>());
    Edit();
    platform::UserTapAt({160, 64 + 330});
    RunUntilIdle();
    EXPECT_FALSE(field_->IsFirstResponder());
}

TEST_F(TouchViewsTest, OnlyATouchHeldStillForThreeSecondsIsTold) {
    Launch();
    auto map = std::make_shared<KVNMapView>();
    ShowForm(map);
    int told = 0;
    platform::ScopedConnection touches =
        map->Touches().Connect([&](const platform::TouchSet&, const platform::TouchEvent&) { ++told; });

    auto held = platform::UserPressDown(*map, {100, 100});
    Advance(2.9);
    EXPECT_EQ(told, 0);
    Advance(0.2);
    EXPECT_EQ(told, 1);
    Advance(5.0);
    held->Lift();
    EXPECT_EQ(told, 1) << "once";
    // The start-up offer of a new version came up meanwhile: answered, so that the next touches
    // reach the map.
    while (platform::inspect::VisibleAlert()) PressAlertButton(0);

    auto moved = platform::UserPressDown(*map, {100, 100});
    Advance(1.0);
    moved->MoveTo({140, 120});
    Advance(3.0);
    moved->Lift();
    auto lifted = platform::UserPressDown(*map, {100, 100});
    Advance(1.0);
    lifted->Lift();
    Advance(3.0);
    EXPECT_EQ(told, 1) << "a touch that moved or ended early tells nothing";
}

}  // namespace
}  // namespace application
