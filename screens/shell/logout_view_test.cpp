/*
 * Logs a subscriber in, opens the logout screen from the main menu and taps its button. The one
 * test follows the number from the session to the fresh login form, then closes that form to see
 * the menu offer login again.
 */
#include "screens/shell/logout_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/screen_fixture.h"
#include "appdata/session_hub.h"
#include "platform/ui/user_input.h"
#include "screens/shell/client_login_view.h"
#include "screens/shell/main_menu_view.h"

namespace application {
namespace {

using kavrin::pova::orlen::SessionHub;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class LogoutViewTest : public testing::ScreenTest {
protected:
    void TapSubscriberRow() {
        // The cast is to a reference, so a home root other than the menu throws instead of
        // yielding null.
        auto& menu = dynamic_cast<MainMenuView&>(*App().HomeStack()->RootViewController());
        platform::UserTapRow(*menu.tableView, {1, 0});
        RunUntilIdle();
    }
};

TEST_F(LogoutViewTest, LoggingOutForgetsTheSubscriberAndOffersTheNumberOnAFreshLoginForm) {
    Launch();
    LogIn("13812340001");
    auto& session = SessionHub::Instance();
    // Both values are set away from their logged-out state, so the later checks for false and 0
    // prove that logging out changed them.
    session.SetRememberLogin(true);
    session.SetAuthState(2);
    TapSubscriberRow();
    auto* logout = TopAs<LogoutView>();
    ASSERT_NE(logout, nullptr);
    EXPECT_THAT(Screen(), HasSubstr("13812340001"));
    EXPECT_THAT(Screen(), HasSubstr("是"));
    platform::UserTapBarButton(*logout->LogoutButton());
    RunUntilIdle();
    EXPECT_FALSE(session.IsLoggedIn());
    EXPECT_FALSE(session.RememberLogin()) << "off whatever it was";
    EXPECT_EQ(session.SessionKind(), 0) << "not authorised any more";
    EXPECT_EQ(session.PresetLoginText(), "13812340001");
    // The logout screen is gone from the stack, so closing the form leads straight back to the
    // menu.
    EXPECT_THAT(SelectedStackNames(), ElementsAre("MainMenuView", "ClientLoginView"));
    auto* login = TopAs<ClientLoginView>();
    ASSERT_NE(login, nullptr);
    (void)Screen();
    EXPECT_EQ(login->NumberField()->Text(), "13812340001");
    platform::UserTapBarButton(*login->CloseButton());
    RunUntilIdle();
    EXPECT_THAT(Screen(), HasSubstr("点击此处登录"));
}

}  // namespace
}  // namespace application
