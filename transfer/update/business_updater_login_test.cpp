// The login to the update server, which blocks the main thread: the waiting alert is on the
// display before it blocks, a quit the person asks for meanwhile ends it at once, and no server
// holds it beyond the login's time-out, whatever it sends. Against a scripted server whose
// greeting, or whose reply to PASS, never ends.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "appdata/app_settings.h"
#include "platform/base/folders.h"
#include "platform/runloop/thread.h"
#include "platform/testing/harness.h"
#include "platform/testing/inspection.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/display.h"
#include "platform/ui/quit_request.h"
#include "protocol/pelcor_list_responses.h"
#include "testsupport/test_files.h"
#include "transfer/ftp/background_worker.h"
#include "transfer/ftp/ftp_engine_test_support.h"
#include "transfer/update/business_update_manager.h"
#include "transfer/update/business_updater.h"
#include "uitoolkit/message_helper.h"

// A namespace of its own: the unity build joins this file with the updater's other tests.
namespace kavrin::pova::orlen::login_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using net::ftp::ManualResetEvent;
using net::ftp::testing::ScriptedFtpServer;
using Session = ScriptedFtpServer::Session;
using Clock = std::chrono::steady_clock;

constexpr const char* kWaiting = "正在连接服务器，请稍候。";
constexpr const char* kConnectFailed = "无法连接数据更新服务器，请稍后再试。";
constexpr const char* kLoginFailedLine = "数据更新服务器登录失败：";

// Reply lines of `code` that never reach a final one, `pause` apart; `waiting` is set once a few
// have gone out. Ends when the client has gone.
void EndlessReply(Session& session, const std::string& code, std::chrono::milliseconds pause,
                  ManualResetEvent& waiting) {
    for (int line = 1;; ++line) {
        session.Reply(code + "-line " + std::to_string(line));
        if (line == 3) waiting.Set();
        std::this_thread::sleep_for(pause);
    }
}

// The server's side of each case: `waiting` is set once the login waits for the endless reply.
struct Script {
    const char* name;
    std::function<void(Session&, std::chrono::milliseconds pause, ManualResetEvent& waiting)> play;
};

const Script kEndlessGreeting{
    "an endless greeting", [](Session& session, std::chrono::milliseconds pause, ManualResetEvent& waiting) {
        EndlessReply(session, "220", pause, waiting);
    }};
const Script kEndlessPassReply{
    "an endless reply to PASS",
    [](Session& session, std::chrono::milliseconds pause, ManualResetEvent& waiting) {
        session.Reply("220 ready");
        session.Expect("USER");
        session.Reply("331 Password please");
        session.Expect("PASS");
        EndlessReply(session, "230", pause, waiting);
    }};

// What the display showed at a flush, and whether the server had its connection by then.
struct Flush {
    bool waitingShown = false;
    bool connected = false;
};

class BusinessUpdaterLoginTest : public ::testing::Test {
protected:
    BusinessUpdaterLoginTest() {
        BusinessUpdateManager::Reset();
        AppSettings::Reset();
        flushed_ = platform::Display::Flushed().Connect([this] {
            const std::string screen = platform::inspect::RenderScreen().text;
            flushes_.push_back({screen.find(kWaiting) != std::string::npos, connected_.load()});
        });
    }
    ~BusinessUpdaterLoginTest() override {
        platform::Thread::JoinAll();
        common::MessageHelper::OnAlertClicked(nullptr, 0);
        platform::AlertView::Reset();
        BusinessUpdateManager::Reset();
        AppSettings::Reset();
    }

    // The scripted server, on which one group of the kept reply is to be fetched. Its script
    // notes when it has the client's connection and when the client has gone.
    std::unique_ptr<ScriptedFtpServer> Serve(const Script& script, std::chrono::milliseconds pause) {
        connected_ = false;
        clientGone_ = false;
        auto server = std::make_unique<ScriptedFtpServer>([this, &script, pause](Session& session) {
            connected_ = true;
            try {
                script.play(session, pause, waiting_);
            } catch (const std::exception&) {
                clientGone_ = true;
            }
        });
        testsupport::WriteFile(platform::Folders::Home() / "halvex.conf",
                               "ftp_server = 127.0.0.1:" + std::to_string(server->Port()) +
                                   "\nftp_user = pova-demo\nftp_password = update-pass-27\n");
        AppSettings::Reset();
        auto reply = std::make_shared<pelcor::PelcorUpdateCheckResponse>();
        reply->SetResult(pelcor::PelcorResultCode::Success);
        reply->AddFile("/g/data/a.xml", 5, "g");
        BusinessUpdateManager::Instance().SetResponse(reply);
        return server;
    }
    // The waiting alert was on the display before the login made its connection.
    void ExpectTheWaitingAlertFlushedBeforeTheConnect() const {
        ASSERT_FALSE(flushes_.empty()) << "the display was never flushed";
        EXPECT_TRUE(flushes_.front().waitingShown) << "the flush came without the waiting alert";
        EXPECT_FALSE(flushes_.front().connected) << "the flush came once the login had begun";
    }
    static std::string VisibleMessage() {
        auto* alert = platform::inspect::VisibleAlert();
        return alert ? alert->Message() : std::string("(no alert)");
    }
    static std::string LogText() {
        std::string text;
        const fs::path logs = platform::Folders::Documents() / "logs";
        if (fs::exists(logs)) {
            for (const auto& entry : fs::directory_iterator(logs))
                text += testsupport::ReadFile(entry.path());
        }
        return text;
    }

    platform::AppHarness harness_{HALVEX_SOURCE_DIR "/resources"};
    // A login that fails never reaches the screen that asked.
    std::shared_ptr<platform::ViewController> owner_ = std::make_shared<platform::ViewController>();
    platform::ScopedConnection flushed_;
    std::vector<Flush> flushes_;
    std::atomic<bool> connected_{false};
    std::atomic<bool> clientGone_{false};
    ManualResetEvent waiting_;
};

// A quit while the login waits for a reply that never ends, raised as the terminal's reader
// raises it: the login ends at once, far within its time-out, nobody is told (the program is
// ending) and the diary has no failure.
TEST_F(BusinessUpdaterLoginTest, AQuitDuringTheLoginEndsItAtOnce) {
    for (const Script* script : {&kEndlessGreeting, &kEndlessPassReply}) {
        SCOPED_TRACE(script->name);
        flushes_.clear();
        waiting_.Reset();
        const auto server = Serve(*script, 50ms);
        BusinessUpdater updater;
        Clock::time_point quit{};
        std::thread person([&] {
            if (!waiting_.Wait(20s)) return;
            quit = Clock::now();
            platform::QuitRequest::Raise();
        });
        const bool ran = updater.Run({0}, owner_);
        const auto ended = Clock::now();
        person.join();
        platform::QuitRequest::Withdraw();  // carried out: the next case starts afresh
        ASSERT_NE(quit, Clock::time_point{}) << "the login never waited for the endless reply";
        EXPECT_FALSE(ran);
        EXPECT_LT(ended - quit, 10s) << "far below the login's time-out of 30 s";
        EXPECT_FALSE(updater.IsRunning());
        harness_.RunUntilIdle();
        EXPECT_FALSE(updater.WaitingAlert()->Visible());
        EXPECT_EQ(VisibleMessage(), "(no alert)");
        EXPECT_EQ(LogText().find(kLoginFailedLine), std::string::npos) << LogText();
        ExpectTheWaitingAlertFlushedBeforeTheConnect();
        server->Finish();
        EXPECT_TRUE(clientGone_) << "the session was closed";
    }
}

// A server whose reply to PASS goes on for ever, a line every 2 s, each in time for the 15 s
// that a line may take: the login ends at its time-out of 30 s with the connect failure, told
// as every failed login is.
TEST_F(BusinessUpdaterLoginTest, AnEndlessReplyEndsTheLoginAtItsTimeOut) {
    const auto server = Serve(kEndlessPassReply, 2000ms);
    BusinessUpdater updater;
    const auto start = Clock::now();
    EXPECT_FALSE(updater.Run({0}, owner_));
    const auto took = Clock::now() - start;
    EXPECT_GE(took, 30s);
    EXPECT_LT(took, 60s) << "the bound of a whole reply (300 s) is not the login's";
    EXPECT_FALSE(updater.IsRunning());
    harness_.RunUntilIdle();
    EXPECT_FALSE(updater.WaitingAlert()->Visible());
    EXPECT_EQ(VisibleMessage(), kConnectFailed);
    EXPECT_NE(LogText().find(kLoginFailedLine), std::string::npos) << LogText();
    ExpectTheWaitingAlertFlushedBeforeTheConnect();
    server->Finish();
    EXPECT_TRUE(clientGone_) << "the session was closed";
}

}  // namespace
}  // namespace kavrin::pova::orlen::login_test
