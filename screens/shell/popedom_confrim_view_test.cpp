/*
 * Confirms a logged-in demo subscriber on the pushed screen, by service password, by SMS code and
 * with input that must not pass. Open brings up the screen, ChooseMode and Confirm act as the user
 * would, and the session's kind tells the outcome: 3 after a confirmation, 0 after refusals.
 */
#include "screens/shell/popedom_confrim_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/screen_fixture.h"
#include "appdata/session_hub.h"
#include "platform/ui/user_input.h"
#include "screens/shell/login_mode_alert_view.h"
#include "tools/demo-service/demo_subscribers.h"

namespace application {
namespace {

using ::testing::HasSubstr;
namespace orlen = kavrin::pova::orlen;
using orlen::SessionHub;

const auto& kPopedomUser = halvex::demo::kDemoSubscribers[0];

class PopedomConfrimViewTest : public testing::ScreenTest {
protected:
    // The navigation stack owns the screen, so the reference is good until a confirmation pops it.
    // EXPECT_NE is used since ASSERT_NE needs a function that returns void.
    PopedomConfrimView& Open() {
        Launch();
        LogIn(std::string(kPopedomUser.number));
        SelectedStack().PushViewController(std::make_shared<PopedomConfrimView>(), false);
        RunUntilIdle();
        (void)Screen();
        auto* screen = TopAs<PopedomConfrimView>();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    void Confirm(PopedomConfrimView& screen, std::string_view password) {
        platform::UserType(*screen.PasswordField(), std::string(password));
        platform::UserEndEditing();
        platform::UserTapBarButton(*screen.SubmitButton());
        RunUntilIdle();
    }
    void ChooseMode(PopedomConfrimView& screen, int row) {
        platform::UserTap(*screen.LoginModeButton());
        RunUntilIdle();
        // The alert just opened is the last of the visible ones.
        auto* modes = dynamic_cast<LoginModeAlertView*>(platform::AlertView::VisibleAlerts().back().get());
        ASSERT_NE(modes, nullptr);
        platform::UserTapRow(*modes->Table(), {0, row});
        RunUntilIdle();
    }
};

TEST_F(PopedomConfrimViewTest, TheServicePasswordAuthorisesAndClosesTheScreen) {
    auto& screen = Open();
    EXPECT_THAT(Screen(), HasSubstr(std::string(kPopedomUser.number)));
    EXPECT_TRUE(screen.btnGetPassword->Hidden()) << "service password first";
    Confirm(screen, kPopedomUser.password);
    EXPECT_EQ(SessionHub::Instance().SessionKind(), 3);
    EXPECT_EQ(TopAs<PopedomConfrimView>(), nullptr);
    EXPECT_THAT(Harness().Console(), HasSubstr("popedom confirmed"));
}

TEST_F(PopedomConfrimViewTest, TheSmsCodeModeShowsTheCodeButtonAndAuthorisesWithTheCode) {
    auto& screen = Open();
    // Typed before the mode changes, to show that the change empties the field.
    platform::UserType(*screen.PasswordField(), "1");
    ChooseMode(screen, 1);
    EXPECT_FALSE(screen.btnGetPassword->Hidden());
    EXPECT_EQ(screen.PasswordField()->Text(), "");
    Confirm(screen, kPopedomUser.smsCode);
    EXPECT_EQ(SessionHub::Instance().SessionKind(), 3);
    EXPECT_EQ(SessionHub::Instance().LoginMode(), orlen::LoginKind::RandomCode);
}

TEST_F(PopedomConfrimViewTest, ARefusalOrABlankPasswordKeepsTheScreenOpenAndUsable) {
    auto& screen = Open();
    Confirm(screen, "  ");
    EXPECT_THAT(platform::AlertView::ShownAlerts().back().message, HasSubstr("请输入密码"));
    PressAlertButton(0);
    // Reaches the service, unlike the two spaces above, which Submit stops before it builds a
    // request.
    Confirm(screen, "000000");
    EXPECT_THAT(platform::AlertView::ShownAlerts().back().message, HasSubstr("未通过"));
    PressAlertButton(0);
    EXPECT_EQ(SessionHub::Instance().SessionKind(), 0);
    EXPECT_EQ(TopScreen(), &screen);
    // Submit disables the button at its start, so this shows that the refusal path enabled it
    // again.
    EXPECT_TRUE(screen.SubmitButton()->Enabled());
}

}  // namespace
}  // namespace application
