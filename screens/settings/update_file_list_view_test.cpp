/*
 * Runs the update list screen against a demo service whose offered files each test puts in place.
 * The kept reply of BusinessUpdateManager is the state that screen, table source and updater
 * share, and it decides the path: with groups in it the screen lists them at once, without them it
 * runs a check as it appears. Tests therefore either let start-up fill the reply or clear it
 * before opening the list, and some shrink it behind the screen's back. Checks are counted at the
 * service, as differences around the step under test.
 */
#include "screens/settings/update_file_list_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "app/testing/screen_fixture.h"
#include "appdata/app_settings.h"
#include "platform/http/http_client.h"
#include "platform/testing/inspection.h"
#include "platform/ui/quit_request.h"
#include "platform/ui/user_input.h"
#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_responses.h"
#include "testsupport/loopback_ports.h"
#include "transfer/update/business_update_manager.h"
#include "transfer/update/business_updater.h"

namespace application {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
namespace commands = kavrin::pova::pelcor::commands;
namespace orlen = kavrin::pova::orlen;

class UpdateFileListViewTest : public testing::ScreenTest {
protected:
    // Three groups of 2048, 1536 and 100 bytes, offered at start-up and accepted.
    void OpenFromTheNewFilesAlert() {
        // The files must be there before Launch, because the start-up check is what finds them.
        PutUpdateFile("alpha/data/a.xml", 2048);
        PutUpdateFile("beta/data/b.xml", 1536);
        PutUpdateFile("gamma/data/c.xml", 100);
        // No new client version to offer over the list.
        kavrin::pova::pelcor::PelcorStartupCheckResponse startup;
        startup.SetResult(kavrin::pova::pelcor::PelcorResultCode::Success);
        startup.SetLatestVersion("2.1.0");
        startup.SetCheckBusinessUpdate(true);
        Service().Script(commands::kStartupCheck, halvex::demo::ScriptedReply::Reply(startup));
        Launch();
        SelectTab(4);
        Advance(1.0);
        ASSERT_NE(platform::inspect::VisibleAlert(), nullptr);
        // Buttons count from 0; the second one accepts and opens the list.
        PressAlertButton(1);
        list = TopAs<UpdateFileListView>();
        ASSERT_NE(list, nullptr);
    }
    // Expects Launch to have run already, which lets a test change the kept reply or the offered
    // files between start-up and the screen's opening.
    void OpenFromTheSettingsMenu() {
        SelectTab(4);
        Tap("数据更新");
        list = TopAs<UpdateFileListView>();
        ASSERT_NE(list, nullptr);
    }
    // Fetched anew on each call because a refresh installs a new source; a reference kept across
    // one would dangle. The cast to a reference throws if the table holds another kind of source.
    UpdateFileListViewSource& Source() {
        return dynamic_cast<UpdateFileListViewSource&>(*list->tableView->Source());
    }
    std::string Detail(int row) {
        auto cell = list->tableView->CellForRowAtIndexPath({0, row});
        return cell ? cell->DetailTextLabel()->Text() : std::string("<no cell>");
    }
    bool Ticked(int row) {
        auto cell = list->tableView->CellForRowAtIndexPath({0, row});
        return cell && cell->Accessory() == platform::CellAccessory::Checkmark;
    }
    // The group's name is a label of its own in the row, not the row's text.
    void TapRow(int row) {
        platform::UserTapRow(*list->tableView, {0, row});
        RunUntilIdle();
    }
    void PressStart() {
        platform::UserTapBarButton(*list->StartButton());
        RunUntilIdle();
    }
    // Includes checks sent at start-up, so tests compare with a count taken just before their own
    // step.
    int Checks() {
        const auto received = Service().ReceivedCommands();
        return static_cast<int>(std::count(received.begin(), received.end(), commands::kCheckDataUpdate));
    }

    UpdateFileListView* list = nullptr;
};

TEST_F(UpdateFileListViewTest, SizesAreWholeKibibytesAndTheTotalFollowsTheTicks) {
    OpenFromTheNewFilesAlert();
    const std::string screen = Screen();
    EXPECT_THAT(screen, HasSubstr("alpha"));
    EXPECT_THAT(screen, HasSubstr("gamma"));
    EXPECT_THAT(screen, HasSubstr("开始更新"));
    // Three groups and the total row.
    ASSERT_EQ(list->tableView->NumberOfRowsInSection(0), 4);
    EXPECT_EQ(Detail(0), "2 KB");
    EXPECT_EQ(Detail(1), "1 KB");
    EXPECT_EQ(Detail(2), "0 KB");
    // The total is divided once, after summing: 2048 + 1536 + 100 = 3684 bytes, and 3684 / 1024
    // cuts to 3. It is not the sum of the rounded rows.
    EXPECT_EQ(Detail(3), "3 KB") << "3684 bytes";
    EXPECT_THAT(screen, HasSubstr("合计"));
    EXPECT_TRUE(Ticked(0) && Ticked(1) && Ticked(2));

    TapRow(0);
    EXPECT_FALSE(Ticked(0));
    // 3684 - 2048 = 1636 bytes, which the total row shows as 1 KB.
    EXPECT_EQ(Source().TotalSize(), 1636);
    EXPECT_EQ(Detail(3), "1 KB");
    EXPECT_FALSE(list->tableView->IndexPathForSelectedRow().has_value());
    // The total row is no group: a tap there changes nothing.
    TapRow(3);
    EXPECT_EQ(Source().TotalSize(), 1636);
    // Drawn again, the rows keep their ticks and the total stays.
    list->tableView->ReloadData();
    EXPECT_FALSE(Ticked(0));
    EXPECT_TRUE(Ticked(1));
    EXPECT_EQ(Detail(3), "1 KB");
    // These are positions in the reply, not among the ticked rows, so unticking row 0 does not
    // shift them.
    EXPECT_THAT(Source().TickedGroups(), ElementsAre(1, 2));
    TapRow(0);
    EXPECT_TRUE(Ticked(0));
    EXPECT_EQ(Source().TotalSize(), 3684);
}

TEST_F(UpdateFileListViewTest, NothingTickedIsRefusedAndStartsNoUpdate) {
    OpenFromTheNewFilesAlert();
    for (int row : {0, 1, 2}) TapRow(row);
    EXPECT_EQ(Source().TotalSize(), 0);
    PressStart();
    ASSERT_NE(platform::inspect::VisibleAlert(), nullptr);
    EXPECT_THAT(Screen(), HasSubstr("请至少选择一组要更新的数据"));
    // The empty choice is caught before the updater is created, so a null pointer proves that no
    // update began.
    EXPECT_EQ(list->Updater(), nullptr);
    PressAlertButton(0);
    EXPECT_TRUE(list->StartButton()->Enabled());
    EXPECT_THAT(SelectedStackNames(), ElementsAre("SettingMenuView", "UpdateFileListView"));
}

TEST_F(UpdateFileListViewTest, StartHandsTheTickedGroupsToTheUpdaterWhichItKeeps) {
    OpenFromTheNewFilesAlert();
    TapRow(0);
    PressStart();
    ASSERT_NE(list->Updater(), nullptr);
    EXPECT_THAT(list->Updater()->SelectedGroups(), ElementsAre(1, 2));
    // No FTP server here: the updater tells the user, and the screen stays for another try.
    Settle();
    while (platform::inspect::VisibleAlert()) PressAlertButton(0);
    const auto* updater = list->Updater();
    PressStart();
    // The same address shows that the second start reused the updater instead of making another.
    EXPECT_EQ(list->Updater(), updater);
    Settle();
    while (platform::inspect::VisibleAlert()) PressAlertButton(0);
    EXPECT_THAT(SelectedStackNames(), ElementsAre("SettingMenuView", "UpdateFileListView"));
    EXPECT_TRUE(list->StartButton()->Enabled());
}

TEST_F(UpdateFileListViewTest, TicksBeyondTheGroupsTheReplyStillHasAreNotStarted) {
    OpenFromTheNewFilesAlert();
    TapRow(0);
    // The updater took the last group out of the kept reply meanwhile.
    orlen::BusinessUpdateManager::Instance().Response()->Groups().pop_back();
    // The flags are still false, true, true, but the reply now has two groups, so index 2 is cut
    // off and only 1 remains.
    EXPECT_THAT(Source().TickedGroups(), ElementsAre(1));
}

TEST_F(UpdateFileListViewTest, WithoutAKeptReplyTheScreenChecksAtOnceAndListsWhatItFound) {
    Launch();
    const int before = Checks();
    orlen::BusinessUpdateManager::Instance().ClearResponse();
    // Placed after start-up, so only the screen's own check can have found it.
    PutUpdateFile("halls/data/halls.xml", 1500);
    OpenFromTheSettingsMenu();
    EXPECT_EQ(Checks(), before + 1);
    EXPECT_EQ(platform::inspect::VisibleAlert(), nullptr);
    // One group and the total row.
    ASSERT_EQ(list->tableView->NumberOfRowsInSection(0), 2);
    EXPECT_THAT(Screen(), HasSubstr("halls"));
    EXPECT_EQ(Detail(1), "1 KB");
    EXPECT_TRUE(list->StartButton()->Enabled());
}

TEST_F(UpdateFileListViewTest, NoGroupsShowsTheAlertWhoseButtonLeavesTheScreen) {
    Launch();
    const int before = Checks();
    OpenFromTheSettingsMenu();
    EXPECT_EQ(Checks(), before + 1);
    // Without groups the total row goes as well, so the table is empty rather than one row long.
    EXPECT_EQ(list->tableView->NumberOfRowsInSection(0), 0);
    ASSERT_NE(platform::inspect::VisibleAlert(), nullptr);
    EXPECT_THAT(Screen(), HasSubstr("当前没有可更新的业务数据"));
    // Showing the alert does not block: the refresh has already run to its end and enabled the
    // button while the alert is still up.
    EXPECT_TRUE(list->StartButton()->Enabled());
    PressAlertButton(0);
    EXPECT_THAT(SelectedStackNames(), ElementsAre("SettingMenuView"));
}

// A check that got no usable answer was told by the request sender; the screen adds nothing
// and stays, so the user may start it again.
class FailedUpdateCheckTest : public UpdateFileListViewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FailedUpdateCheckTest, SaysNothingMoreAndKeepsTheScreen) {
    Launch();
    // Scripted after Launch, so that the screen's check meets this reply and not one made during
    // start-up.
    Service().Script(commands::kCheckDataUpdate, GetParam() ? halvex::demo::ScriptedReply::Undecodable()
                                                            : halvex::demo::ScriptedReply::Refusal());
    OpenFromTheSettingsMenu();
    ASSERT_NE(platform::inspect::VisibleAlert(), nullptr);
    for (const auto& alert : platform::inspect::AlertsShown())
        EXPECT_NE(alert.message, "当前没有可更新的业务数据");
    while (platform::inspect::VisibleAlert()) PressAlertButton(0);
    ASSERT_THAT(SelectedStackNames(), ElementsAre("SettingMenuView", "UpdateFileListView"));
    EXPECT_TRUE(list->StartButton()->Enabled());
}

// Bool yields false and true: a refusal and a reply that cannot be decoded.
INSTANTIATE_TEST_SUITE_P(UndecodableOrRefused, FailedUpdateCheckTest, ::testing::Bool());

TEST_F(UpdateFileListViewTest, StartingWithAnEmptyReplyStopsTheStartUpWatchAndChecksAgain) {
    OpenFromTheNewFilesAlert();
    // The reply object stays but has no groups, which the screen treats like having no reply at
    // all.
    orlen::BusinessUpdateManager::Instance().Response()->Groups().clear();
    const int before = Checks();
    // Without this the later expectation could pass merely because the watch had never been on.
    ASSERT_TRUE(orlen::BusinessUpdateManager::Instance().WatchForUpdates());
    PressStart();
    EXPECT_FALSE(orlen::BusinessUpdateManager::Instance().WatchForUpdates());
    EXPECT_EQ(Checks(), before + 1);
    EXPECT_EQ(list->Updater(), nullptr);
}

// The list's check blocks the main thread, where the quit command waits: with a service name
// whose first address never answers (its connect would take 4 s), a quit typed meanwhile ends
// the check at once, without telling anyone, and the main thread is free for it.
TEST_F(UpdateFileListViewTest, AQuitDuringTheChecksWaitFreesTheMainThreadAtOnce) {
    Launch();
    orlen::BusinessUpdateManager::Instance().ClearResponse();
    PutUpdateFile("halls/data/halls.xml", 1500);
    // Uses the service's own port, since the URL carries one port for both addresses of the name.
    const testsupport::UnansweredPort dead("127.0.0.2", Service().Port());
    const std::string name = "svc.halvex.test:" + std::to_string(Service().Port());
    platform::HttpClient::SetTestAddresses({name + ":127.0.0.2,127.0.0.1"});
    // The demo service's own address, its host part a name of both addresses.
    const std::string url = Service().Url();
    orlen::AppSettings::Instance().SetServiceUrl("http://" + name + url.substr(url.find('/', 7)));
    // The destructor undoes the quit request and the address table however the test ends, since
    // both are process-wide and would reach later tests.
    struct Restored {
        ~Restored() {
            platform::QuitRequest::Withdraw();
            platform::HttpClient::SetTestAddresses({});
        }
    } restored;
    const int before = Checks();

    using Clock = std::chrono::steady_clock;
    // Written by the other thread, so it is atomic; it holds the clock's bare tick count, turned
    // back into a time point below.
    std::atomic<Clock::rep> quitAt{0};
    std::thread person([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // Taken before the quit is raised, so the measured span covers the whole reaction.
        quitAt = Clock::now().time_since_epoch().count();
        platform::QuitRequest::Raise();
    });
    SelectTab(4);
    Tap("数据更新");
    // The check runs on this thread inside the tap, so getting here means that it has ended.
    const auto freed = Clock::now();
    person.join();
    // The quit comes about 0.5 s into the wait; a connect left to run its 4 s would free the
    // thread some 3.5 s later, well over the limit.
    EXPECT_LT(freed - Clock::time_point(Clock::duration(quitAt.load())), std::chrono::seconds(1));
    EXPECT_EQ(Checks(), before) << "the live address was never reached";
    EXPECT_EQ(platform::inspect::VisibleAlert(), nullptr) << "nobody is told";
}

}  // namespace
}  // namespace application
