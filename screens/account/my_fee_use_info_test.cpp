/*
 * Drives the fee usage screen against a demo service and checks when queries go out, what reaches
 * the session's modules and which texts are visible. Start() launches the app and logs a demo
 * subscriber in, Open() pushes the screen, and most tests then advance the clock past the first
 * refresh delay and settle before they check. Failures come from replies scripted before the query
 * is due. The ChartLabel cases need no app and call the function directly.
 */
#include "screens/account/my_fee_use_info.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/testing/screen_fixture.h"
#include "appdata/account_list_modules.h"
#include "appdata/account_record_modules.h"
#include "appdata/session_hub.h"
#include "platform/ui/user_input.h"
#include "protocol/pelcor_constants.h"
#include "tools/demo-service/demo_subscribers.h"

namespace application {
namespace {

using halvex::demo::ScriptedReply;
using ::testing::HasSubstr;
namespace orlen = kavrin::pova::orlen;
namespace commands = kavrin::pova::pelcor::commands;
using orlen::SessionHub;

const auto& kFeeUser = halvex::demo::kDemoSubscribers[0];
// A second subscriber, for checking that the first one's cached data stay hidden after a change of
// login.
const auto& kOtherFeeUser = halvex::demo::kDemoSubscribers[1];

class MyFeeUseInfoTest : public testing::ScreenTest {
protected:
    void Start(std::string_view number) {
        Launch();
        Advance(1.1);
        // An alert left from the launch is dismissed before the login; the check is needed because
        // there may be none to press.
        if (!platform::AlertView::VisibleAlerts().empty()) PressAlertButton(0);
        LogIn(std::string(number));
    }
    // Returns with the first refresh still pending, so a test must advance the clock itself to see
    // a query.
    MyFeeUseInfo& Open() {
        SelectedStack().PushViewController(std::make_shared<MyFeeUseInfo>(), false);
        RunUntilIdle();
        auto* screen = TopAs<MyFeeUseInfo>();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    // Counts from the start of the service, not since the last call, so a repeated query shows up
    // as 2.
    int Sent(std::string_view command) {
        const auto all = Service().ReceivedCommands();
        return static_cast<int>(std::count(all.begin(), all.end(), std::string(command)));
    }
    // Reads the module rather than the screen, so it gives the order in which the periods are
    // stored.
    static std::vector<std::string> Periods() {
        std::vector<std::string> periods;
        for (const auto& item : SessionHub::Instance().FeeUseModule().Items().Items())
            periods.push_back(item.Period());
        return periods;
    }
};

TEST_F(MyFeeUseInfoTest, TheFirstQueryGoesOutASecondAfterLoadingAndFillsTheCache) {
    Start(kFeeUser.number);
    auto& screen = Open();
    EXPECT_EQ(Sent(commands::kQueryFeeInfo), 0);
    Advance(MyFeeUseInfo::kFirstRefreshSeconds + 0.1);
    Settle();
    EXPECT_EQ(Sent(commands::kQueryFeeInfo), 1);
    EXPECT_EQ(Sent(commands::kListFeeUsage), 1);
    EXPECT_TRUE(screen.Busy()->Hidden());
    auto& session = SessionHub::Instance();
    EXPECT_EQ(session.FeeInfoModule().Owner(), kFeeUser.number);
    ASSERT_EQ(session.FeeUseModule().Items().Count(), 6);
    const auto periods = Periods();
    // The check walks the list backwards: ascending from the end means descending from the front,
    // as in "201204" before "201203".
    EXPECT_TRUE(std::is_sorted(periods.rbegin(), periods.rend())) << "newest first";
    EXPECT_THAT(Screen(), HasSubstr("当前可用余额"));
    EXPECT_THAT(Screen(), HasSubstr(std::string(kFeeUser.number)));

    // The cache reloaded from its file keeps the same order, and a current cache sends nothing.
    session.FeeUseModule().Clear();
    session.FeeInfoModule().Clear();
    GoBack();
    // This pushes a new screen, whose ViewDidLoad() has to load the modules emptied above.
    Open();
    Advance(MyFeeUseInfo::kFirstRefreshSeconds + 0.1);
    Settle();
    // The one query is still that of the first opening; the reopened screen found its loaded fee
    // record current.
    EXPECT_EQ(Sent(commands::kQueryFeeInfo), 1);
    EXPECT_EQ(Periods(), periods);
}

TEST_F(MyFeeUseInfoTest, TheRefreshButtonQueriesBothAgainEvenWithACurrentCache) {
    Start(kFeeUser.number);
    auto& screen = Open();
    Advance(MyFeeUseInfo::kFirstRefreshSeconds + 0.1);
    Settle();
    // Both modules are current at this point, so only the clearing done by the button can make
    // Query() send again.
    platform::UserTapBarButton(*screen.RefreshButton());
    Settle();
    EXPECT_EQ(Sent(commands::kQueryFeeInfo), 2);
    EXPECT_EQ(Sent(commands::kListFeeUsage), 2);
    // Six and not twelve: the second reply replaces the first list instead of being added to it.
    EXPECT_EQ(SessionHub::Instance().FeeUseModule().Items().Count(), 6) << "emptied before the reply";
    EXPECT_TRUE(screen.RefreshButton()->Enabled());
}

TEST_F(MyFeeUseInfoTest, OfflineTheFeeQueryFailsAndTheListIsNotAsked) {
    Service().Script(commands::kQueryFeeInfo, ScriptedReply::Undecodable());
    Start(kFeeUser.number);
    auto& screen = Open();
    Advance(MyFeeUseInfo::kFirstRefreshSeconds + 0.1);
    Settle();
    // Query() leaves before the list request when the fee reply cannot be decoded.
    EXPECT_EQ(Sent(commands::kListFeeUsage), 0);
    // The early way out must end the busy state too, or the screen could not be refreshed again.
    EXPECT_TRUE(screen.RefreshButton()->Enabled());
    EXPECT_TRUE(screen.Busy()->Hidden());
}

TEST_F(MyFeeUseInfoTest, AnotherSubscribersCacheIsNeverShown) {
    Start(kFeeUser.number);
    Open();
    Advance(MyFeeUseInfo::kFirstRefreshSeconds + 0.1);
    Settle();
    GoBack();
    // The fee-usage module survives clearing the user data; the next subscriber must not see it.
    SessionHub::Instance().ClearUserData();
    LogIn(std::string(kOtherFeeUser.number));
    // With the second subscriber's own fee query refused, a balance text could come only from the
    // first one's record.
    Service().Script(commands::kQueryFeeInfo, ScriptedReply::Refusal());
    Open();
    EXPECT_THAT(Screen(), ::testing::Not(HasSubstr(std::string(kFeeUser.number))));
    EXPECT_THAT(Screen(), ::testing::Not(HasSubstr("当前可用余额")));
}

// The number and the notes under the figures end inside their cells, as on the fees tab.
TEST_F(MyFeeUseInfoTest, TheSummaryTextsEndInsideTheirCells) {
    Start(kFeeUser.number);
    auto& screen = Open();
    Advance(MyFeeUseInfo::kFirstRefreshSeconds + 0.1);
    Settle();
    (void)Screen();
    int labels = 0;
    for (int row = 0; row < 4; ++row) {
        auto cell = screen.tableView->CellForRowAtIndexPath({0, row});
        ASSERT_NE(cell, nullptr) << row;
        const double width = cell->ContentView()->Frame().Width();
        for (const auto& view : cell->ContentView()->Subviews()) {
            auto label = std::dynamic_pointer_cast<platform::Label>(view);
            // A label without text shows nothing, so its frame is not held against the cell's
            // width.
            if (!label || label->Text().empty()) continue;
            ++labels;
            EXPECT_LE(label->Frame().MaxX(), width) << label->Text();
        }
    }
    // The lower limit keeps the test from passing when the loop found few labels or none to
    // measure.
    EXPECT_GE(labels, 6) << "area, number, two figures with their captions, the time and the note";
}

TEST(ChartLabelTest, TheSeparatorGoesAfterTheYearAndShortLabelsStayAsTheyAre) {
    EXPECT_EQ(ChartLabel("201204"), "2012.04");
    // Four characters is the shortest label that gets the separator, here with nothing after it.
    EXPECT_EQ(ChartLabel("2012"), "2012.");
    EXPECT_EQ(ChartLabel("12"), "12");
    EXPECT_EQ(ChartLabel(""), "");
    // Characters, not bytes.
    EXPECT_EQ(ChartLabel("二〇一二年四月"), "二〇一二.年四月");
    EXPECT_EQ(ChartLabel("三月份"), "三月份");
    EXPECT_EQ(ChartLabel("2012年04月"), "2012.年04月");
}

}  // namespace
}  // namespace application
