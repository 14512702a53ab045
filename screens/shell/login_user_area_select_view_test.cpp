/*
 * Runs the picker inside the launched app and works it through simulated wheel picks and bar
 * button taps. The tests then check the session, the tab bar and the names on the selected stack.
 * They cover changing area, saving from the settings tab, starting from unknown stored codes, and
 * closing without saving.
 */
#include "screens/shell/login_user_area_select_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/screen_fixture.h"
#include "appdata/area_catalog.h"
#include "appdata/catalog_mode_switch.h"
#include "appdata/session_hub.h"
#include "platform/ui/user_input.h"
#include "screens/shell/main_menu_view.h"

namespace application {
namespace {

using ::testing::ElementsAre;
namespace orlen = kavrin::pova::orlen;
using orlen::SessionHub;

class LoginUserAreaSelectViewTest : public testing::ScreenTest {
protected:
    // Pass launch as false when the test has already launched the app and prepared a stack. The
    // loop runs until idle before the picker is looked up, so its wheels have been positioned by
    // the time it is returned.
    LoginUserAreaSelectView& OpenOn(int tab, bool launch = true) {
        if (launch) Launch();
        SelectTab(tab);
        SelectedStack().PushViewController(std::make_shared<LoginUserAreaSelectView>(), false);
        RunUntilIdle();
        auto* picker = TopAs<LoginUserAreaSelectView>();
        EXPECT_NE(picker, nullptr);
        return *picker;
    }
    // Looks the row up by code, so tests don't depend on the catalogue's order; -1 means the code
    // is absent.
    static int AreaRowOf(const std::string& code) {
        auto areas = orlen::AreaCatalog::Instance();
        for (int i = 0; i < areas->Count(); ++i)
            if (areas->GetItem(i)->Code() == code) return i;
        return -1;
    }
};

TEST_F(LoginUserAreaSelectViewTest, ItStartsOnTheSessionsChoiceAndAnotherAreaResetsTheSecondWheel) {
    auto& picker = OpenOn(0);
    auto& wheels = *picker.pickerView;
    EXPECT_EQ(wheels.SelectedRowInComponent(0), AreaRowOf("20"));
    EXPECT_EQ(picker.ChosenEntry()->Code(), "201");
    const int other = AreaRowOf("22");
    ASSERT_GE(other, 0);
    platform::UserPickRow(wheels, 0, other);
    RunUntilIdle();
    // Only the area wheel was moved, so the second wheel's row 0 and the chosen entry both come
    // from the reset in RowChosen.
    EXPECT_EQ(wheels.SelectedRowInComponent(1), 0);
    const auto first = picker.ChosenEntry();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->AreaCode(), "22");
    platform::UserTapBarButton(*picker.GetNavigationItem()->RightBarButtonItem());
    RunUntilIdle();
    auto& session = SessionHub::Instance();
    EXPECT_EQ(session.AreaCode(), "22");
    EXPECT_EQ(session.SubAreaCode(), first->Code()) << "the first row, untouched";
    EXPECT_EQ(session.SubAreaName(), first->Name());
    EXPECT_EQ(orlen::CatalogModeSwitch::Instance().AreaCode(), "22");
    // Area "22" is not the home area, which the content of tab 2 confirms below while the number
    // of tabs stays at five.
    EXPECT_FALSE(session.IsHomeArea());
    EXPECT_EQ(App().TabBarController()->ViewControllers().size(), 5u);
    SelectTab(2);
    EXPECT_THAT(SelectedStackNames(), ElementsAre("OtherMyMobileListView")) << "the other-area tab";
}

TEST_F(LoginUserAreaSelectViewTest, SavingFromTheSettingsTabReturnsToTheHomeMenu) {
    Launch();
    // A picker is left on the home stack first, so that saving from tab 4 has a screen to remove
    // there. Without it the home stack would hold just the menu and the extra pop would not run.
    App().HomeStack()->PushViewController(std::make_shared<LoginUserAreaSelectView>(), false);
    RunUntilIdle();
    auto& picker = OpenOn(4, false);
    platform::UserTapBarButton(*picker.GetNavigationItem()->RightBarButtonItem());
    RunUntilIdle();
    EXPECT_EQ(App().TabBarController()->SelectedIndex(), 0);
    EXPECT_THAT(SelectedStackNames(), ElementsAre("MainMenuView"));
    SelectTab(2);
    EXPECT_THAT(SelectedStackNames().front(), "MyFeeInfo") << "still the home area";
}

TEST_F(LoginUserAreaSelectViewTest, AnUnknownStoredAreaStartsOnTheFirstEntriesAndSavesThem) {
    // The unknown codes are stored before OpenOn, so the picker meets them on its first
    // appearance.
    SessionHub::Instance().SetAreaCode("99");
    SessionHub::Instance().SetSubAreaCode("999");
    auto& picker = OpenOn(0);
    EXPECT_EQ(picker.pickerView->SelectedRowInComponent(0), 0);
    EXPECT_EQ(picker.pickerView->SelectedRowInComponent(1), 0);
    ASSERT_NE(picker.ChosenEntry(), nullptr);
    // The title is read before saving, to compare what the wheel showed with the name that ends up
    // in the session.
    const std::string shown = picker.pickerView->TitleForRow(0, 1);
    platform::UserTapBarButton(*picker.GetNavigationItem()->RightBarButtonItem());
    RunUntilIdle();
    EXPECT_EQ(SessionHub::Instance().SubAreaName(), shown);
    EXPECT_EQ(SessionHub::Instance().AreaCode(), orlen::AreaCatalog::Instance()->GetItem(0)->Code());
}

TEST_F(LoginUserAreaSelectViewTest, ClosingChangesNothing) {
    auto& picker = OpenOn(0);
    // Moving the wheel first gives Close a pending choice to drop; the session must still hold
    // "20" afterwards.
    platform::UserPickRow(*picker.pickerView, 0, AreaRowOf("22"));
    platform::UserTapBarButton(*picker.GetNavigationItem()->LeftBarButtonItem());
    RunUntilIdle();
    EXPECT_EQ(SessionHub::Instance().AreaCode(), "20");
    EXPECT_THAT(SelectedStackNames(), ElementsAre("MainMenuView"));
}

}  // namespace
}  // namespace application
