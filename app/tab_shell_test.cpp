// The tab bar's delegate and the tab set rebuilt after a new home area, with the screens pushed
// on the stacks as the screens that open them would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/screen_fixture.h"
#include "appdata/session_hub.h"
#include "platform/testing/inspection.h"
#include "screens/shell/client_login_view.h"
#include "screens/shell/logout_view.h"

namespace application {
namespace {

using ::testing::ElementsAre;
namespace orlen = kavrin::pova::orlen;

// Stacks are addressed by their position in the bar and looked up afresh on each call, so after a
// rebuild index 2 gives the stack that is there now.
class TabShellTest : public testing::ScreenTest {
protected:
    platform::NavigationController& Stack(int index) {
        return dynamic_cast<platform::NavigationController&>(
            *App().TabBarController()->ViewControllers().at(index));
    }
    std::vector<std::string> Names(int index) { return platform::inspect::StackNames(Stack(index)); }
    void Push(int index, std::shared_ptr<platform::ViewController> screen) {
        Stack(index).PushViewController(std::move(screen), false);
        RunUntilIdle();
    }
    // Changes the session's area only; the tabs stay as they are until ApplyHomeArea runs. In
    // these tests "22" lies outside the home area and "20" inside it.
    static void MoveTo(const std::string& area) { orlen::SessionHub::Instance().SetAreaCode(area); }
};

// Two screens are pushed so that one pop can be told from a return to the root: of three screens,
// two must remain.
TEST_F(TabShellTest, ChoosingTheHomeTabTakesOneScreenOffItsStack) {
    Launch();
    Push(0, std::make_shared<LogoutView>());
    Push(0, std::make_shared<ClientLoginView>());
    SelectTab(1);
    SelectTab(0);
    EXPECT_THAT(Names(0), ElementsAre("MainMenuView", "LogoutView"));
}

TEST_F(TabShellTest, TheFeeTabKeepsItsLoginScreenUntilSomebodyLoggedIn) {
    Launch();
    SelectTab(2);
    EXPECT_THAT(Names(2), ElementsAre("MyFeeInfo", "ClientLoginView")) << "the fees tab asks for a login";
    SelectTab(2);
    EXPECT_THAT(Names(2), ElementsAre("MyFeeInfo", "ClientLoginView")) << "a second tap is refused";

    // The stack is now fee screen, login, logout. One pop on returning to the tab leaves the login
    // screen, which shows that the delegate does not search below the top.
    Push(2, std::make_shared<LogoutView>());
    LogIn("13812340001");
    SelectTab(0);
    SelectTab(2);
    EXPECT_THAT(Names(2), ElementsAre("MyFeeInfo", "ClientLoginView")) << "only the top screen goes";
}

// The same steps as in the home area, where LogoutView would be popped. ApplyHomeArea is not
// called, so only the delegate's own check of the area is at work.
TEST_F(TabShellTest, OutsideTheHomeAreaTheDelegateNeitherRefusesNorPops) {
    Launch();
    Push(0, std::make_shared<LogoutView>());
    MoveTo("22");
    SelectTab(1);
    SelectTab(0);
    EXPECT_THAT(Names(0), ElementsAre("MainMenuView", "LogoutView"));
}

// Going to "22", the home stack loses its one pushed screen, and the search stack loses both login
// screens because the loop goes on after a login outside the home area.
TEST_F(TabShellTest, ANewHomeAreaRebuildsTheTabsAndTidiesTheStacks) {
    Launch();
    Push(0, std::make_shared<LogoutView>());
    Push(1, std::make_shared<ClientLoginView>());
    Push(1, std::make_shared<ClientLoginView>());
    const auto ranking = App().RankingStack();
    MoveTo("22");
    App().ApplyHomeArea();
    RunUntilIdle();
    EXPECT_THAT(Names(2), ElementsAre("OtherMyMobileListView"));
    EXPECT_NE(App().RankingStack(), ranking) << "a fresh ranking tab";
    EXPECT_THAT(Names(0), ElementsAre("MainMenuView"));
    EXPECT_THAT(Names(1), ElementsAre("BusinessSearch")) << "login screens go, one after the other";

    // Back home: the home stack gets a fresh login screen for the one it loses.
    Push(0, std::make_shared<ClientLoginView>());
    // Inside the home area again, the fee stack kept by the delegate returns to the third place.
    MoveTo("20");
    App().ApplyHomeArea();
    RunUntilIdle();
    EXPECT_THAT(Names(2), ElementsAre("MyFeeInfo"));
    EXPECT_THAT(Names(0), ElementsAre("MainMenuView", "ClientLoginView"));
}

}  // namespace
}  // namespace application
