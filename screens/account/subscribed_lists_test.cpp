// The subscribed businesses and SMS businesses against the demo service: the first query of a
// subscriber, the cached list of a second visit, the refresh button, replies without items, the
// order dates and the copy of an SMS business's fields.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/testing/screen_fixture.h"
#include "appdata/account_list_modules.h"
#include "appdata/app_settings.h"
#include "appdata/session_hub.h"
#include "platform/testing/inspection.h"
#include "platform/ui/display.h"
#include "platform/ui/user_input.h"
#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_list_responses.h"
#include "screens/account/my_mobile_business.h"
#include "screens/account/my_sms_business.h"
#include "screens/account/my_sms_business_unsubs.h"
#include "testsupport/test_files.h"
#include "tools/demo-service/demo_subscribers.h"

namespace application {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
namespace orlen = kavrin::pova::orlen;
namespace pelcor = kavrin::pova::pelcor;
namespace commands = pelcor::commands;
using halvex::demo::kDemoSubscribers;
using halvex::demo::ScriptedReply;

// The demo service lists two subscribed businesses for this number; the row counts below rely on
// that.
const std::string kSubscriber(kDemoSubscribers[0].number);
const std::string kUnsubscribed(kDemoSubscribers[2].number);  // subscribed to nothing

// Opens the two list screens in a launched app with the demo service behind it. A test logs in,
// calls Start, opens a screen and advances the clock by 1 s, which lets the scheduled first query
// go out. Replies that differ from the demo data are scripted before the query that should receive
// them.
class SubscribedListsTest : public testing::ScreenTest {
protected:
    // Launched, without the offer of the newer client that the demo service makes.
    void Start() {
        Launch();
        orlen::AppSettings::Instance().SetNewVersionAvailable(false);
    }
    template <class Screen>
    Screen& Open() {
        // This pointer ends with the call, so the returned reference depends on the navigation
        // stack keeping the screen. Don't use it after GoBack.
        auto screen = std::make_shared<Screen>();
        SelectedStack().PushViewController(screen, true);
        RunUntilIdle();
        return *screen;
    }
    // Counts over everything the service has received in the test, so the expected numbers are
    // running totals across visits and taps, not counts per step.
    long Sent(std::string_view command) {
        const auto received = Service().ReceivedCommands();
        return std::count(received.begin(), received.end(), std::string(command));
    }
    // The labels of the rows, main text and detail text.
    static std::vector<std::pair<std::string, std::string>> Rows(platform::TableView& table) {
        std::vector<std::pair<std::string, std::string>> rows;
        // The rows are asked of the source directly, so the result doesn't depend on which cells
        // are drawn. Only section 0 is read.
        auto* source = table.Source();
        for (int row = 0; row < source->NumberOfRowsInSection(table, 0); ++row) {
            auto cell = source->CellForRowAtIndexPath(table, {0, row});
            // Null when the cell has no detail line. It is turned into an empty string, so a
            // caller that must tell a missing line from an empty one has to look at the cell's
            // style.
            const auto* detail = cell->UsedDetailTextLabel();
            rows.emplace_back(cell->TextLabel()->Text(), detail ? detail->Text() : std::string());
        }
        return rows;
    }
    static orlen::MyBusinessModule& Businesses() { return orlen::SessionHub::Instance().MyBusinessModule(); }
    static orlen::MySmsBusinessModule& SmsBusinesses() {
        return orlen::SessionHub::Instance().MySmsBusinessModule();
    }
};

TEST_F(SubscribedListsTest, AFirstVisitQueriesAfterASecondAndASecondVisitShowsTheCache) {
    LogIn(kSubscriber);
    Start();
    auto& screen = Open<MyMobileBusiness>();
    // Opening alone sends nothing: the cache isn't this subscriber's, so the query is scheduled,
    // and the clock hasn't moved yet.
    EXPECT_EQ(Sent(commands::kListMyBusinesses), 0);
    EXPECT_EQ(screen.Title(), "已订业务查询");
    Advance(1.0);
    EXPECT_EQ(Sent(commands::kListMyBusinesses), 1);
    EXPECT_THAT(
        Rows(*screen.tableView),
        ElementsAre(std::pair<std::string, std::string>{"彩铃乐听", "订购日期：2011年11月05日"},
                    std::pair<std::string, std::string>{"手机上网月包30元", "订购日期：2012年01月10日"}));
    EXPECT_THAT(Screen(), HasSubstr("彩铃乐听"));
    EXPECT_FALSE(screen.tableView->AllowsSelection()) << "the rows open nothing";
    EXPECT_TRUE(screen.Busy()->Hidden());

    GoBack();
    Businesses().Clear();  // as after a memory warning: the file is what is left
    auto& again = Open<MyMobileBusiness>();
    // Twice the delay of a first query, so one that had been scheduled would have reached the
    // service by now.
    Advance(2.0);
    EXPECT_EQ(Sent(commands::kListMyBusinesses), 1) << "the cache is the subscriber's";
    // The module was emptied above and no query went out, so these two rows can only come from the
    // saved file.
    EXPECT_EQ(Rows(*again.tableView).size(), 2u);
}

// A reply without items is taken as no answer: after the refresh button, which emptied the list,
// the screen stays empty; on the first query it leaves the cache unowned, so the next visit asks
// again.
TEST_F(SubscribedListsTest, AReplyWithoutItemsReplacesNothingButTheButtonEmptiesTheList) {
    LogIn(kSubscriber);
    Start();
    auto& screen = Open<MyMobileBusiness>();
    Advance(1.0);
    ASSERT_EQ(Rows(*screen.tableView).size(), 2u);

    // A successful result with no items, as opposed to the refusal scripted further down; the
    // screen must cope with both.
    pelcor::PelcorMyBusinessListResponse empty;
    empty.SetResult(pelcor::PelcorResultCode::Success);
    Service().Script(commands::kListMyBusinesses, ScriptedReply::Reply(empty));
    Tap("刷新");
    EXPECT_EQ(Sent(commands::kListMyBusinesses), 2);
    // The button empties the module before it queries, and the empty reply puts nothing in its
    // place.
    EXPECT_TRUE(Rows(*screen.tableView).empty());
    EXPECT_THAT(Screen(), Not(HasSubstr("彩铃乐听")));
    EXPECT_TRUE(screen.RefreshButton()->Enabled());

    Service().Script(commands::kListMyBusinesses, ScriptedReply::Refusal());
    Tap("刷新");
    EXPECT_TRUE(Rows(*screen.tableView).empty()) << "a refusal keeps the emptied list";
    // An owner is set only with an accepted list. The button cleared the old one, and neither the
    // empty reply nor the refusal set a new one.
    EXPECT_EQ(Businesses().Owner(), "");
    // The refusal's alert is answered before the subscriber leaves: under it, back is no touch.
    ASSERT_NE(platform::inspect::VisibleAlert(), nullptr);
    PressAlertButton(0);

    // The third subscriber has nothing: the world's answer has no items.
    Service().Unscript(commands::kListMyBusinesses);
    GoBack();
    LogIn(kUnsubscribed);
    // The cache has no owner at this point, so the new subscriber's visit starts with a query.
    auto& third = Open<MyMobileBusiness>();
    Advance(1.0);
    EXPECT_TRUE(Rows(*third.tableView).empty());
    EXPECT_EQ(Businesses().Owner(), "") << "not taken";
    GoBack();
    Open<MyMobileBusiness>();
    Advance(1.0);
    // The first visit, the two taps on the button and the two visits of the third subscriber make
    // five.
    EXPECT_EQ(Sent(commands::kListMyBusinesses), 5) << "asked again on the next visit";
}

TEST_F(SubscribedListsTest, AListTheCacheCannotKeepIsShownAndItsSaveFailureOnlyLogged) {
    // A control character: the cache file (XML) cannot hold it.
    const std::string name = "彩铃\x07乐听";
    pelcor::PelcorMyBusinessListResponse businesses;
    businesses.SetResult(pelcor::PelcorResultCode::Success);
    pelcor::PelcorMyBusinessItem business;
    // Both lists carry the same name, so each screen goes through a failed save.
    business.SetItemText2(name);
    businesses.AddItem(business);
    pelcor::PelcorMySmsBusinessListResponse sms;
    sms.SetResult(pelcor::PelcorResultCode::Success);
    pelcor::PelcorMySmsBusinessItem smsBusiness;
    smsBusiness.SetItemText2(name);
    sms.AddItem(smsBusiness);
    Service().Script(commands::kListMyBusinesses, ScriptedReply::Reply(businesses));
    Service().Script(commands::kListMySmsBusinesses, ScriptedReply::Reply(sms));
    LogIn(kSubscriber);
    Start();
    // Taken after Start, so alerts shown during the launch don't count against the screens.
    const auto alertsBefore = platform::inspect::AlertsShown().size();

    auto& list = Open<MyMobileBusiness>();
    Advance(1.0);
    // The save throws after the module has taken the list. Query catches that and still reloads
    // the table, which is why the name is on the screen.
    EXPECT_THAT(Screen(), HasSubstr(name)) << "the table was reloaded";
    EXPECT_TRUE(list.RefreshButton()->Enabled());
    GoBack();
    Open<MySmsBusiness>();
    Advance(1.0);
    EXPECT_THAT(Screen(), HasSubstr(name));

    EXPECT_EQ(platform::inspect::AlertsShown().size(), alertsBefore) << "no alert of the screens' own";
    // The contents of all the log files are joined, so the check doesn't depend on a file's name.
    std::string diary;
    for (const auto& entry : std::filesystem::directory_iterator(Documents() / "logs"))
        diary += testsupport::ReadFile(entry.path());
    // Query writes its FailureLine before the exception's text. The two different prefixes show
    // that each screen logged its own failure.
    EXPECT_THAT(diary, HasSubstr("已订业务查询失败："));
    EXPECT_THAT(diary, HasSubstr("短信业务查询失败："));
}

// The screen cannot be drawn as the overlay starts: neither the first query nor the refresh
// button's goes out, the list shown stays, and the user hears that the query failed.
TEST_F(SubscribedListsTest, AQueryThatCannotBeginKeepsTheListAndTheButton) {
    LogIn(kSubscriber);
    Start();
    const auto alerts = platform::inspect::AlertsShown().size();
    // Takes the number of alerts expected since the start of the test, not since the last call.
    // ASSERT_EQ leaves only this lambda, before back() is read from a list of the wrong length.
    // Pressing the button closes the alert, so that the next tap can reach the screen.
    const auto failed = [&](std::size_t count) {
        const auto& shown = platform::inspect::AlertsShown();
        ASSERT_EQ(shown.size(), alerts + count);
        EXPECT_EQ(shown.back().message, "查询失败，请稍后再试。");
        PressAlertButton(0);
    };
    // The handler throws on each flush for as long as the returned pointer is held; resetting the
    // pointer disconnects it and drawing works again.
    const auto failingFlush = [] {
        return std::make_unique<platform::ScopedConnection>(
            platform::Display::Flushed().Connect([] { throw std::runtime_error("屏幕无法刷新"); }));
    };
    // Connected before the screen opens, so that it is in place when the delayed first query tries
    // to begin.
    auto flushFails = failingFlush();
    auto& screen = Open<MySmsBusiness>();
    Advance(1.0);
    EXPECT_EQ(Sent(commands::kListMySmsBusinesses), 0);
    failed(1);
    EXPECT_TRUE(screen.Busy()->Hidden());

    flushFails.reset();
    // With the handler gone this refresh succeeds, and its rows are the reference for the
    // comparison at the end.
    Tap("刷新");
    const auto listed = Rows(*screen.tableView);
    ASSERT_FALSE(listed.empty());
    flushFails = failingFlush();
    Tap("刷新");
    flushFails.reset();
    // The one query is that of the successful tap; the attempts before and after it sent nothing.
    EXPECT_EQ(Sent(commands::kListMySmsBusinesses), 1);
    failed(2);
    EXPECT_TRUE(screen.RefreshButton()->Enabled());
    // Equal rows show that the module wasn't emptied: with no query sent, a cleared list would
    // have stayed empty.
    EXPECT_EQ(Rows(*screen.tableView), listed);
    EXPECT_THAT(Screen(), HasSubstr(listed.front().first));
}

TEST_F(SubscribedListsTest, OnlyAnOrderDateOfEightCharactersIsShown) {
    struct Case {
        std::string date;
        std::string business;  // detail line of the subscribed businesses
        std::string sms;       // detail line of the SMS businesses (the fee follows)
    };
    // Length is counted in characters, not bytes: the full-width date has eight characters but 24
    // bytes in UTF-8, and it is shown. Dates of seven, nine and no characters are left out. The
    // SMS line then holds the fee alone, without the spaces that otherwise part it from the date.
    const std::vector<Case> cases = {
        {"20120110", "订购日期：2012年01月10日", "订购日期：2012-01-10   3元/月"},
        {"2012011", "", "3元/月"},
        {"201201100", "", "3元/月"},
        {"", "", "3元/月"},
        {"２０１２０１１０", "订购日期：２０１２年０１月１０日", "订购日期：２０１２-０１-１０   3元/月"},
    };
    pelcor::PelcorMyBusinessListResponse businesses;
    businesses.SetResult(pelcor::PelcorResultCode::Success);
    pelcor::PelcorMySmsBusinessListResponse sms;
    sms.SetResult(pelcor::PelcorResultCode::Success);
    for (const Case& c : cases) {
        pelcor::PelcorMyBusinessItem item;
        // The date is part of the name, so every row can be told apart and matched to its case.
        item.SetItemText2("业务" + c.date);
        item.SetItemText4(c.date);
        businesses.AddItem(item);
        pelcor::PelcorMySmsBusinessItem smsItem;
        smsItem.SetItemText2("短信" + c.date);
        smsItem.SetItemText4(c.date);
        smsItem.SetFeeText("3元/月");
        sms.AddItem(smsItem);
    }
    // Neither a usable date nor a fee, so its detail text must be empty. It is added to the SMS
    // list only, which therefore has one row more than there are cases.
    pelcor::PelcorMySmsBusinessItem bare;
    bare.SetItemText2("无资费");
    bare.SetItemText4("2012");
    sms.AddItem(bare);
    Service().Script(commands::kListMyBusinesses, ScriptedReply::Reply(businesses));
    Service().Script(commands::kListMySmsBusinesses, ScriptedReply::Reply(sms));
    LogIn(kSubscriber);
    Start();

    auto& list = Open<MyMobileBusiness>();
    Advance(1.0);
    const auto rows = Rows(*list.tableView);
    // Stops the test on a wrong count, since the loop indexes the rows by case.
    ASSERT_EQ(rows.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].date);
        EXPECT_EQ(rows[i].first, "业务" + cases[i].date);
        EXPECT_EQ(rows[i].second, cases[i].business);
        auto cell =
            list.tableView->Source()->CellForRowAtIndexPath(*list.tableView, {0, static_cast<int>(i)});
        // Rows gives an empty string both for a missing detail line and for an empty one, so the
        // style is checked to prove that the line is missing.
        EXPECT_EQ(cell->Style(),
                  cases[i].business.empty() ? platform::CellStyle::Default : platform::CellStyle::Subtitle)
            << "the name alone";
    }
    GoBack();

    auto& smsList = Open<MySmsBusiness>();
    Advance(1.0);
    const auto smsRows = Rows(*smsList.tableView);
    ASSERT_EQ(smsRows.size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].date);
        EXPECT_EQ(smsRows[i].second, cases[i].sms);
    }
    EXPECT_EQ(smsRows.back(), (std::pair<std::string, std::string>{"无资费", ""}));
}

TEST_F(SubscribedListsTest, AnSmsBusinessIsCopiedFieldByFieldAndOnlyACancellableOneOpens) {
    pelcor::PelcorMySmsBusinessListResponse reply;
    reply.SetResult(pelcor::PelcorResultCode::Success);
    // The text fields each get a value of their own, so a field copied from the wrong source would
    // show up in the comparisons below.
    pelcor::PelcorMySmsBusinessItem item;
    item.SetItemId("id-1");
    item.SetBusinessCode("NP5001");
    item.SetItemType("type-3");
    item.SetSmsText1("sms-4");
    item.SetSmsText2("sms-5");
    item.SetItemText2("珀瓦晨报");
    item.SetItemText3("text-7");
    item.SetItemText4("20111201");
    item.SetFeeText("fee-9");
    item.SetFlag(true);
    reply.AddItem(item);
    // The same object is changed and added again. The first entry must keep its own name and flag,
    // which the checks of both copies confirm.
    item.SetItemText2("账单短信");
    item.SetFlag(false);
    reply.AddItem(item);
    Service().Script(commands::kListMySmsBusinesses, ScriptedReply::Reply(reply));
    LogIn(kSubscriber);
    Start();
    auto& screen = Open<MySmsBusiness>();
    EXPECT_EQ(screen.Title(), "短信业务管理");
    Advance(1.0);

    ASSERT_EQ(SmsBusinesses().Items().Count(), 2);
    EXPECT_EQ(SmsBusinesses().Owner(), kSubscriber);
    // Refers into the session's module, so it is good only while that list isn't cleared or
    // replaced.
    const orlen::MySmsBusinessItem& copy = *SmsBusinesses().Items().GetItem(0);
    EXPECT_EQ(copy.ItemId(), "id-1");
    EXPECT_EQ(copy.BusinessCode(), "NP5001");
    EXPECT_EQ(copy.ItemType(), "type-3");
    EXPECT_EQ(copy.SmsText1(), "sms-4");
    EXPECT_EQ(copy.ItemText2(), "珀瓦晨报");
    EXPECT_EQ(copy.ItemText3(), "text-7");
    EXPECT_EQ(copy.ItemText4(), "20111201");
    EXPECT_EQ(copy.FeeText(), "fee-9");
    EXPECT_TRUE(copy.Flag());
    EXPECT_FALSE(SmsBusinesses().Items().GetItem(1)->Flag());

    // Row 1 is the business whose flag is false; it carries the arrow although tapping it leads
    // nowhere.
    auto cell = screen.tableView->Source()->CellForRowAtIndexPath(*screen.tableView, {0, 1});
    EXPECT_EQ(cell->Accessory(), platform::CellAccessory::DisclosureIndicator) << "on every row";
    Tap("账单短信");
    EXPECT_THAT(SelectedStackNames(), ElementsAre("MainMenuView", "MySmsBusiness")) << "opens nothing";
    EXPECT_TRUE(screen.tableView->IndexPathForSelectedRow().has_value()) << "and stays selected";

    // The flag is true here, so the tap pushes the detail screen on top of the list.
    Tap("珀瓦晨报");
    EXPECT_THAT(SelectedStackNames(), ElementsAre("MainMenuView", "MySmsBusiness", "MySmsBusinessUnsubs"));
    auto* detail = TopAs<MySmsBusinessUnsubs>();
    ASSERT_NE(detail, nullptr);
    // The detail screen received the tapped item itself, not just its name.
    EXPECT_EQ(detail->Item().ItemType(), "type-3");
    EXPECT_EQ(detail->lblBusinessName->Text(), "珀瓦晨报");
    // The fee comes first and the date after it: 20111201 is split into 2011, 12 and 01 and joined
    // with the year, month and day marks, not with the dashes of the list's rows.
    EXPECT_EQ(detail->lblOrderDate->Text(), "资费标准：fee-9；订购日期为：2011年12月01日");
}

}  // namespace
}  // namespace application
