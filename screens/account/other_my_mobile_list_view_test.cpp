// The function list outside the home area: the third tab's default groups, a group handed over
// by its opener, the SMS sending screen a function opens, and the list without functions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/screen_fixture.h"
#include "appdata/app_settings.h"
#include "appdata/session_hub.h"
#include "platform/testing/inspection.h"
#include "screens/account/other_my_mobile_list_view.h"
#include "screens/account/screens_test_stand_in.h"
#include "screens/widgets/screen_names.h"

namespace application {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace orlen = kavrin::pova::orlen;
namespace names = screen_names;

// Covers the two ways the list gets its functions: loaded by itself as a tab's root, or handed
// over by an opener or the factory.
class OtherMyMobileListViewTest : public testing::ScreenTest {
protected:
    // Launched, without the offer of the newer client that the demo service makes.
    void Start() {
        Launch();
        orlen::AppSettings::Instance().SetNewVersionAvailable(false);
    }
    // The tabs of a session outside the home area, on the third tab.
    void LaunchAway() {
        Start();
        // The area code must be set before ApplyHomeArea, which arranges the tabs by it. Index 2
        // is the third tab, whose root is then the function list.
        orlen::SessionHub::Instance().SetAreaCode("22");
        App().ApplyHomeArea();
        RunUntilIdle();
        SelectTab(2);
    }
    static std::vector<std::string> Titles(platform::TableView& table) {
        std::vector<std::string> titles;
        // Asks the table's data source directly, so rows outside the visible part are included.
        for (int row = 0; row < table.Source()->NumberOfRowsInSection(table, 0); ++row)
            titles.push_back(table.Source()->CellForRowAtIndexPath(table, {0, row})->TextLabel()->Text());
        return titles;
    }
    static std::shared_ptr<orlen::MyMobileFunctionEntry> Entry(std::string title, std::string command,
                                                               std::string number) {
        auto entry = std::make_shared<orlen::MyMobileFunctionEntry>();
        entry->SetGroupKey("已订业务查询");
        entry->SetTitle(std::move(title));
        // The command goes into the area and the recipient into the sub-area, the two fields
        // RowSelected reads.
        entry->SetArea(std::move(command));
        entry->SetSubArea(std::move(number));
        return entry;
    }
    OtherMyMobileListView& OpenGroup(std::shared_ptr<orlen::MyMobileFunctionCatalog> functions) {
        auto list = std::make_shared<OtherMyMobileListView>();
        // Functions and key are set before the push loads the view. The key must not be empty, or
        // the default groups would replace the functions handed over.
        list->SetFunctions(std::move(functions));
        list->SetGroupKey("已订业务查询");
        list->SetTitle("已订业务查询");
        SelectedStack().PushViewController(list, true);
        RunUntilIdle();
        return *list;
    }
};

TEST_F(OtherMyMobileListViewTest, AwayFromHomeTheTabListsTheFeeUsageThenThePackageFunctions) {
    testing::StandIns standIns({std::string(names::kBusinessSmsSendView)});
    LaunchAway();
    auto* list = TopAs<OtherMyMobileListView>();
    ASSERT_NE(list, nullptr);
    // The order shows the grouping: two fee-usage functions, then the one of the package group.
    EXPECT_THAT(Titles(*list->tableView), ElementsAre("查询本月话费", "查询上月话费", "查询套餐余量"));
    EXPECT_FALSE(list->tableView->Hidden());
    auto cell = list->tableView->Source()->CellForRowAtIndexPath(*list->tableView, {0, 2});
    EXPECT_EQ(cell->Accessory(), platform::CellAccessory::DisclosureIndicator);
    EXPECT_NE(cell->GetImageView()->GetImage(), nullptr);

    Tap("查询套餐余量");
    ASSERT_EQ(standIns.made.size(), 1u);
    // Command and recipient come from the tapped entry itself. No default is involved, because its
    // number is filled.
    const auto& arguments = standIns.made[0].second->arguments;
    EXPECT_EQ(arguments.at(std::string(names::kSmsCommand)), "CXYL");
    EXPECT_EQ(arguments.at(std::string(names::kSmsNumber)), "10658702");
    EXPECT_EQ(arguments.at(std::string(names::kBusinessName)), "查询套餐余量");
    EXPECT_EQ(TopScreen(), standIns.made[0].second.get());
    EXPECT_FALSE(list->tableView->IndexPathForSelectedRow().has_value()) << "the row is deselected";
}

TEST_F(OtherMyMobileListViewTest, AHandedOverGroupIsListedAsItIsAndEachFunctionOpensItsScreen) {
    testing::StandIns standIns({std::string(names::kBusinessSmsSendView)});
    Start();
    auto functions = std::make_shared<orlen::MyMobileFunctionCatalog>();
    // One entry for each path through RowSelected: complete, without a number, and without a
    // command.
    functions->Add(Entry("查询已订业务", "CXYW", "10658002"));
    functions->Add(Entry("无号码的功能", "TDYW", ""));
    functions->Add(Entry("无指令的功能", "", "10658002"));
    auto& list = OpenGroup(functions);
    // The same catalogue object, not an equal copy: the view kept what it was given.
    EXPECT_EQ(list.Functions(), functions) << "not loaded again";
    EXPECT_THAT(Titles(*list.tableView), ElementsAre("查询已订业务", "无号码的功能", "无指令的功能"));

    Tap("无号码的功能");
    ASSERT_EQ(standIns.made.size(), 1u);
    // The entry has no number of its own, so the fallback recipient is used while its command is
    // still passed on.
    EXPECT_EQ(standIns.made[0].second->arguments.at(std::string(names::kSmsNumber)), "10658000")
        << "the default recipient";
    GoBack();

    Tap("无指令的功能");
    // The count stays at 1 from the tap before, so the sending screen was not opened again. The
    // not-supported text below shows what opened instead.
    EXPECT_EQ(standIns.made.size(), 1u);
    EXPECT_THAT(Screen(), HasSubstr("该功能暂未开放，敬请期待"));
}

TEST_F(OtherMyMobileListViewTest, TheFactoryMakesTheListOfTheGroupItIsGiven) {
    Start();
    // Goes through the factory by name with string arguments, the way an opener that does not know
    // the class would.
    ScreenFactory::Open(SelectedStack(), names::kOtherMyMobileListView,
                        {{std::string(names::kGroupKey), "短信业务管理"},
                         {std::string(names::kIconPath), "images/menu/my_sms_business.png"}});
    RunUntilIdle();
    auto* list = TopAs<OtherMyMobileListView>();
    ASSERT_NE(list, nullptr);
    // The group key serves as the title as well.
    EXPECT_EQ(list->Title(), "短信业务管理");
    EXPECT_EQ(list->IconPath(), "images/menu/my_sms_business.png");
    EXPECT_THAT(Titles(*list->tableView), ElementsAre("查询短信业务", "退订短信业务", "短信业务帮助"));

    // No icon path is given and the group has no entries. Since the key is set, the default groups
    // do not step in and the table is hidden.
    ScreenFactory::Open(SelectedStack(), names::kOtherMyMobileListView,
                        {{std::string(names::kGroupKey), "无此分组"}});
    RunUntilIdle();
    EXPECT_TRUE(TopAs<OtherMyMobileListView>()->tableView->Hidden()) << "a group without functions";
}

TEST_F(OtherMyMobileListViewTest, WithoutFunctionsAMessageTakesThePlaceOfTheTable) {
    Start();
    auto& list = OpenGroup(std::make_shared<orlen::MyMobileFunctionCatalog>());
    EXPECT_TRUE(list.tableView->Hidden());
    ASSERT_NE(list.EmptyLabel(), nullptr);
    EXPECT_EQ(list.EmptyLabel()->Text(), "本地区暂无可用的查询功能。");
    // Screen height less the navigation bar, tab bar and status bar: 367 points, so the message
    // fills just the space between the bars.
    EXPECT_DOUBLE_EQ(list.EmptyLabel()->Frame().Height(), 480 - 44 - 49 - 20);
    EXPECT_THAT(Screen(), HasSubstr("本地区暂无可用的查询功能。"));
    EXPECT_TRUE(platform::inspect::UnreadableTexts().empty());

    // A null catalogue instead of an empty one. The key is set, so nothing is loaded, and the row
    // count must come out as zero without touching the pointer.
    auto& none = OpenGroup(nullptr);
    EXPECT_TRUE(none.tableView->Hidden()) << "no catalogue counts as none";
}

}  // namespace
}  // namespace application
