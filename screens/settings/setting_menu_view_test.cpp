/*
 * Follows the settings tab from its menu file to the screens its rows open, and also checks the
 * about screens. Open launches the app and selects the tab; a test with a menu of its own calls
 * WriteMenu before that, so the file is there at launch. Rows are tapped by title, and the names
 * on the navigation stack tell what was opened.
 */
#include "screens/settings/setting_menu_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/testing/screen_fixture.h"
#include "appdata/catalog_texts.h"
#include "appdata/menu_item_list.h"
#include "platform/ui/tab_bar.h"
#include "protocol/pelcor_constants.h"
#include "screens/settings/about_view.h"

namespace application {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace orlen = kavrin::pova::orlen;

class SettingMenuViewTest : public testing::ScreenTest {
protected:
    void Open() {
        Launch();
        SelectTab(4);
    }
    // The cast is to a reference, so it throws if the root of the tab is another kind of screen,
    // rather than handing back a wrong table.
    platform::TableView& Table() {
        return *dynamic_cast<SettingMenuView&>(*App().SettingStack()->RootViewController()).tableView;
    }
    // A settings menu file in Documents with the given titles (pictures and lines of the shipped one).
    void WriteMenu(const std::vector<std::string>& titles) {
        // The file name may contain a folder, so the parent directories are created before saving.
        const auto path = Documents() / std::string(orlen::catalog_texts::files::kSettingsMenu);
        std::filesystem::create_directories(path.parent_path());
        orlen::MenuItemList menu;
        for (const auto& title : titles) {
            auto item = std::make_shared<orlen::MenuItem>();
            item->SetTitle(title);
            menu.Add(item);
        }
        menu.Save(path.string());
    }
};

TEST_F(SettingMenuViewTest, TheMenuFileGivesTheRowsWithTheirPicturesAndLines) {
    Open();
    EXPECT_EQ(Table().NumberOfRowsInSection(0), 6);
    auto cell = Table().CellForRowAtIndexPath({0, 1});
    EXPECT_EQ(cell->TextLabel()->Text(), "客户端设置");
    EXPECT_EQ(cell->DetailTextLabel()->Text(), "定位方式、附近数量等");
    EXPECT_NE(cell->GetImageView()->GetImage(), nullptr);
    EXPECT_EQ(cell->Accessory(), platform::CellAccessory::DisclosureIndicator);
    EXPECT_EQ(Table().SeparatorStyle(), platform::TableSeparatorStyle::SingleLine);
}

// All six rows are visited in one launch, so each pass has to end back on the menu before the next
// tap.
TEST_F(SettingMenuViewTest, EachRowOpensTheScreenOfItsPositionAndIsDeselectedOnReturn) {
    Open();
    struct Case {
        const char* row;
        const char* screen;
    };
    for (const Case& c :
         {Case{"归属地设置", "LoginUserAreaSelectView"}, Case{"客户端设置", "ClientSettingView"},
          Case{"意见建议", "SuggestSubmitView"}, Case{"数据更新", "UpdateFileListView"},
          Case{"关于", "AboutView"}, Case{"调试日志", "DebugLogView"}}) {
        SCOPED_TRACE(c.row);
        Tap(c.row);
        // The whole stack is compared, so a screen left over from the previous pass fails the test
        // too.
        EXPECT_THAT(SelectedStackNames(), ElementsAre("SettingMenuView", c.screen));
        // The update list finds nothing to fetch here, says so, and leaves on its button; the
        // area picker has a close button in place of the back button.
        if (platform::inspect::VisibleAlert()) {
            PressAlertButton(0);
        } else if (std::string(c.screen) == "LoginUserAreaSelectView") {
            SelectedStack().PopViewController(false);
            RunUntilIdle();
        } else {
            GoBack();
        }
        EXPECT_FALSE(Table().IndexPathForSelectedRow().has_value());
    }
}

TEST_F(SettingMenuViewTest, TheAboutScreenHidesTheTabBar) {
    Open();
    Tap("关于");
    EXPECT_TRUE(TopScreen()->HidesBottomBarWhenPushed());
    EXPECT_EQ(TopScreen()->Title(), "关于");
    EXPECT_THAT(Screen(), HasSubstr("客服热线：020-81230000"));
    // The flag above is only the request; this checks that the bar is really hidden.
    EXPECT_TRUE(App().TabBarController()->GetTabBar()->Hidden());
}

// The screen is pushed by hand because no row of the menu leads to it; the about row opens
// AboutView.
TEST_F(SettingMenuViewTest, TheStyledAboutScreenShowsTheAppTitleInFourRowsThatSelectNothing) {
    Open();
    auto about = std::make_shared<AboutTextStyleView>();
    SelectedStack().PushViewController(about, false);
    RunUntilIdle();
    auto& table = *about->tableView;
    EXPECT_EQ(about->Title(), "关于");
    EXPECT_FALSE(table.AllowsSelection());
    ASSERT_EQ(table.NumberOfRowsInSection(0), 4);
    EXPECT_DOUBLE_EQ(table.RectForRowAtIndexPath({0, 0}).Height(), 80);
    EXPECT_DOUBLE_EQ(table.RectForRowAtIndexPath({0, 1}).Height(), 60);
    auto title = table.CellForRowAtIndexPath({0, 0});
    ASSERT_EQ(title->ContentView()->SubviewCount(), 3u) << "the main label and two of its own";
    // Index 2 is the last of the three subviews counted above.
    auto* name = dynamic_cast<platform::Label*>(title->ContentView()->SubviewAt(2).get());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Text(), "哈维掌上营业厅");
    EXPECT_EQ(name->GetFont().size, 24);
    EXPECT_EQ(table.CellForRowAtIndexPath({0, 2})->TextLabel()->NumberOfLines(), 2);
    // The rows under the title, each whole on the screen at its length in characters.
    const std::size_t lengths[] = {9, 19, 39};
    for (int row = 1; row <= 3; ++row) {
        const std::string text = table.CellForRowAtIndexPath({0, row})->TextLabel()->Text();
        // Counts characters in UTF-8 by skipping continuation bytes, whose top two bits are 10. 关于
        // has six bytes, E5 85 B3 E4 BA 8E; only E5 and E4 pass the test, which gives 2. The array
        // starts with row 1, hence row - 1.
        EXPECT_EQ(std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }), lengths[row - 1])
            << text;
    }
}

// The titles match none of the shipped ones, so only the position can choose the screen. 丙 is row
// 2 and opens the suggestion form; 庚 is row 6, one past the last target, and leaves the menu on
// top with its row deselected.
TEST_F(SettingMenuViewTest, TargetsGoByPositionAndRowsBeyondTheSixthOpenNothing) {
    WriteMenu({"甲", "乙", "丙", "丁", "戊", "己", "庚"});
    Open();
    Tap("丙");
    EXPECT_THAT(SelectedStackNames(), ElementsAre("SettingMenuView", "SuggestSubmitView"));
    GoBack();
    Tap("庚");
    EXPECT_THAT(SelectedStackNames(), ElementsAre("SettingMenuView"));
    EXPECT_FALSE(Table().IndexPathForSelectedRow().has_value());
}

// The row count follows the file, not the number of targets the screen knows: two titles give two
// rows.
TEST_F(SettingMenuViewTest, AShorterMenuShowsOnlyItsRows) {
    WriteMenu({"甲", "乙"});
    Open();
    EXPECT_EQ(Table().NumberOfRowsInSection(0), 2);
}

}  // namespace
}  // namespace application
