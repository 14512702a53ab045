/*
 * Drives the settings screen, its choice lists and the settings file through a launched app. The
 * tests follow a change from the control into AppSettings, then into the file when the screen
 * disappears, and back through a simulated restart. The fixture's helpers look up the screen and
 * its table afresh on each call, so they work only while the settings screen is on top.
 */
#include "screens/settings/client_setting_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/testing/screen_fixture.h"
#include "appdata/app_settings.h"
#include "platform/ui/user_input.h"
#include "screens/widgets/kvn_list_view.h"

namespace application {
namespace {

using kavrin::pova::orlen::AppSettings;
using kavrin::pova::orlen::SettingsEnumB;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ClientSettingViewTest : public testing::ScreenTest {
protected:
    void Open() {
        Launch();
        SelectTab(4);
        Tap("客户端设置");
    }
    ClientSettingView& Screen_() { return *TopAs<ClientSettingView>(); }
    platform::TableView& Table() { return *Screen_().tableView; }
    // The cast to a reference throws if the row's accessory is another kind of view, so a wrong
    // row ends the test instead of passing unnoticed.
    platform::Switch& SwitchAt(int section, int row) {
        return dynamic_cast<platform::Switch&>(
            *Table().CellForRowAtIndexPath({section, row})->AccessoryView());
    }
    // The choice rows lie below the fold of the grouped table.
    std::string Value(int row) {
        Table().ScrollToRow({2, row});
        return Table().CellForRowAtIndexPath({2, row})->DetailTextLabel()->Text();
    }
    // Pending work is run after the tap, so the pushed list is on top when the caller looks for
    // it.
    void Choose(int row) {
        platform::UserTapRow(Table(), {2, row});
        RunUntilIdle();
    }
    std::filesystem::path SettingsFile() const { return Documents() / "settings.xml"; }
    // The settings as the next start reads them from the file.
    static AppSettings& Restarted() {
        // Without the reset, Instance() would answer from memory and the test could not tell
        // whether the value was saved.
        AppSettings::Reset();
        return AppSettings::Instance();
    }
};

TEST_F(ClientSettingViewTest, ShowsTheSwitchesAndTheTwoChoicesUnderTheirHeaders) {
    Open();
    EXPECT_EQ(Screen_().Title(), "系统设置") << "the title the tab shell gives the settings stack";
    EXPECT_EQ(Table().NumberOfSections(), 3);
    EXPECT_EQ(Table().NumberOfRowsInSection(0), 4);
    EXPECT_EQ(Table().NumberOfRowsInSection(1), 2);
    EXPECT_EQ(Table().NumberOfRowsInSection(2), 2);
    EXPECT_EQ(Table().HeaderTitle(0), "消息提醒");
    // Section 1, row 1 is array index 4 + 1 = 5, and tags start at 1, hence 6.
    EXPECT_EQ(SwitchAt(1, 1).Tag(), 6);
    EXPECT_TRUE(SwitchAt(0, 0).On());
    EXPECT_EQ(Value(0), "使用设备定位");
    EXPECT_EQ(Value(1), "5个");
}

TEST_F(ClientSettingViewTest, LeavingWithoutAChangeWritesNothing) {
    Open();
    GoBack();
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

TEST_F(ClientSettingViewTest, ASwitchTurnedOffStaysOffWhenComingBackAndAfterARestart) {
    Open();
    platform::UserToggleSwitch(SwitchAt(1, 0));
    RunUntilIdle();
    EXPECT_FALSE(AppSettings::Instance().OptionSwitch(5)) << "in memory at once";
    EXPECT_TRUE(Screen_().Modified());
    GoBack();
    ASSERT_TRUE(std::filesystem::exists(SettingsFile()));
    Tap("客户端设置");
    EXPECT_FALSE(SwitchAt(1, 0).On());
    EXPECT_TRUE(SwitchAt(0, 0).On());
    EXPECT_FALSE(Restarted().OptionSwitch(5));
    // Option 4 is the last switch of section 0, next to the one toggled; it shows that the change
    // did not spill over.
    EXPECT_TRUE(Restarted().OptionSwitch(4));
}

TEST_F(ClientSettingViewTest, TheChoiceListsMarkTheCurrentValueAndStoreTheChosenOne) {
    Open();
    Choose(1);
    auto* list = TopAs<KVNListView>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Title(), "附近营业厅与热点数");
    EXPECT_EQ(list->SelectedIndex(), 1);
    EXPECT_TRUE(std::filesystem::exists(SettingsFile()) == false) << "nothing changed yet";
    Tap("10个");
    GoBack();
    EXPECT_EQ(Value(1), "10个") << "the source is built again on return";
    EXPECT_FALSE(std::filesystem::exists(SettingsFile())) << "saved when the screen goes";

    // Opening the second list makes the changed settings screen disappear, so the file is written
    // here, before the mode is chosen.
    Choose(0);
    list = TopAs<KVNListView>();
    EXPECT_EQ(list->SelectedIndex(), 0);
    Tap("使用地图中心");
    GoBack();
    EXPECT_EQ(Value(0), "使用地图中心") << "the row says what the list said";
    EXPECT_TRUE(std::filesystem::exists(SettingsFile())) << "saved when the list came up";
    // The mode was chosen after that first write, so it reaches the file only through the save
    // made on this step back.
    GoBack();
    EXPECT_EQ(Restarted().NearbyCount(), 10);
    EXPECT_EQ(Restarted().LocationMode(), SettingsEnumB::DefaultPosition);
}

TEST_F(ClientSettingViewTest, OddStoredValuesShowThemselvesAndMarkTheLastEntry) {
    Launch();
    // Both values are set past the screen, because the lists offer neither: 7 is not among 3, 5
    // and 10, and 4 is neither mode 0 nor mode 1.
    AppSettings::Instance().SetNearbyCount(7);
    AppSettings::Instance().SetLocationMode(static_cast<SettingsEnumB>(4));
    SelectTab(4);
    Tap("客户端设置");
    EXPECT_EQ(Value(1), "7个");
    EXPECT_EQ(Value(0), "使用地图中心");
    Choose(1);
    EXPECT_EQ(TopAs<KVNListView>()->SelectedIndex(), 2);
    GoBack();
    Choose(0);
    // Mode 4 is not DeviceLocation, so the map centre entry is marked.
    EXPECT_EQ(TopAs<KVNListView>()->SelectedIndex(), 1);
}

TEST_F(ClientSettingViewTest, ChoosingTheMarkedEntryStillCountsAsAChange) {
    Open();
    Choose(1);
    Tap("5个");
    GoBack();
    // The count was 5 already; the mark records that an entry was chosen, not that the value
    // differs.
    EXPECT_TRUE(Screen_().Modified());
    GoBack();
    EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
}

}  // namespace
}  // namespace application
