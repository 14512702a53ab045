// The title-and-text screen, the not-supported screen and the developer's test screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/screen_fixture.h"
#include "platform/ui/nib_loader.h"
#include "platform/ui/user_input.h"
#include "screens/shell/logout_view.h"
#include "screens/widgets/kvn_detail_message_view.h"
#include "screens/widgets/test_screen.h"

namespace application {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class MessageScreensTest : public testing::ScreenTest {};

TEST_F(MessageScreensTest, WithoutContentTheNibTextShowsUnderTheGivenTitle) {
    Launch();
    // No content is set on this screen, so the text expected below can only be the nib's own,
    // centred.
    auto message = std::make_shared<KVNDetailMessageView>();
    message->SetMessageTitle("服务协议");
    SelectedStack().PushViewController(message, true);
    RunUntilIdle();
    EXPECT_FALSE(message->lblTitle->Hidden());
    EXPECT_EQ(message->lblTitle->Text(), "服务协议");
    EXPECT_THAT(message->memContent->Text(), HasSubstr("营业厅"));
    EXPECT_EQ(message->memContent->TextAlignment(), platform::Alignment::Center);

    auto left = std::make_shared<KVNDetailMessageView>();
    left->SetContent("第一条：……");
    // Alignment 0 comes out as Left, unlike the centred text of the screen above, where no
    // alignment was set.
    left->SetContentAlignment(0);
    SelectedStack().PushViewController(left, true);
    RunUntilIdle();
    EXPECT_EQ(left->memContent->Text(), "第一条：……");
    EXPECT_EQ(left->memContent->TextAlignment(), platform::Alignment::Left);
}

TEST_F(MessageScreensTest, TheNotSupportedScreenShowsItsTitlesAndGoesBackToItsOpener) {
    Launch();
    ShowFunctionNotSupported(SelectedStack());
    RunUntilIdle();
    const std::string screen = Screen();
    EXPECT_THAT(screen, HasSubstr("温馨提示"));
    EXPECT_THAT(screen, HasSubstr("该功能暂未开放，敬请期待"));
    auto* first = TopScreen();
    // Pushed on top of the first one, which stays on the stack; comparing the addresses shows that
    // the screen is not reused.
    ShowFunctionNotSupported(SelectedStack());
    RunUntilIdle();
    EXPECT_NE(TopScreen(), first) << "a new screen each time";
    // One step back for each of the two screens, which leaves the main menu alone.
    GoBack();
    GoBack();
    EXPECT_THAT(SelectedStackNames(), ElementsAre("MainMenuView"));
}

TEST_F(MessageScreensTest, TheTestScreenPassesThroughTheLogoutScreenBackToTheSecondScreen) {
    Launch();
    // Kept in a variable because the screen pushed above it has the same class: the names alone
    // could not tell which of the two is left at the end.
    auto second = std::make_shared<KVNDetailMessageView>();
    SelectedStack().PushViewController(second, false);
    SelectedStack().PushViewController(std::make_shared<KVNDetailMessageView>(), false);
    auto screen = std::make_shared<test>();
    SelectedStack().PushViewController(screen, false);
    RunUntilIdle();
    // The stack is now main menu, second, another message screen and the test screen. The tap must
    // take off the upper two, leaving the main menu and second.
    platform::UserTap(*screen->btn1);
    RunUntilIdle();
    EXPECT_THAT(SelectedStackNames(), ElementsAre("MainMenuView", "KVNDetailMessageView"));
    EXPECT_EQ(TopScreen(), second.get());

    // With one screen on the stack it does nothing.
    auto alone = std::make_shared<test>();
    // A separate stack with the test screen as its root, so there is nothing below it to go back
    // to.
    platform::NavigationController stack(alone);
    // The view has to be loaded first, since btn1 is used on the next line.
    alone->GetView();
    // This stack is not the one on the screen, so the handler is called directly instead of
    // through a tap.
    alone->btn1Click(alone->btn1.get());
    EXPECT_EQ(stack.ViewControllers().size(), 1u);
}

}  // namespace
}  // namespace application
