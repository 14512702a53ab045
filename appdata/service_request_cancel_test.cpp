// The end of the process cuts every exchange of the request sender short.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "appdata/app_settings.h"
#include "appdata/appdata_test_support.h"
#include "appdata/loopback_service.h"
#include "appdata/service_request_packet.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/base/temp_folder.h"
#include "platform/runloop/run_loop.h"
#include "platform/testing/inspection.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "protocol/pelcor_requests.h"
#include "testsupport/test_ports.h"
#include "uitoolkit/message_helper.h"

namespace kavrin::pova::orlen {
namespace {

using namespace std::chrono_literals;
using testing::ServiceStep;

constexpr std::string_view kSuggestionReplyText = "command=SubmitSuggestionReply\nresult=000\nmessage=\n";

// The loopback service, the settings' time-out at its default 30 s, and a fallback address, so
// that a cut exchange that counted as failed would show as a second attempt.
class ServiceRequestCancelTest : public ::testing::Test {
protected:
    ServiceRequestCancelTest() {
        testing::WriteFile(home_.Path() / "halvex.conf", "service_url = " + service_.Url("/svc") + "\n");
        platform::Device::Set({"dev-42", "Halvex OS", "1.0", "test"});
        AppSettings::Reset();
        AppSettings::Instance().SetFallbackServiceUrl(service_.Url("/fallback"));
    }
    ~ServiceRequestCancelTest() override {
        ServiceRequestPacket::Reopen();
        common::MessageHelper::OnAlertClicked(nullptr, 0);
        platform::AlertView::Reset();
        AppSettings::Reset();
    }

    std::vector<std::string> Alerts() {
        loop_.Loop().RunUntilIdle();
        return platform::inspect::AlertMessagesShown();
    }

    testing::LoopbackService service_{testsupport::TestListenPort()};
    platform::ScopedMainRunLoop loop_;
    platform::TempFolder home_;
    platform::ScopedFolders folders_{home_.Path(), HALVEX_SOURCE_DIR "/resources"};
    platform::ConsoleCapture console_;
};

TEST_F(ServiceRequestCancelTest, ASendUnderWayEndsAtOnceAndLaterOnesAskNobody) {
    service_.Script("/svc", {ServiceStep::Hold(20s)});
    service_.Script("/fallback", {ServiceStep::Reply(std::string(kSuggestionReplyText))});
    bool answered = true;
    std::thread caller([&] {
        pelcor::PelcorSuggestSubmitRequest request;
        answered = ServiceRequestPacket::Send(request) != nullptr;
    });
    // Cut short and joined on every way out of the test: a thread left joinable ends the binary.
    struct CancelAndJoin {
        std::thread& thread;
        ~CancelAndJoin() {
            if (!thread.joinable()) return;
            ServiceRequestPacket::CancelAll();
            thread.join();
        }
    } callerEnds{caller};
    const auto waitFrom = std::chrono::steady_clock::now();
    while (service_.Received().empty() && std::chrono::steady_clock::now() - waitFrom < 20s)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(service_.Paths(), std::vector<std::string>{"/svc"});

    const auto cancelled = std::chrono::steady_clock::now();
    ServiceRequestPacket::CancelAll();
    caller.join();
    // A correctness bound, far below the service's 20 s hold and the 30 s time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, 10s);
    EXPECT_FALSE(answered);
    EXPECT_EQ(service_.Paths(), std::vector<std::string>{"/svc"}) << "no second attempt";
    EXPECT_TRUE(Alerts().empty()) << "nobody is told";

    // Later requests, on any thread, give none without asking the service.
    pelcor::PelcorSuggestSubmitRequest later;
    EXPECT_EQ(ServiceRequestPacket::Send(later), nullptr);
    std::thread([] {
        pelcor::PelcorSuggestSubmitRequest request;
        EXPECT_EQ(ServiceRequestPacket::Send(request), nullptr);
    }).join();
    EXPECT_EQ(service_.Paths(), std::vector<std::string>{"/svc"});
    EXPECT_TRUE(Alerts().empty());

    ServiceRequestPacket::Reopen();
    service_.Script("/svc", {ServiceStep::Reply(std::string(kSuggestionReplyText))});
    pelcor::PelcorSuggestSubmitRequest reopened;
    EXPECT_NE(ServiceRequestPacket::Send(reopened), nullptr);
}

}  // namespace
}  // namespace kavrin::pova::orlen
