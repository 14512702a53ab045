// The my-account menu, the fees tab, the bills, the points and the package against the demo
// service.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "app/testing/screen_fixture.h"
#include "appdata/account_record_modules.h"
#include "appdata/bill_detail_cache.h"
#include "appdata/catalog_texts.h"
#include "appdata/menu_item_list.h"
#include "appdata/ranking_catalog.h"
#include "appdata/session_hub.h"
#include "platform/ui/display.h"
#include "platform/ui/user_input.h"
#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_responses.h"
#include "screens/account/my_bill_list_view.h"
#include "screens/account/my_fee_info.h"
#include "screens/account/my_fee_use_info.h"
#include "screens/account/my_integral_view.h"
#include "screens/account/my_mobile_menu.h"
#include "screens/account/my_package_view.h"
#include "screens/account/package_cells.h"
#include "screens/account/texts.h"
#include "screens/shell/client_login_view.h"
#include "screens/shell/main_menu_view.h"
#include "tools/demo-service/demo_subscribers.h"
#include "uitoolkit/kvn_progress_bar.h"

namespace application {
namespace {

using halvex::demo::ScriptedReply;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
namespace orlen = kavrin::pova::orlen;
namespace commands = kavrin::pova::pelcor::commands;
using orlen::SessionHub;

// Of the first subscriber's 300 minutes 174 are left; the third has used up all of them.
const auto& kFirst = halvex::demo::kDemoSubscribers[0];
const auto& kThird = halvex::demo::kDemoSubscribers[2];

class AccountScreensTest : public testing::ScreenTest {
protected:
    // An alert that is up after the launch would cover the screens, so it is closed here, before a
    // test taps anything.
    void Start() {
        Launch();
        Advance(1.1);
        if (!platform::AlertView::VisibleAlerts().empty()) PressAlertButton(0);
    }
    template <class T>
    T& Push() {
        // Pushed without animation on the stack of the selected tab. The reference returned is to
        // the screen on top once the run loop is idle, which the stack keeps alive until it is
        // popped.
        SelectedStack().PushViewController(std::make_shared<T>(), false);
        RunUntilIdle();
        auto* screen = TopAs<T>();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    // Last month's bill, opened as the bill list opens it.
    MyBillDetailView& OpenBill() {
        auto bill = std::make_shared<MyBillDetailView>();
        // The month has to be set before the push, because ViewDidLoad already looks the bill up
        // by it.
        bill->SetBillMonth(MyBillListVIew::MonthKey(0));
        SelectedStack().PushViewController(bill, false);
        RunUntilIdle();
        return *bill;
    }
    // The first subscriber's bill of last month, after its first refresh.
    MyBillDetailView& OpenFetchedBill() {
        Start();
        LogIn(std::string(kFirst.number));
        auto& bill = OpenBill();
        FirstRefresh();
        EXPECT_NE(bill.Module(), nullptr);
        return bill;
    }
    // 1.1 seconds is just past kFirstRefreshSeconds (1.0), so a scheduled first refresh fires;
    // Settle then lets its query finish. Where no refresh is due, the same call shows that none
    // was scheduled.
    void FirstRefresh() {
        Advance(1.1);
        Settle();
    }
    // Counts over everything the service has received in the test, so a test about a single step
    // has to compare the counts before and after it.
    int Sent(std::string_view command) {
        const auto all = Service().ReceivedCommands();
        return static_cast<int>(std::count(all.begin(), all.end(), std::string(command)));
    }
    MyMobileMenu& OpenMenu() {
        // The main menu must be the root of the home stack: the cast to a reference throws
        // std::bad_cast for any other screen, and the test fails there.
        auto& menu = dynamic_cast<MainMenuView&>(*App().HomeStack()->RootViewController());
        platform::UserTapRow(*menu.tableView, {0, 0});
        RunUntilIdle();
        auto* screen = TopAs<MyMobileMenu>();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
};

// ---- The my-account menu.

TEST_F(AccountScreensTest, TheMenuOpensTheLoginFirstAndThenEachRowsScreen) {
    Start();
    auto& menu = OpenMenu();
    EXPECT_EQ(menu.tableView->NumberOfRowsInSection(0), 7);
    // Row 5 leads to the points once somebody is logged in, as the table below says; with nobody
    // logged in it has to lead to the login.
    platform::UserTapRow(*menu.tableView, {0, 5});
    RunUntilIdle();
    EXPECT_EQ(SelectedStackNames().back(), "ClientLoginView") << "whatever row";
    // The login screen is popped so that the menu is on top again when its rows are tapped below.
    SelectedStack().PopViewController(false);
    RunUntilIdle();
    LogIn(std::string(kFirst.number));
    // Five of the seven rows, with the screen each one opens; rows 2 and 3 are not tapped. The row
    // number also picks the expected title, so row 5 must open MyIntegralView titled with
    // kMyMobileGroupKeys[5].
    const std::vector<std::pair<int, std::string>> rows = {{0, "MyFeeUseInfo"},
                                                           {1, "MyPackageView"},
                                                           {4, "MyZumoraListView"},
                                                           {5, "MyIntegralView"},
                                                           {6, "MyBillListVIew"}};
    for (const auto& [row, name] : rows) {
        SCOPED_TRACE(name);
        platform::UserTapRow(*menu.tableView, {0, row});
        RunUntilIdle();
        EXPECT_EQ(SelectedStackNames().back(), name);
        EXPECT_EQ(TopScreen()->Title(), std::string(account_texts::kMyMobileGroupKeys[row]));
        SelectedStack().PopViewController(false);
        RunUntilIdle();
        // Back on the menu, the tapped row must not stay selected.
        EXPECT_FALSE(menu.tableView->IndexPathForSelectedRow().has_value());
    }
}

// The points row promises what its screen shows: each thing its subtitle names ("…、…与…") is on
// the points screen.
TEST_F(AccountScreensTest, ThePointsRowsSubtitleNamesWhatItsScreenShows) {
    Start();
    LogIn(std::string(kFirst.number));
    auto& menu = OpenMenu();
    const std::string shown = Screen();
    // The menu draws a row as title, " | ", subtitle, " >". The title with the bar after it marks
    // where the subtitle starts.
    const std::string lead = std::string(account_texts::kMyIntegralTitle) + " | ";
    const std::size_t start = shown.find(lead);
    ASSERT_NE(start, std::string::npos) << shown;
    const std::size_t from = start + lead.size();
    // The second argument of substr is a length, hence the subtraction: from the row "T | a、b与c >"
    // this cuts "a、b与c".
    const std::string subtitle = shown.substr(from, shown.find(" >", from) - from);
    platform::UserTapRow(*menu.tableView, {0, 5});
    FirstRefresh();
    ASSERT_EQ(SelectedStackNames().back(), "MyIntegralView");
    const std::string screen = Screen();
    constexpr std::string_view kComma = "、", kAnd = "与";
    std::string list = subtitle;
    // Turns "a、b与c" into "a、b、c", so that one separator is left to split at. The loop ends because
    // the replacement contains no "与".
    for (std::size_t at; (at = list.find(kAnd)) != std::string::npos;) list.replace(at, kAnd.size(), kComma);
    std::vector<std::string> named;
    // Splits "a、b、c" into three names. For the last one find gives npos, and npos - from is a
    // length that substr cuts down to the rest of the string; the name is therefore stored before
    // the break. Steps go by kComma.size() because the separator takes several bytes in UTF-8.
    for (std::size_t from = 0, at;; from = at + kComma.size()) {
        at = list.find(kComma, from);
        named.push_back(list.substr(from, at - from));
        if (at == std::string::npos) break;
    }
    for (const std::string& thing : named)
        EXPECT_THAT(screen, HasSubstr(thing)) << "the row says " << subtitle;
}

TEST_F(AccountScreensTest, TheScreenTitlesAreTheGroupKeysOfTheShippedFunctions) {
    Start();
    auto functions = orlen::MyMobileFunctionCatalog::Instance();
    functions->EnsureLoaded();
    // With an empty catalog the loop below would pass without having compared anything.
    ASSERT_GT(functions->Count(), 0);
    const auto& keys = account_texts::kMyMobileGroupKeys;
    for (const auto& entry : functions->Items())
        EXPECT_NE(std::find(std::begin(keys), std::end(keys), entry->GroupKey()), std::end(keys))
            << entry->GroupKey();
}

// Nobody logs in here, and yet neither of the two tapped rows leads to the login, unlike in the
// home area.
TEST_F(AccountScreensTest, OutsideTheHomeAreaAGroupOfOneFunctionGoesStraightToSmsSending) {
    SessionHub::Instance().SetAreaCode("22");
    SessionHub::Instance().SetSubAreaCode("221");
    Start();
    auto& menu = OpenMenu();
    platform::UserTapRow(*menu.tableView, {0, 6});
    RunUntilIdle();
    EXPECT_EQ(SelectedStackNames().back(), "BusinessSmsSendView") << "one bill function, no list";
    SelectedStack().PopViewController(false);
    RunUntilIdle();
    platform::UserTapRow(*menu.tableView, {0, 0});
    RunUntilIdle();
    EXPECT_EQ(SelectedStackNames().back(), "OtherMyMobileListView") << "two fee functions, listed";
    EXPECT_EQ(TopScreen()->Title(), std::string(account_texts::kMyMobileGroupKeys[0]));
}

// ---- The fees tab.

TEST_F(AccountScreensTest, TheFeesTabSendsNobodyToTheLoginWithoutABackButtonAndReturnsAfterIt) {
    Start();
    SelectTab(2);
    // The names run from the root to the top: the login lies over the fees screen, which stays the
    // root of its tab.
    EXPECT_THAT(SelectedStackNames(), ElementsAre("MyFeeInfo", "ClientLoginView"));
    auto* login = TopAs<ClientLoginView>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->CloseButton(), nullptr) << "no way back to an empty fees tab";
    (void)Screen();
    platform::UserType(*login->NumberField(), std::string(kFirst.number));
    platform::UserType(*login->PasswordField(), std::string(kFirst.password));
    platform::UserEndEditing();
    platform::UserTapBarButton(*login->SubmitButton());
    RunUntilIdle();
    Advance(3.1);
    Settle();
    // After a successful login the login screen has left the stack by itself; the test pops
    // nothing.
    EXPECT_THAT(SelectedStackNames(), ElementsAre("MyFeeInfo"));
    FirstRefresh();
    // One query of each kind, although the tab was first shown with nobody logged in and then
    // again after the login.
    EXPECT_EQ(Sent(commands::kQueryFeeInfo), 1);
    EXPECT_EQ(Sent(commands::kQueryPackageInfo), 1);
    EXPECT_THAT(Screen(), HasSubstr("剩余：174分钟，共计300分钟"));
    EXPECT_THAT(Screen(), HasSubstr("当前可用余额"));
}

// The stack's own bar hides while the tab is shown, and the screen's view grows by its height:
// the table fills that room too, from under the screen's own bar down to the tab bar.
TEST_F(AccountScreensTest, TheFeesTableReachesFromItsOwnBarToTheTabBar) {
    Start();
    LogIn(std::string(kFirst.number));
    SelectTab(2);
    FirstRefresh();
    auto& fees = dynamic_cast<MyFeeInfo&>(*SelectedStack().RootViewController());
    // Both frames are taken in window coordinates, since the table and the two bars do not share a
    // parent view whose coordinates could be compared.
    const platform::Rect table = fees.tableView->FrameInWindow();
    EXPECT_DOUBLE_EQ(table.Y(), fees.OwnBar()->FrameInWindow().MaxY());
    EXPECT_DOUBLE_EQ(table.MaxY(), App().TabBarController()->GetTabBar()->FrameInWindow().Y());
}

TEST_F(AccountScreensTest, ThePackageBarsShowTheRemainingShare) {
    // The arguments are used and total: (300 - 126) / 300 = 174 / 300 = 0.58. The result is held
    // between 0 and 1: 120 of 100 would give -0.2 and becomes 0, while -5 of 100 would give 1.05
    // and becomes 1.
    EXPECT_FLOAT_EQ(RemainingShare(126, 300), 0.58f);
    EXPECT_FLOAT_EQ(RemainingShare(150, 150), 0.0f);
    EXPECT_FLOAT_EQ(RemainingShare(0, 100), 1.0f);
    EXPECT_FLOAT_EQ(RemainingShare(5, 0), 0.0f) << "no division by a total of 0";
    EXPECT_FLOAT_EQ(RemainingShare(120, 100), 0.0f) << "over the total";
    EXPECT_FLOAT_EQ(RemainingShare(-5, 100), 1.0f);
}

TEST_F(AccountScreensTest, EachAppearanceWithAForeignCacheSchedulesAFirstRefresh) {
    Start();
    LogIn(std::string(kThird.number));
    // The tab appears twice before a second has passed. No query has run by then, so both
    // appearances find a cache that is not this subscriber's and each schedules a timer.
    SelectTab(2);
    SelectTab(0);
    SelectTab(2);
    auto& fees = dynamic_cast<MyFeeInfo&>(*SelectedStack().RootViewController());
    EXPECT_EQ(fees.FirstRefreshesScheduled(), 2);
    FirstRefresh();
    // Both timers have fired by now. The first one's query made the cache current, and the second
    // one must notice that instead of asking again.
    EXPECT_EQ(Sent(commands::kQueryFeeInfo), 1) << "the second finds the cache current";
    auto cell = fees.tableView->CellForRowAtIndexPath({1, 0});
    ASSERT_NE(cell, nullptr);
    // The bar has to be the first subview of the row's content; at(0) throws if the row has none.
    auto* bar =
        dynamic_cast<kavrin::pova::common::KVNProgressBar*>(cell->ContentView()->Subviews().at(0).get());
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->TargetProgress(), 0.0f) << "minutes used up";
}

TEST_F(AccountScreensTest, EmptyPackageNamesAreStoredWithFallbacks) {
    // A successful reply with a count but no names, so that whatever text is found later must be a
    // fallback.
    kavrin::pova::pelcor::PelcorPackageInfoResponse unnamed;
    unnamed.SetResult(kavrin::pova::pelcor::PelcorResultCode::Success);
    unnamed.SetPackageCount1(10);
    Service().Script(commands::kQueryPackageInfo, ScriptedReply::Reply(unnamed));
    Start();
    LogIn(std::string(kFirst.number));
    auto& package = Push<MyPackageView>();
    FirstRefresh();
    // The fallbacks are looked for in the session's module and not just on the screen; the section
    // header has to show the same stored text.
    auto& module = SessionHub::Instance().PackageModule();
    EXPECT_EQ(module.PackageText1(), account_texts::kPackageItem1Stored);
    EXPECT_EQ(module.PackageText3(), account_texts::kPackageItem3Stored);
    EXPECT_EQ(package.tableView->Source()->TitleForHeaderInSection(*package.tableView, 0),
              account_texts::kPackageItem1Stored);
}

// ---- Points and package.

TEST_F(AccountScreensTest, PointsAreQueriedOnceAndACurrentCacheIsShownWithoutAQuery) {
    Start();
    LogIn(std::string(kFirst.number));
    Push<MyIntegralView>();
    FirstRefresh();
    EXPECT_THAT(Screen(), HasSubstr("3260"));
    GoBack();
    // A new screen object, so the points it shows can come from nowhere but the session's cache.
    Push<MyIntegralView>();
    // Gives a first refresh scheduled by mistake the time to fire before the queries are counted.
    FirstRefresh();
    EXPECT_EQ(Sent(commands::kQueryPoints), 1);
    EXPECT_THAT(Screen(), HasSubstr("3260"));
}

TEST_F(AccountScreensTest, RefreshingThePointsOfflineEmptiesThem) {
    Start();
    LogIn(std::string(kFirst.number));
    auto& points = Push<MyIntegralView>();
    FirstRefresh();
    Service().Script(commands::kQueryPoints, ScriptedReply::Undecodable());
    // The button clears the shown data before it asks. As the reply cannot be decoded, nothing
    // takes their place, and the old 3260 must be gone rather than stay as if it were up to date.
    platform::UserTapBarButton(*points.RefreshButton());
    Settle();
    if (!platform::AlertView::VisibleAlerts().empty()) PressAlertButton(0);
    EXPECT_THAT(Screen(), Not(HasSubstr("3260")));
    EXPECT_TRUE(points.RefreshButton()->Enabled());
}

TEST_F(AccountScreensTest, RefreshingThePackageOfflineEmptiesIt) {
    Start();
    LogIn(std::string(kFirst.number));
    auto& package = Push<MyPackageView>();
    FirstRefresh();
    Service().Script(commands::kQueryPackageInfo, ScriptedReply::Undecodable());
    platform::UserTapBarButton(*package.RefreshButton());
    Settle();
    if (!platform::AlertView::VisibleAlerts().empty()) PressAlertButton(0);
    // The session's cached module is emptied as well, so a screen opened later cannot bring the
    // old package back.
    EXPECT_EQ(SessionHub::Instance().PackageModule().PackageText1(), "");
    EXPECT_TRUE(package.RefreshButton()->Enabled());
}

// A refresh whose overlay cannot be shown (the screen cannot be drawn) asks nothing: the rows
// shown stay, the button is usable again, and the screen says that the query failed.
TEST_F(AccountScreensTest, ARefreshThatCannotBeginKeepsTheRowsAndTheButton) {
    // The screen by its common base, for the button and the overlay, and its table apart, taken
    // from the concrete type. Both pointers are good while the screen is on the stack, that is
    // until the GoBack at the end of each round.
    struct Opened {
        AccountQueryScreen* screen;
        platform::TableView* table;
    };
    struct Case {
        const char* name;
        // Called inside the loop, after the login, so each screen is pushed when its turn comes
        // and not while the table of cases is built.
        std::function<Opened()> open;
        std::string_view command;
        const char* shown;
    };
    const Case cases[] = {
        {"points",
         [this] {
             auto& points = Push<MyIntegralView>();
             return Opened{&points, points.tableView.get()};
         },
         commands::kQueryPoints, "3260"},
        {"package",
         [this] {
             auto& package = Push<MyPackageView>();
             return Opened{&package, package.tableView.get()};
         },
         commands::kQueryPackageInfo, "剩余：174分钟，共计300分钟"},
        {"fee usage",
         [this] {
             auto& usage = Push<MyFeeUseInfo>();
             return Opened{&usage, usage.tableView.get()};
         },
         commands::kQueryFeeInfo, "当前可用余额"},
    };
    Start();
    LogIn(std::string(kFirst.number));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Opened opened = c.open();
        FirstRefresh();
        ASSERT_THAT(Screen(), HasSubstr(c.shown));
        // Each screen has sent its first query by now and alerts of earlier rounds are still
        // listed, so both numbers are noted here and compared after the tap.
        const int sent = Sent(c.command);
        const auto alerts = platform::AlertView::ShownAlerts().size();
        {
            // The handler throws at a display flush, which makes the overlay's Start throw inside
            // BeginQuery. The connection ends with the block, so the alert and the rows can be
            // drawn again afterwards.
            platform::ScopedConnection failingFlush =
                platform::Display::Flushed().Connect([] { throw std::runtime_error("屏幕无法刷新"); });
            Tap("刷新");
        }
        // The tap disabled the button and EndQuery was never reached; it is the failure branch of
        // BeginQuery that enables it again.
        EXPECT_TRUE(opened.screen->RefreshButton()->Enabled());
        EXPECT_TRUE(opened.screen->Busy()->Hidden());
        EXPECT_EQ(Sent(c.command), sent);
        ASSERT_EQ(platform::AlertView::ShownAlerts().size(), alerts + 1);
        const auto& shown = platform::AlertView::ShownAlerts().back();
        EXPECT_EQ(shown.title, "提示");
        EXPECT_EQ(shown.message, "查询失败，请稍后再试。");
        PressAlertButton(0);
        // As the table draws its rows next.
        opened.table->ReloadData();
        EXPECT_THAT(Screen(), HasSubstr(c.shown));
        GoBack();
    }
}

// ---- Bills.

TEST_F(AccountScreensTest, TheBillListCountsBackFromTheClocksMonthAndClampsTheDay) {
    Start();
    // One month before 31 March there is no 31 February. The day must be cut to the month's last,
    // the 28th in 2027; a date that ran over into March would give row 0 the key 202703. Row 2
    // lies three months back and so crosses into 2026.
    Harness().Clock().Set(kavrin::DateTime(2027, 3, 31, 9, 0, 0).ToTimePoint());
    EXPECT_EQ(MyBillListVIew::MonthKey(0), "202702");
    EXPECT_EQ(MyBillListVIew::MonthKey(1), "202701");
    EXPECT_EQ(MyBillListVIew::MonthKey(2), "202612");
    EXPECT_EQ(MyBillListVIew::MonthKey(5), "202609");
    EXPECT_EQ(MyBillListVIew::MonthText(0), "2027年02月");
}

TEST_F(AccountScreensTest, AMonthsBillIsQueriedOnceAndThenComesFromTheRegistry) {
    Start();
    LogIn(std::string(kFirst.number));
    auto& list = Push<MyBillListVIew>();
    (void)Screen();
    platform::UserTapRow(*list.tableView, {0, 0});
    RunUntilIdle();
    auto* detail = TopAs<MyBillDetailView>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->BillMonth(), MyBillListVIew::MonthKey(0));
    FirstRefresh();
    ASSERT_NE(detail->Module(), nullptr);
    EXPECT_GT(detail->Module()->Items()->Total(), 0);
    EXPECT_THAT(Screen(), HasSubstr("套餐及固定费"));
    GoBack();
    // The list has kept the opened row as its selected one, so the check mark is there on the way
    // back.
    EXPECT_EQ(list.tableView->CellForRowAtIndexPath({0, 0})->Accessory(), platform::CellAccessory::Checkmark);
    platform::UserTapRow(*list.tableView, {0, 0});
    RunUntilIdle();
    // The second detail screen finds the bill in the registry as it loads and schedules no
    // refresh; the time is let pass to show that no second query follows.
    FirstRefresh();
    EXPECT_EQ(Sent(commands::kQueryBillDetail), 1);
    EXPECT_NE(TopAs<MyBillDetailView>()->Module(), nullptr);
}

TEST_F(AccountScreensTest, ABillWithATotalOfZeroIsIgnored) {
    // The result is a success but the total is left unset. Query takes a bill only with a total
    // above 0, so no module is made and the section for the lines is missing.
    kavrin::pova::pelcor::PelcorBillDetailResponse empty;
    empty.SetResult(kavrin::pova::pelcor::PelcorResultCode::Success);
    Service().Script(commands::kQueryBillDetail, ScriptedReply::Reply(empty));
    Start();
    LogIn(std::string(kFirst.number));
    auto& detail = Push<MyBillDetailView>();
    FirstRefresh();
    EXPECT_EQ(detail.Module(), nullptr);
    EXPECT_EQ(detail.tableView->NumberOfSections(), 1);
}

// A sub-line of the bill names itself in a label of its own, at the system font size, as its
// amount does.
TEST_F(AccountScreensTest, ABillsSubLinesUseTheSystemFontSize) {
    auto& detail = OpenFetchedBill();
    ASSERT_NE(detail.Module(), nullptr);
    int subLines = 0;
    for (int row = 0; row < detail.tableView->NumberOfRowsInSection(1); ++row) {
        // Asked of the data source itself, which builds a cell for any row, whether it is on the
        // screen or not.
        auto cell = detail.tableView->Source()->CellForRowAtIndexPath(*detail.tableView, {1, row});
        for (const auto& view : cell->ContentView()->Subviews()) {
            auto name = std::dynamic_pointer_cast<platform::Label>(view);
            // Skips the cell's own two labels. What is left is the label that the data source adds
            // to lines whose kind is not 1.
            if (!name || name == cell->TextLabel() || name == cell->DetailTextLabel()) continue;
            ++subLines;
            EXPECT_EQ(name->GetFont().size, platform::Font::kSystemFontSize);
            EXPECT_EQ(cell->DetailTextLabel()->GetFont().size, platform::Font::kSystemFontSize);
        }
    }
    EXPECT_GT(subLines, 0) << "the demo bill has sub-lines";
}

TEST_F(AccountScreensTest, ABillOpenedWithNobodyLoggedInSaysSoInChinese) {
    Start();
    OpenBill();
    // With nobody logged in the screen loads without a module, so the first refresh is scheduled
    // all the same; its Query refuses before a request is sent, and its own alert gives the
    // reason.
    FirstRefresh();
    ASSERT_FALSE(platform::AlertView::ShownAlerts().empty());
    EXPECT_EQ(platform::AlertView::ShownAlerts().back().message, "账单详情查询失败，原因：您还没有登录");
}

// The refresh reports the failures of its query itself; what escapes it (here the screen that
// cannot be drawn as the overlay starts) the first refresh reports in an alert of its own.
TEST_F(AccountScreensTest, AFirstBillRefreshThatFailsShowsItsOwnAlert) {
    Start();
    LogIn(std::string(kFirst.number));
    auto& detail = OpenBill();
    {
        // Stays connected while the timer fires, so the refresh fails at the overlay and never
        // gets as far as Query. That is why the alert carries the bare error text, without the
        // lead of a failed bill query.
        platform::ScopedConnection failingFlush =
            platform::Display::Flushed().Connect([] { throw std::runtime_error("屏幕无法刷新"); });
        FirstRefresh();
    }
    ASSERT_NE(platform::inspect::VisibleAlert(), nullptr);
    const auto& shown = platform::AlertView::ShownAlerts().back();
    EXPECT_EQ(shown.title, "查询出错了");
    EXPECT_EQ(shown.message, "屏幕无法刷新");
    EXPECT_THAT(shown.buttons, ElementsAre("我知道了。"));
    EXPECT_EQ(detail.Module(), nullptr);
    EXPECT_EQ(Sent(commands::kQueryBillDetail), 0);
    PressAlertButton(0);
    EXPECT_EQ(platform::inspect::VisibleAlert(), nullptr);
    ASSERT_NE(detail.Busy(), nullptr);
    // Start had begun when the flush threw, and EndQuery does not run on this path, so the overlay
    // must be hidden without it.
    EXPECT_TRUE(detail.Busy()->Hidden()) << "no overlay is left over the bill";
}

// The session replaces its bill registry on a memory warning and on a logout; an open bill
// keeps what it shows while that is still the subscriber's, and draws no freed module.
TEST_F(AccountScreensTest, AnOpenBillOutlivesAMemoryWarning) {
    auto& detail = OpenFetchedBill();
    ASSERT_NE(detail.Module(), nullptr);
    platform::UserMemoryWarning();
    RunUntilIdle();
    // Scrolling makes the table ask for further rows, which read the bill through Module() after
    // the registry has been replaced. The detail screen's own shared_ptr keeps the module alive
    // for them.
    platform::UserScroll(*detail.tableView, 200);
    RunUntilIdle();
    EXPECT_THAT(Screen(), HasSubstr("套餐及固定费"));
    EXPECT_EQ(detail.tableView->NumberOfSections(), 2);
    EXPECT_EQ(Sent(commands::kQueryBillDetail), 1);
}

TEST_F(AccountScreensTest, AnOpenBillShowsNothingOfTheSubscriberAfterALogout) {
    auto& detail = OpenFetchedBill();
    ASSERT_NE(detail.Module(), nullptr);
    // From here on Module() gives null because nobody is logged in, although module_ still holds
    // the bill.
    SessionHub::Instance().Logout();
    // Rows drawn now find no bill; the rows on the screen stay until it is shown again.
    platform::UserScroll(*detail.tableView, 200);
    RunUntilIdle();
    EXPECT_EQ(detail.Module(), nullptr);
    // Covering the bill with a blank screen and going back makes it appear again, and
    // ViewDidAppear reloads the table: section 1 is gone and the lines with it.
    SelectedStack().PushViewController(std::make_shared<platform::ViewController>(), false);
    RunUntilIdle();
    GoBack();
    EXPECT_EQ(detail.tableView->NumberOfSections(), 1);
    EXPECT_THAT(Screen(), Not(HasSubstr("套餐及固定费")));
}

}  // namespace
}  // namespace application
