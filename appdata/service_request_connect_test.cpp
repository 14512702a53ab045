// The service's name may stand for several addresses, some of which never answer: the request
// sender reaches the live one within the connect bound, and a quit ends its wait at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "appdata/app_settings.h"
#include "appdata/appdata_test_support.h"
#include "appdata/loopback_service.h"
#include "appdata/service_request_packet.h"
#include "appdata/texts.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/base/temp_folder.h"
#include "platform/http/http_client.h"
#include "platform/runloop/run_loop.h"
#include "platform/testing/inspection.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "platform/ui/quit_request.h"
#include "protocol/pelcor_requests.h"
#include "testsupport/loopback_ports.h"
#include "testsupport/test_ports.h"
#include "uitoolkit/message_helper.h"

// A namespace of its own: the unity build joins this file with the request sender's other tests.
namespace kavrin::pova::orlen::named_service {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using orlen::testing::ServiceStep;
using testsupport::UnansweredPort;

constexpr std::string_view kSuggestionReplyText = "command=SubmitSuggestionReply\nresult=000\nmessage=\n";
constexpr const char* kName = "svc.dual.test";
constexpr const char* kLive = "127.0.0.1";
// Never answer: their queues are full (at the service's port, beside it).
constexpr const char* kDead = "127.0.0.2";
constexpr const char* kDeadToo = "127.0.0.3";
constexpr const char* kDeadV6 = "::1";
const std::string kFailedMessage(texts::kRequestFailedMessage);

// The loopback service on 127.0.0.1, reached through a name whose addresses each case gives in
// order; the settings' time-out at its default of 30 s.
class ServiceRequestConnectTest : public ::testing::Test {
protected:
    ServiceRequestConnectTest() {
        orlen::testing::WriteFile(home_.Path() / "halvex.conf", "service_url = " + NamedUrl("/svc") + "\n");
        platform::Device::Set({"dev-42", "Halvex OS", "1.0", "test"});
        AppSettings::Reset();
        AppSettings::Instance().SetRequestTimeoutSeconds(30);
        service_.Script("/svc", {ServiceStep::Reply(std::string(kSuggestionReplyText))});
        service_.Script("/fallback", {ServiceStep::Reply(std::string(kSuggestionReplyText))});
    }
    ~ServiceRequestConnectTest() override {
        platform::HttpClient::SetTestAddresses({});
        platform::QuitRequest::Withdraw();
        common::MessageHelper::OnAlertClicked(nullptr, 0);
        platform::AlertView::Reset();
        AppSettings::Reset();
    }

    std::string NamedUrl(std::string_view path) const {
        return "http://" + std::string(kName) + ":" + std::to_string(service_.Port()) + std::string(path);
    }
    // The name stands for these addresses, in this order.
    void Resolve(const std::vector<std::string>& addresses) const {
        std::string entry = std::string(kName) + ":" + std::to_string(service_.Port()) + ":";
        for (std::size_t i = 0; i < addresses.size(); ++i)
            entry += (i ? "," : "") +
                     (addresses[i].find(':') != std::string::npos ? "[" + addresses[i] + "]" : addresses[i]);
        platform::HttpClient::SetTestAddresses({entry});
    }
    std::vector<std::string> Alerts() {
        loop_.Loop().RunUntilIdle();
        return platform::inspect::AlertMessagesShown();
    }

    orlen::testing::LoopbackService service_{testsupport::TestListenPort()};
    platform::ScopedMainRunLoop loop_;
    platform::TempFolder home_;
    platform::ScopedFolders folders_{home_.Path(), HALVEX_SOURCE_DIR "/resources"};
    platform::ConsoleCapture console_;
    UnansweredPort dead_{kDead, service_.Port()};
    UnansweredPort deadToo_{kDeadToo, service_.Port()};
};

// The connect's bound is 8 s: libcurl gives the first of a family's addresses half of it, the
// second half of the rest, and the other family starts 200 ms after the first.
TEST_F(ServiceRequestConnectTest, TheLiveAddressOfTheNameAnswersWithinTheConnectBound) {
    const bool ipv6 = testsupport::Ipv6LoopbackAvailable();
    std::optional<UnansweredPort> deadV6;
    if (ipv6) deadV6.emplace(kDeadV6, service_.Port());
    struct Case {
        const char* name;
        std::vector<std::string> order;
        std::chrono::milliseconds atLeast;
        std::chrono::milliseconds below;
        bool needsIpv6 = false;
    };
    const Case cases[] = {
        {"live, then dead", {kLive, kDead}, 0ms, 1s},
        // Below 5 s by enough to see a connect driven a second late.
        {"dead, then live", {kDead, kLive}, 3s, 4500ms},
        {"two dead, then live", {kDead, kDeadToo, kLive}, 5s, 8s},
        {"a dead IPv6 address before the live IPv4 one", {kDeadV6, kLive}, 0ms, 1s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsIpv6 && !ipv6) {
            std::printf("skipped (::1 cannot be bound here): %s\n", c.name);
            continue;
        }
        platform::AlertView::Reset();
        Resolve(c.order);
        const std::size_t asked = service_.Received().size();
        const auto start = Clock::now();
        pelcor::PelcorSuggestSubmitRequest request;
        EXPECT_NE(ServiceRequestPacket::Send(request), nullptr);
        const auto took = Clock::now() - start;
        EXPECT_GE(took, c.atLeast);
        EXPECT_LT(took, c.below);
        EXPECT_EQ(service_.Received().size(), asked + 1);
        EXPECT_TRUE(Alerts().empty());
        std::printf(
            "%s: %lld ms\n", c.name,
            static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    }
}

// With a request's bound shorter than 8 s the connect has that bound, so that the name's next
// address is tried within it: a dead then a live address answers at half the bound. A name none
// of whose addresses answers fails its attempt by the bound, as a refusal would: the fallback
// answers, and nobody is told; without one, the failure is told.
TEST_F(ServiceRequestConnectTest, AShortRequestBoundIsTheConnectsAndTheFallbackFollowsInTime) {
    AppSettings::Instance().SetRequestTimeoutSeconds(2);
    struct Case {
        const char* name;
        std::vector<std::string> order;
        bool fallback;
        std::vector<std::string> paths;  // asked
        std::chrono::milliseconds atLeast;
        std::vector<std::string> alerts;
    };
    const Case cases[] = {
        {"dead, then live", {kDead, kLive}, true, {"/svc"}, 900ms, {}},
        {"every address dead", {kDead, kDeadToo}, true, {"/fallback"}, 1900ms, {}},
        {"every address dead, no fallback", {kDead, kDeadToo}, false, {}, 1900ms, {kFailedMessage}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::AlertView::Reset();
        AppSettings::Instance().SetFallbackServiceUrl(c.fallback ? service_.Url("/fallback") : "");
        Resolve(c.order);
        const std::size_t asked = service_.Received().size();
        const auto start = Clock::now();
        pelcor::PelcorSuggestSubmitRequest request;
        EXPECT_EQ(ServiceRequestPacket::Send(request) != nullptr, !c.paths.empty());
        const auto took = Clock::now() - start;
        EXPECT_GE(took, c.atLeast);
        EXPECT_LT(took, 3s) << "the first attempt ended within its 2 s";
        const auto paths = service_.Paths();
        EXPECT_EQ(std::vector<std::string>(paths.begin() + static_cast<std::ptrdiff_t>(asked), paths.end()),
                  c.paths);
        EXPECT_EQ(Alerts(), c.alerts);
    }
}

// A quit, raised as the terminal's reader raises it, ends the Send at once, on the main thread
// or another, as the end of the process does: none, no second attempt although a fallback is
// set, nobody told. Raised before the Send, it asks nobody.
TEST_F(ServiceRequestConnectTest, AQuitEndsTheWaitAtOnceWithoutASecondAttempt) {
    AppSettings::Instance().SetFallbackServiceUrl(service_.Url("/fallback"));
    struct Case {
        const char* name;
        std::vector<std::string> order;
        bool holds;             // the service holds its reply
        bool onMainThread;      // the Send's caller
        bool raisedBeforehand;  // the quit comes before the Send
    };
    const Case cases[] = {
        {"a dead first address", {kDead, kLive}, false, true, false},
        {"a service that holds its reply", {kLive}, true, true, false},
        {"a service that holds its reply, asked from another thread", {kLive}, true, false, false},
        {"a quit raised before the Send", {kLive}, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::AlertView::Reset();
        platform::QuitRequest::Withdraw();
        Resolve(c.order);
        service_.Script("/svc", {c.holds ? ServiceStep::Hold(20s)
                                         : ServiceStep::Reply(std::string(kSuggestionReplyText))});
        const std::size_t asked = service_.Received().size();
        std::atomic<bool> sending{false};
        std::atomic<Clock::rep> quitAt{0};
        const auto raise = [&] {
            quitAt = Clock::now().time_since_epoch().count();
            platform::QuitRequest::Raise();
        };
        if (c.raisedBeforehand) raise();
        std::thread person([&] {
            if (c.raisedBeforehand) return;
            while (!sending) std::this_thread::yield();
            // Well into the wait: the dead address has 4 s, the held reply 20 s.
            if (c.holds) {
                // The held request has come, or the case fails below without hanging the test.
                const auto givenUp = Clock::now() + 10s;
                while (service_.Received().size() == asked && Clock::now() < givenUp)
                    std::this_thread::sleep_for(1ms);
            } else {
                std::this_thread::sleep_for(500ms);
            }
            raise();
        });
        bool answered = true;
        const auto send = [&] {
            sending = true;
            pelcor::PelcorSuggestSubmitRequest request;
            answered = ServiceRequestPacket::Send(request) != nullptr;
        };
        if (c.onMainThread) {
            send();
        } else {
            std::thread(send).join();
        }
        const auto ended = Clock::now();
        person.join();
        EXPECT_FALSE(answered);
        const auto took = ended - Clock::time_point(Clock::duration(quitAt.load()));
        EXPECT_LT(took, 1s);
        std::printf(
            "%s: the Send ended %lld ms after the quit\n", c.name,
            static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
        EXPECT_EQ(service_.Received().size(), asked + (c.holds ? 1 : 0)) << "the fallback was not asked";
        EXPECT_TRUE(Alerts().empty()) << "nobody is told";
    }
}

}  // namespace
}  // namespace kavrin::pova::orlen::named_service
