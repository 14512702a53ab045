#include "screens/shell/main_menu_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/testing/screen_fixture.h"
#include "appdata/catalog_texts.h"
#include "appdata/menu_item_list.h"
#include "appdata/notice_store.h"
#include "appdata/session_hub.h"
#include "platform/testing/inspection.h"
#include "platform/ui/user_input.h"
#include "protocol/pelcor_constants.h"
#include "screens/widgets/kvn_detail_message_view.h"
#include "screens/widgets/screen_factory.h"
#include "screens/widgets/screen_names.h"
#include "testsupport/test_files.h"
#include "uitoolkit/kvn_badge_view.h"

namespace application {
namespace {

using halvex::demo::ScriptedReply;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
namespace orlen = kavrin::pova::orlen;
namespace names = screen_names;

// The home menu with the shipped notice list only (the service's list is refused).
class MainMenuViewTest : public testing::ScreenTest {
protected:
    // The refusal is scripted before a test calls Launch, since the list may be asked for during
    // start-up; with it in place the counts rest on the three shipped notices.
    MainMenuViewTest() {
        Service().Script(kavrin::pova::pelcor::commands::kListNotices, ScriptedReply::Refusal());
    }
    ~MainMenuViewTest() override {
        for (const auto& name : substituted_) ScreenFactory::Register(name, nullptr);
    }

    MainMenuView& Menu() { return dynamic_cast<MainMenuView&>(*App().HomeStack()->RootViewController()); }
    platform::TableView& Table() { return *Menu().tableView; }
    // The screen a row opens, made by a stand-in that notes what it was asked for.
    void Substitute(std::string_view name) {
        substituted_.emplace_back(name);
        ScreenFactory::Register(std::string(name),
                                [this, name = std::string(name)](const ScreenArguments& arguments) {
                                    // The name goes in first and its arguments follow as
                                    // key=value, so one screen opened with ShowOnlineButton set to
                                    // 0 leaves two entries.
                                    made.push_back(name);
                                    for (const auto& [key, value] : arguments)
                                        made.push_back(key + "=" + value);
                                    return std::make_shared<KVNDetailMessageView>();
                                });
    }
    // Shows the menu again, as coming back from another tab does.
    void Reappear() {
        SelectTab(1);
        SelectTab(0);
    }
    // Index 0 is the area and 1 the number, in the order SubscriberCell adds them. A subview that
    // is not a label gives null, which the test asserts against before it reads the text.
    platform::Label* Label(int index) {
        auto cell = Table().CellForRowAtIndexPath({1, 0});
        return dynamic_cast<platform::Label*>(
            cell->ContentView()->SubviewAt(static_cast<std::size_t>(index)).get());
    }

    std::vector<std::string> made;

private:
    std::vector<std::string> substituted_;
};

TEST_F(MainMenuViewTest, TheMenuFileGivesTheRowsAndTheSubscriberRowFollows) {
    Launch();
    EXPECT_EQ(Table().NumberOfSections(), 2);
    EXPECT_EQ(Table().NumberOfRowsInSection(0), 5);
    EXPECT_EQ(Table().NumberOfRowsInSection(1), 1);
    auto cell = Table().CellForRowAtIndexPath({0, 1});
    EXPECT_EQ(cell->TextLabel()->Text(), "业务大厅");
    EXPECT_NE(cell->GetImageView()->GetImage(), nullptr);
    EXPECT_EQ(cell->Accessory(), platform::CellAccessory::DisclosureIndicator);
    EXPECT_EQ(Table().SeparatorStyle(), platform::TableSeparatorStyle::SingleLine);
    EXPECT_EQ(Menu().GetNavigationItem()->BackBarButtonItem()->Title(), "首页");
}

TEST_F(MainMenuViewTest, EachRowOpensItsScreenAndPlaceholdersTellTheyAreNotThereYet) {
    Launch();
    const std::pair<const char*, const char*> built[] = {{"业务大厅", "BusinessListView"},
                                                         {"我的移动", "MyMobileMenu"}};
    for (const auto& [row, screen] : built) {
        SCOPED_TRACE(row);
        Tap(row);
        EXPECT_THAT(SelectedStackNames(), ElementsAre("MainMenuView", screen));
        GoBack();
        // DidSelectRowAtIndexPath deselects after the screen is opened, so no row may still be
        // selected on return.
        EXPECT_FALSE(Table().IndexPathForSelectedRow().has_value()) << "deselected";
    }
    Tap("推荐服务");
    EXPECT_THAT(SelectedStackNames(), ElementsAre("MainMenuView", "ZumoraMenuView"));
    GoBack();
    Substitute(names::kMyMobileMenu);
    Substitute(names::kCustomCareMenuView);
    Substitute(names::kAskBarListView);
    Tap("我的移动");
    GoBack();
    Tap("客户服务");
    GoBack();
    // Row 3 chooses its screen at the tap: the first tap ran in the home area and made
    // CustomCareMenuView, and area 22 is not the home area, so the second makes AskBarListView
    // with its argument. No Reappear is needed.
    orlen::SessionHub::Instance().SetAreaCode("22");
    Tap("客户服务");
    EXPECT_THAT(made,
                ElementsAre("MyMobileMenu", "CustomCareMenuView", "AskBarListView", "ShowOnlineButton=0"));
}

TEST_F(MainMenuViewTest, RowsALongerMenuFileAddsOpenNothing) {
    // The copy has to be in the documents folder before Launch, because MenuDataSource reads the
    // menu in its constructor.
    auto path = Documents() / std::string(orlen::catalog_texts::files::kHomeMenu);
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::copy_file(std::filesystem::path(HALVEX_SOURCE_DIR) / "resources" /
                                   std::string(orlen::catalog_texts::files::kHomeMenu),
                               path);
    orlen::MenuItemList menu;
    menu.Load(path.string());
    // The shipped menu has five rows, 0 to 4, so this one becomes row 5 and falls to the default
    // case of Open.
    auto extra = std::make_shared<orlen::MenuItem>();
    extra->SetTitle("更多服务");
    menu.Add(extra);
    menu.Save(path.string());
    Launch();
    Tap("更多服务");
    EXPECT_THAT(SelectedStackNames(), ElementsAre("MainMenuView"));
}

TEST_F(MainMenuViewTest, AnUnreadableMenuFileLeavesTheSubscriberRowAlone) {
    auto path = Documents() / std::string(orlen::catalog_texts::files::kHomeMenu);
    // Cut off inside a tag, so parsing fails and the menu stays empty.
    testsupport::WriteFile(path, "<message><tables count=");
    Launch();
    EXPECT_EQ(Table().NumberOfRowsInSection(0), 0);
    EXPECT_EQ(Table().NumberOfRowsInSection(1), 1);
    EXPECT_THAT(Screen(), HasSubstr("点击此处登录"));
    EXPECT_THAT(Harness().Console(), HasSubstr("menu_home.xml"));
}

TEST_F(MainMenuViewTest, TheNoticeRowCountsTheNewNotices) {
    // The menu merged the shipped list (three notices) when it first appeared; its cells show
    // the store as it is when the menu appears.
    Launch();
    Reappear();
    auto* badged =
        dynamic_cast<kavrin::pova::common::KVNBadgedCell*>(Table().CellForRowAtIndexPath({0, 4}).get());
    ASSERT_NE(badged, nullptr) << "the shipped list holds three new notices";
    EXPECT_EQ(badged->BadgeNumber(), 3);
    EXPECT_EQ(badged->Style(), platform::CellStyle::Subtitle);
    // Its title stands as high as the other rows' titles: its style's subtitle is not used.
    const platform::Rect title = badged->TextLabel()->Frame();
    const platform::Rect other = Table().CellForRowAtIndexPath({0, 3})->TextLabel()->Frame();
    EXPECT_DOUBLE_EQ(title.Y() + title.Height() / 2, other.Y() + other.Height() / 2);

    auto& store = orlen::SessionHub::Instance().NoticeStore();
    // The ids are copied to the read list before the new list is cleared; the other way round both
    // would end up empty.
    store.ReadIds() = store.NewIds();
    store.NewIds().clear();
    store.Save();
    Reappear();
    auto cell = Table().CellForRowAtIndexPath({0, 4});
    EXPECT_EQ(dynamic_cast<kavrin::pova::common::KVNBadgedCell*>(cell.get()), nullptr);
    EXPECT_EQ(cell->Style(), platform::CellStyle::Default);
    EXPECT_THAT(Screen(), Not(HasSubstr("badge")));
}

TEST_F(MainMenuViewTest, TheSubscriberRowShowsTheAreaAndTheNumberCentred) {
    struct Case {
        const char* what;
        const char* area;
        const char* subArea;
        const char* number;
        const char* areaText;
        const char* numberText;
    };
    // Each case sets all three session values, so nothing carries over from the one before. The
    // third has a sub-area equal to the area name, which is then written once; the fourth has a
    // number but lies in area 22, so the hint replaces the number while the area text stays.
    const Case cases[] = {
        {"nobody logged in", "20", "东城", "", "云汀东城", "点击此处登录"},
        {"logged in", "20", "东城", "13812340001", "云汀东城", "13812340001"},
        {"one name when both are the same", "20", "云汀", "13812340001", "云汀", "13812340001"},
        {"another area hides the number", "22", "东城", "13812340001", "云汀东城", "外地用户登录"},
    };
    Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& session = orlen::SessionHub::Instance();
        session.SetAreaCode(c.area);
        session.SetSubAreaName(c.subArea);
        session.SetUserNumber(c.number);
        Reappear();
        ASSERT_NE(Label(0), nullptr);
        ASSERT_NE(Label(1), nullptr);
        EXPECT_EQ(Label(0)->Text(), c.areaText);
        EXPECT_EQ(Label(1)->Text(), c.numberText);
        // The layout is worked out again here with literal numbers, so a change of font, gap or
        // row width in the source fails the test. With widths of 70 and 150 the area starts at
        // (320 - 70 - 60 - 150) / 2 = 20 and the number at 20 + 70 + 50 = 140.
        const platform::Font measure{"Helvetica-Bold", 17};
        const double w1 = platform::TextMetrics::Width(c.areaText, measure);
        const double w2 = platform::TextMetrics::Width(c.numberText, measure);
        const double x = (320 - w1 - 60 - w2) / 2;
        EXPECT_EQ(Label(0)->Frame(), platform::Rect(x, 13, w1 + 5, 20));
        EXPECT_EQ(Label(1)->Frame(), platform::Rect(x + w1 + 50, 13, w2 + 5, 20));
        EXPECT_EQ(Label(0)->GetFont().size, platform::Font::kSystemFontSize);
    }
    EXPECT_TRUE(platform::inspect::UnreadableTexts().empty());
}

TEST_F(MainMenuViewTest, TheSubscriberRowOpensTheLoginOrTheLogoutScreen) {
    Launch();
    Substitute(names::kClientLoginView);
    Substitute(names::kLogoutView);
    platform::UserTapRow(Table(), {1, 0});
    RunUntilIdle();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.back(), "ClientLoginView");
    auto* login = TopScreen();
    const auto& transitions = login->GetView()->Superview()->GetLayer().Transitions();
    ASSERT_FALSE(transitions.empty());
    EXPECT_EQ(transitions.back().type, "moveIn");
    EXPECT_EQ(transitions.back().subtype, "fromTop");
    GoBack();

    LogIn("13812340001");
    platform::UserTapRow(Table(), {1, 0});
    RunUntilIdle();
    EXPECT_EQ(made.back(), "LogoutView");
}

TEST_F(MainMenuViewTest, AScreenThatCannotBeOpenedIsToldInAnAlert) {
    Launch();
    // Registered directly and not through Substitute, so the destructor does not know of it.
    ScreenFactory::Register(std::string(names::kNoticeListView),
                            [](const ScreenArguments&) -> std::shared_ptr<platform::ViewController> {
                                throw std::runtime_error("公告列表文件损坏");
                            });
    Tap("公告通知");
    // Taken out right after the tap: a failing ASSERT below would leave the test and keep the
    // throwing factory registered for the next one.
    ScreenFactory::Register(std::string(names::kNoticeListView), nullptr);
    ASSERT_FALSE(platform::inspect::AlertsShown().empty());
    const auto& alert = platform::inspect::AlertsShown().back();
    EXPECT_EQ(alert.title, "");
    EXPECT_EQ(alert.message, "公告列表文件损坏");
    EXPECT_THAT(alert.buttons, ElementsAre("我知道了"));
    EXPECT_THAT(SelectedStackNames(), ElementsAre("MainMenuView"));
}

}  // namespace
}  // namespace application
