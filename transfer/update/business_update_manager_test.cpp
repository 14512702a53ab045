/*
 * Runs the update check against a demo service on loopback and looks at which reply the manager
 * keeps. The fixture lays out dated files, points the settings at the service and, at the end,
 * joins the threads before it drops the instance. Tests either let the service answer from those
 * files or script a reply for the check command, with delays that hold a check open while another
 * thread reads, asks again or cancels. The number of check commands the service received shows how
 * many checks were really made.
 */
#include "transfer/update/business_update_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "appdata/app_settings.h"
#include "appdata/service_request_packet.h"
#include "foundation/common/date_time.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/base/temp_folder.h"
#include "platform/runloop/run_loop.h"
#include "platform/runloop/thread.h"
#include "platform/ui/alert_view.h"
#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_list_responses.h"
#include "testsupport/test_files.h"
#include "testsupport/test_ports.h"
#include "tools/demo-service/demo_service.h"
#include "uitoolkit/message_helper.h"

namespace kavrin::pova::orlen {
namespace {

using namespace std::chrono_literals;
using halvex::demo::DemoService;
using halvex::demo::ScriptedReply;
using pelcor::PelcorResultCode;
namespace commands = pelcor::commands;

// The demo service on loopback serving two update groups whose files date from April 2012; the
// client's settings point at it, with a one-second time-out. Real clock: the time-outs are real.
class BusinessUpdateManagerTest : public ::testing::Test {
protected:
    BusinessUpdateManagerTest() {
        Put("catalogue/data/business.xml", 4000);
        Put("catalogue/data/menu_home.xml", 600);
        Put("halls/data/halls.xml", 1500);
        testsupport::WriteFile(home_.Path() / "halvex.conf", "service_url = " + service_.Url() + "\n");
        AppSettings::Reset();
        AppSettings::Instance().SetRequestTimeoutSeconds(1);
        // Earlier than the files' date of 20 April 2012, so by default a check finds both groups.
        AppSettings::Instance().SetDataUpdateTime("2012-03-01 00:00:00");
    }
    ~BusinessUpdateManagerTest() override {
        // A background check works on the manager through a plain pointer, so its thread has to
        // end before Reset frees the instance.
        platform::Thread::JoinAll();
        BusinessUpdateManager::Reset();
        common::MessageHelper::OnAlertClicked(nullptr, 0);
        platform::AlertView::Reset();
        AppSettings::Reset();
    }

    void Put(const std::string& relative, std::size_t bytes) {
        const auto path = ftp_.Path() / relative;
        testsupport::WriteFile(path, std::string(bytes, 'x'));
        std::filesystem::last_write_time(
            path, std::chrono::file_clock::from_sys(DateTime(2012, 4, 20, 9, 0, 0).ToTimePoint()));
    }
    halvex::demo::DemoServiceOptions Options() const {
        halvex::demo::DemoServiceOptions options;
        options.ftpRoot = ftp_.Path();
        options.dataFolder = ftp_.Path() / ".demo-data";
        options.port = testsupport::TestListenPort();
        return options;
    }
    // Counts what reached the service, so a background start that returned early adds nothing.
    int Checks() const {
        const auto received = service_.ReceivedCommands();
        return static_cast<int>(std::count(received.begin(), received.end(), commands::kCheckDataUpdate));
    }
    static std::vector<std::string> Groups(const BusinessUpdateManager::ResponsePtr& response) {
        std::vector<std::string> names;
        // A null reply gives an empty list, so a comparison fails in the test instead of crashing
        // it.
        if (response) {
            for (const auto& group : response->Groups()) names.push_back(group.Name());
        }
        return names;
    }
    // A prepared update-check reply with one group of one file.
    static ScriptedReply Prepared(PelcorResultCode result, const std::string& group) {
        // The group is added whatever the result, so a failure reply can carry groups as well.
        pelcor::PelcorUpdateCheckResponse reply;
        reply.SetResult(result);
        reply.AddFile("/" + group + "/data/business.xml", 10, group);
        return ScriptedReply::Reply(reply);
    }

    // Members are built in this order and destroyed in reverse: Options() reads ftp_'s path while
    // service_ is built, and folders_ needs home_. The constructor's body runs after all of them.
    platform::TempFolder ftp_;
    DemoService service_{Options()};
    platform::TempFolder home_;
    platform::ScopedMainRunLoop loop_;
    platform::ScopedFolders folders_{home_.Path(), HALVEX_SOURCE_DIR "/resources"};
    platform::ConsoleCapture console_;
    BusinessUpdateManager& manager_ = BusinessUpdateManager::Instance();
};

TEST_F(BusinessUpdateManagerTest, AFoundUpdateIsKeptWithItsGroups) {
    EXPECT_EQ(manager_.Response(), nullptr) << "no check yet";
    EXPECT_FALSE(manager_.HasUpdates());
    EXPECT_TRUE(manager_.WatchForUpdates());

    EXPECT_TRUE(manager_.CheckForUpdates()) << "answered";
    EXPECT_TRUE(manager_.HasUpdates());
    const auto response = manager_.Response();
    EXPECT_EQ(Groups(response), (std::vector<std::string>{"catalogue", "halls"}));
    // The catalogue group holds the files of 4000 and 600 bytes, hence 4600.
    EXPECT_EQ(response->GetGroup(0)->TotalSize(), 4600);
    EXPECT_EQ(response->GetGroup(1)->Items()[0].Path(), "/halls/data/halls.xml");

    manager_.SetWatchForUpdates(false);
    // Read through Instance() to show that the flag belongs to the one shared object.
    EXPECT_FALSE(BusinessUpdateManager::Instance().WatchForUpdates());
}

TEST_F(BusinessUpdateManagerTest, NothingNewerThanTheInstalledDataLeavesAnEmptyReplyAndNoSecondCheck) {
    // Later than the files' date of 20 April 2012, so the service has nothing to list.
    AppSettings::Instance().SetDataUpdateTime("2012-05-01 00:00:00");
    EXPECT_TRUE(manager_.CheckForUpdates()) << "answered, with nothing";
    ASSERT_NE(manager_.Response(), nullptr);
    EXPECT_EQ(manager_.Response()->GroupCount(), 0);
    EXPECT_FALSE(manager_.HasUpdates());

    // The empty reply is not null, so this call returns before it makes a thread and the count
    // stays at 1.
    manager_.CheckForUpdatesInBackground();
    platform::Thread::JoinAll();
    EXPECT_EQ(Checks(), 1) << "a check has been made";
}

TEST_F(BusinessUpdateManagerTest, OnlyASuccessfulReplyWithGroupsIsKept) {
    // Succeeds as a reply, but is of another type than the check expects.
    pelcor::PelcorNoticeListResponse otherOperation;
    otherOperation.SetResult(PelcorResultCode::Success);
    struct Case {
        std::string name;
        ScriptedReply reply;
    };
    // The delayed case takes 1500 ms against the fixture's time-out of one second.
    const std::vector<Case> cases = {
        {"groups with a failure result", Prepared(PelcorResultCode::Error3, "catalogue")},
        {"a refusal", ScriptedReply::Refusal()},
        {"an undecodable reply", ScriptedReply::Undecodable()},
        {"no reply within the time-out", ScriptedReply::Delayed(1500ms)},
        {"the reply of another operation", ScriptedReply::Reply(otherOperation)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A real check first fills the kept reply, so the empty one seen below must come from the
        // failed check and not from an earlier case.
        manager_.CheckForUpdates();
        ASSERT_TRUE(manager_.HasUpdates()) << "found by the world";

        // Scripted for one check only, so the next case's first check is again answered from the
        // files.
        service_.Script(commands::kCheckDataUpdate, c.reply, 1);
        EXPECT_FALSE(manager_.CheckForUpdates()) << "no answer to the check";
        ASSERT_NE(manager_.Response(), nullptr);
        EXPECT_EQ(manager_.Response()->GroupCount(), 0);
        EXPECT_FALSE(manager_.HasUpdates());
    }
}

TEST_F(BusinessUpdateManagerTest, WhileACheckRunsThereAreNoUpdatesEvenIfAnEarlierOneFoundSome) {
    manager_.CheckForUpdates();
    // Holding this pointer also keeps the old object's address from being reused, which makes the
    // comparison in the loop below reliable.
    const auto earlier = manager_.Response();
    ASSERT_TRUE(manager_.HasUpdates());

    // The 300 ms keep the check open long enough to be observed, yet stay below the one-second
    // time-out, so it still succeeds.
    service_.Script(commands::kCheckDataUpdate, ScriptedReply::Delayed(300ms), 1);
    // The loop after this line ends when the check has swapped in its empty reply, which happens
    // before the request is sent.
    std::thread check([this] { manager_.CheckForUpdates(); });
    while (manager_.Response() == earlier) std::this_thread::sleep_for(1ms);
    EXPECT_FALSE(manager_.HasUpdates());
    EXPECT_EQ(Groups(earlier), (std::vector<std::string>{"catalogue", "halls"}))
        << "a reader's reply stays whole";
    check.join();
    EXPECT_TRUE(manager_.HasUpdates());
}

TEST_F(BusinessUpdateManagerTest, TheBackgroundStartChecksOnceHoweverQuicklyItIsAskedAgain) {
    // The check is slow, so that every request comes while it runs or after.
    service_.Script(commands::kCheckDataUpdate, ScriptedReply::Delayed(200ms));
    // Holds the eight threads back until all exist, so that their calls meet at the start flag as
    // closely as possible.
    std::atomic<bool> go{false};
    std::vector<std::thread> askers;
    for (int i = 0; i < 8; ++i) {
        askers.emplace_back([&] {
            while (!go) std::this_thread::yield();
            manager_.CheckForUpdatesInBackground();
        });
    }
    go = true;
    // The main thread reads the kept reply meanwhile, as the start-up poll does.
    for (int i = 0; i < 50; ++i) {
        manager_.HasUpdates();
        std::this_thread::sleep_for(2ms);
    }
    // Every asker must have returned before JoinAll, or a thread one of them is still starting
    // could be missed.
    for (std::thread& asker : askers) asker.join();
    // A ninth request, made while the check runs or after it; either the flag or the kept reply
    // turns it away.
    manager_.CheckForUpdatesInBackground();
    platform::Thread::JoinAll();
    EXPECT_EQ(Checks(), 1);
    EXPECT_TRUE(manager_.HasUpdates());

    manager_.CheckForUpdatesInBackground();
    platform::Thread::JoinAll();
    EXPECT_EQ(Checks(), 1) << "a check has been made";

    // Clears the reply and the start flag together, so the next start goes through and the count
    // rises from 1 to 2.
    manager_.ClearResponse();
    EXPECT_EQ(manager_.Response(), nullptr);
    manager_.CheckForUpdatesInBackground();
    platform::Thread::JoinAll();
    EXPECT_EQ(Checks(), 2) << "forgotten, so checked again";
}

TEST_F(BusinessUpdateManagerTest, ACheckOvertakenByANewerOneDoesNotReplaceWhatTheNewerOneFound) {
    // The 500 ms leave time for the second check, and stay below the one-second time-out, so the
    // stale reply arrives as a success and only the check number can reject it.
    service_.Script(commands::kCheckDataUpdate, Prepared(PelcorResultCode::Success, "stale").After(500ms), 1);
    manager_.CheckForUpdatesInBackground();
    while (Checks() == 0) std::this_thread::sleep_for(1ms);

    // The first check holds number 1 and has used up the scripted reply. This one takes number 2
    // and is answered from the files, so when "stale" arrives, 1 no longer equals checks_ and it
    // is dropped.
    manager_.CheckForUpdates();  // the update file list screen's check, answered at once
    EXPECT_EQ(Groups(manager_.Response()), (std::vector<std::string>{"catalogue", "halls"}));
    platform::Thread::JoinAll();
    EXPECT_EQ(Groups(manager_.Response()), (std::vector<std::string>{"catalogue", "halls"}));
}

// The end of the process: the check's exchange is cancelled, and the wait for its thread ends
// long before the service's reply or the time-out would have come, the manager unchanged since.
TEST_F(BusinessUpdateManagerTest, CancelledTheBackgroundCheckEndsAndIsWaitedFor) {
    // Thirty seconds for the time-out and twenty for the reply both lie beyond the ten-second
    // bound below, so only the cancellation can end the wait in time.
    AppSettings::Instance().SetRequestTimeoutSeconds(30);
    service_.Script(commands::kCheckDataUpdate, ScriptedReply::Delayed(20s));
    manager_.CheckForUpdatesInBackground();
    const auto waitFrom = std::chrono::steady_clock::now();
    while (Checks() == 0 && std::chrono::steady_clock::now() - waitFrom < 20s)
        std::this_thread::sleep_for(1ms);
    // The command has reached the service, so the cancellation meets an exchange under way and not
    // one still to be sent.
    ASSERT_EQ(Checks(), 1);

    const auto cancelled = std::chrono::steady_clock::now();
    ServiceRequestPacket::CancelAll();
    manager_.WaitForBackgroundCheck();
    ServiceRequestPacket::Reopen();
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, 10s) << "a correctness bound";
    // The empty reply set when the check began is still there, since a cancelled exchange brings
    // none to replace it.
    ASSERT_NE(manager_.Response(), nullptr);
    EXPECT_FALSE(manager_.HasUpdates());
    // Runs what was handed to the main loop, so an alert queued by the cancelled check would show
    // up in the next line.
    loop_.Loop().RunUntilIdle();
    EXPECT_TRUE(platform::AlertView::ShownAlerts().empty());
    manager_.WaitForBackgroundCheck();  // nothing left to wait for
}

}  // namespace
}  // namespace kavrin::pova::orlen
