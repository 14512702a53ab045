/*
 * Checks that the rows of the customer-care menu open the right screens and that each visit gets a
 * new one. It taps rows by their text and compares the names on the navigation stack.
 */
#include "screens/info/custom_care_menu_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/screen_fixture.h"
#include "appdata/session_hub.h"
#include "platform/testing/inspection.h"
#include "platform/ui/user_input.h"
#include "screens/info/ask_bar_list_view.h"
#include "screens/info/custom_online_service_view.h"

namespace application {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class CustomCareMenuViewTest : public testing::ScreenTest {
protected:
    void Open() {
        Launch();
        Tap("客户服务");
        menu = TopAs<CustomCareMenuView>();
        ASSERT_NE(menu, nullptr);
    }
    CustomCareMenuView* menu = nullptr;
};

TEST_F(CustomCareMenuViewTest, EachRowOpensTheScreenOfItsPositionAFreshOneEveryTime) {
    Open();
    EXPECT_EQ(menu->Title(), "客户服务");
    auto cell = menu->tableView->CellForRowAtIndexPath({0, 1});
    EXPECT_EQ(cell->DetailTextLabel()->Text(), "业务办理中的常见问题解答");
    EXPECT_NE(cell->GetImageView()->GetImage(), nullptr);
    struct Case {
        const char* row;
        const char* screen;
    };
    for (const Case& c :
         {Case{"营业厅", "VelmoraHallMenuView"}, Case{"常见问题", "AskBarListView"},
          Case{"WLAN热点", "VelmoraWLanMenuView"}, Case{"在线咨询", "CustomOnlineServiceView"}}) {
        SCOPED_TRACE(c.row);
        Tap(c.row);
        // Compares the whole stack, so each round has to go back first; a leftover screen would
        // make the next one fail.
        EXPECT_THAT(SelectedStackNames(), ElementsAre("MainMenuView", "CustomCareMenuView", c.screen));
        GoBack();
        EXPECT_FALSE(menu->tableView->IndexPathForSelectedRow().has_value());
    }
    Tap("常见问题");
    // Holding a shared pointer keeps the first screen alive after going back. If it were freed,
    // the second could be created at the same address and the comparison below would prove
    // nothing.
    auto first = TopScreen()->shared_from_this();
    EXPECT_TRUE(TopAs<AskBarListView>()->ShowOnlineButton());
    GoBack();
    Tap("常见问题");
    EXPECT_NE(TopScreen(), first.get());
}

}  // namespace
}  // namespace application
