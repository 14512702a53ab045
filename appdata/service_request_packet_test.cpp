/*
 * Drives ServiceRequestPacket over real HTTP against a loopback service and checks what a caller
 * gets back and what the user is told. A test scripts what a path answers, sends from the main or
 * a background thread, then compares the response, the requests the service received, the console,
 * the log files and the alerts. Alerts may still be waiting on the main run loop when Send
 * returns, so that loop has to run before they are judged. Settings, alerts and network state are
 * process-wide: the fixture resets the first two, and tests with several cases clear in between
 * what the previous case left.
 */
#include "appdata/service_request_packet.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "appdata/app_settings.h"
#include "appdata/appdata_test_support.h"
#include "appdata/loopback_service.h"
#include "appdata/texts.h"
#include "foundation/common/kavrin_format.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/base/temp_folder.h"
#include "platform/http/http_client.h"
#include "platform/runloop/run_loop.h"
#include "platform/testing/inspection.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "platform/ui/display.h"
#include "platform/ui/user_input.h"
#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "testsupport/test_ports.h"
#include "tools/demo-service/demo_service.h"
#include "uitoolkit/message_helper.h"

namespace kavrin::pova::orlen {
namespace {

using namespace std::chrono_literals;
using pelcor::PelcorResultCode;
using testing::ServiceStep;

// Hand-written replies, as the service sends them.
constexpr std::string_view kStartupReplyText =
    "command=StartupCheckReply\nresult=000\nmessage=\ncheckUpdate=True\nlatestVersion=2.2.0\n";
// A readable reply with a failure result: 003 arrives as PelcorResultCode::Error3. The notice list
// is one of the operations whose error result is returned to the caller without an alert.
constexpr std::string_view kNoticeListFailedText = "command=ListNoticesReply\nresult=003\nmessage=busy\n";
// Result 002 arrives as PelcorResultCode::Error2 and is told with kErrorResultMessage. Several
// tests use it as the fallback's answer, because that alert differs from kFailedMessage and so
// shows which attempt was told.
constexpr std::string_view kSuggestionFailedText =
    "command=SubmitSuggestionReply\nresult=002\nmessage=no account\n";
// The XML form of a reply, with the field names in the columns of the first table and their values
// in its one row, matched by position. It starts with a UTF-8 byte order mark, holds an escaped
// ampersand and ends with an empty second table, so the reader has to cope with all three.
constexpr std::string_view kAddressReplyXml =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<message>\n"
    "  <tables count=\"2\">\n"
    "    <table position=\"1\">\n"
    "      <columns>\n"
    "        <column position=\"1\" name=\"command\" />\n"
    "        <column position=\"2\" name=\"result\" />\n"
    "        <column position=\"3\" name=\"serviceUrl\" />\n"
    "        <column position=\"4\" name=\"fallbackUrl\" />\n"
    "        <column position=\"5\" name=\"ftpServer\" />\n"
    "      </columns>\n"
    "      <rows count=\"1\">\n"
    "        <row position=\"1\">\n"
    "          <cell>GetServiceAddressReply</cell>\n"
    "          <cell>000</cell>\n"
    "          <cell>http://new.example/svc?a=1&amp;b=2</cell>\n"
    "          <cell>http://spare.example/svc</cell>\n"
    "          <cell>ftp.pova.test</cell>\n"
    "        </row>\n"
    "      </rows>\n"
    "    </table>\n"
    "    <table position=\"2\">\n"
    "      <columns />\n"
    "      <rows count=\"0\" />\n"
    "    </table>\n"
    "  </tables>\n"
    "</message>\n";

// Told when Send ends without a usable exchange: a time-out, a refused or closed connection, an
// HTTP error status, or a reply that could not be read.
const std::string kFailedMessage = "未能从服务取得可用的答复，请检查网络后再试。";
// Told when a reply did arrive and was typed but carries a non-zero result; the caller still
// receives that response.
const std::string kErrorResultMessage = "服务暂时无法办理您的请求，请稍后再试。";

// A real main loop on the real clock (the time-outs are real), a temporary home whose
// halvex.conf points the settings at the loopback service, a one-second time-out.
class ServiceRequestPacketTest : public ::testing::Test {
protected:
    // The members exist before this body runs, so the folders already point at the temporary home.
    // The configuration file has to be written before AppSettings::Reset, since the settings made
    // after it take their addresses from that file. The time-out is set last, on those new
    // settings.
    ServiceRequestPacketTest() {
        testing::WriteFile(
            home_.Path() / "halvex.conf",
            "service_url = " + service_.Url("/svc") + "\noperation06_url = " + service_.Url("/op06") + "\n");
        platform::Device::Set({"dev-42", "Halvex OS", "1.0", "test"});
        AppSettings::Reset();
        AppSettings::Instance().SetRequestTimeoutSeconds(1);
    }
    // Clears the process-wide state before the members go, while the run loop and the temporary
    // folders still exist. Without it, alerts, the click handler and this test's addresses would
    // carry over into the next test.
    ~ServiceRequestPacketTest() override {
        common::MessageHelper::OnAlertClicked(nullptr, 0);
        platform::AlertView::Reset();
        AppSettings::Reset();
    }

    // Stays in force until the address is set again or the settings are reset, so loops over cases
    // clear it themselves.
    void UseFallback() { AppSettings::Instance().SetFallbackServiceUrl(service_.Url("/fallback")); }
    // The messages of the alerts that came up once the main loop ran.
    std::vector<std::string> Alerts() {
        // An alert handed over by another thread is still waiting in the loop's queue here.
        // Without this run the list could come back empty although the user would be told.
        loop_.Loop().RunUntilIdle();
        return platform::inspect::AlertMessagesShown();
    }
    // The alerts as the user meets them on top of the screen ("title: message"), each answered
    // with its first button in turn.
    std::vector<std::string> AlertsMet() {
        // The alert shown last lies on top and is met first, so this order can be the reverse of
        // Alerts(). For an unreadable reply, Alerts() gives the failure and then the reason, while
        // this gives the reason and then the failure. The loop runs again after a button press so
        // that whatever the press sets off is done before the next look.
        std::vector<std::string> met;
        loop_.Loop().RunUntilIdle();
        while (const platform::AlertView* top = platform::inspect::VisibleAlert()) {
            met.push_back(top->Title() + ": " + top->Message());
            platform::UserPressAlertButton(0);
            loop_.Loop().RunUntilIdle();
        }
        return met;
    }
    // The text of the log files joined together. Tests take its size before a Send and cut there
    // afterwards, which relies on new entries landing at the end of the joined text.
    std::string Diary() const {
        std::string text;
        auto folder = home_.Path() / "Documents" / "logs";
        // The folder may not exist before something is logged, and iterating over a missing
        // directory would throw; an empty text stands for no entries.
        if (!std::filesystem::exists(folder)) return text;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            text += testing::ReadFile(entry.path());
        return text;
    }

    // Order matters here: the constructor body needs the service's address, and folders_ takes the
    // path of home_, so both come first. Destruction runs backwards, which puts the folders back
    // before the temporary home is removed and keeps the service up until the rest is gone.
    testing::LoopbackService service_{testsupport::TestListenPort()};
    platform::ScopedMainRunLoop loop_;
    platform::TempFolder home_;
    platform::ScopedFolders folders_{home_.Path(), HALVEX_SOURCE_DIR "/resources"};
    platform::ConsoleCapture console_;
};

// Two operations are sent per case: the start-up check for the typed fields of its reply, the
// notice list for the exact bytes sent.
TEST_F(ServiceRequestPacketTest, PostsTheRequestAsItIsAndReturnsTheTypedReply) {
    struct Case {
        std::string deviceId;
        std::string sent;
    };
    // An empty identifier is filled with the device's own, dev-42 from the fixture, while one the
    // caller has set is sent unchanged.
    for (const Case& c : {Case{"", "dev-42"}, Case{"own-device", "own-device"}}) {
        service_.Script("/svc", {ServiceStep::Reply(std::string(kStartupReplyText))});
        pelcor::PelcorNoticeListRequest request;
        request.SetDeviceId(c.deviceId);
        std::string expected = "command=ListNotices\ndevice=" + c.sent + "\n";

        pelcor::PelcorStartupCheckRequest startup;
        startup.SetDeviceId(c.deviceId);
        // Read just before Send so that the difference counts this call alone; exactly one flush
        // is expected.
        int flushes = platform::Display::FlushCount();
        auto response = ServiceRequestPacket::Send(startup);
        ASSERT_NE(response, nullptr);
        EXPECT_EQ(platform::Display::FlushCount(), flushes + 1) << "the screen is shown before the wait";
        auto* typed = dynamic_cast<pelcor::PelcorStartupCheckResponse*>(response.get());
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->Result(), PelcorResultCode::Success);
        EXPECT_EQ(typed->LatestVersion(), "2.2.0");
        EXPECT_TRUE(typed->CheckBusinessUpdate());
        // The identifier is written into the caller's own request object, not into a copy made for
        // sending.
        EXPECT_EQ(startup.DeviceId(), c.sent);

        service_.Script("/svc", {ServiceStep::Reply("command=ListNoticesReply\nresult=000\n")});
        ASSERT_NE(ServiceRequestPacket::Send(request), nullptr);
        // The service keeps the requests of the whole test, so the notice list just sent is the
        // last of them.
        auto received = service_.Received().back();
        EXPECT_EQ(received.body, expected) << "the compact text form, byte for byte";
        // Headers that an HTTP client commonly adds to a POST by itself. The service is to see
        // none of them, so their absence has to be checked as well as the body.
        for (const char* absent : {"Content-Type", "Expect", "Accept"})
            EXPECT_EQ(received.headers.count(absent), 0u) << absent;
    }
    EXPECT_TRUE(Alerts().empty());
}

// First a successful answer, checked in memory and on disk, then two attempts that fail, to see
// where the second one goes.
TEST_F(ServiceRequestPacketTest, TheServiceAddressRequestGoesToItsOwnAddressAndIsKept) {
    service_.Script("/op06", {ServiceStep::Reply(std::string(kAddressReplyXml))});
    ASSERT_TRUE(ServiceRequestPacket::SendOperation06());
    EXPECT_EQ(service_.Paths(), std::vector<std::string>{"/op06"});

    auto& settings = AppSettings::Instance();
    // The reply carries the address with an escaped ampersand; what is kept must be the decoded
    // text, or later requests would go to a different address.
    EXPECT_EQ(settings.ServiceUrl(), "http://new.example/svc?a=1&b=2");
    EXPECT_EQ(settings.FallbackServiceUrl(), "http://spare.example/svc");
    EXPECT_EQ(settings.FtpServer(), "ftp.pova.test");
    EXPECT_TRUE(KavrinFormat::IsTimeStamp(settings.ServiceAddressTime()));
    // The stamp is compared with the present, not with a fixed value; five seconds leave room for
    // a slow machine.
    EXPECT_LE(KavrinFormat::SecondsBetween(settings.ServiceAddressTime(), KavrinFormat::NowText()), 5);
    // The addresses must outlast the process, so the saved file is read directly instead of asking
    // the settings object again.
    auto saved = testing::ReadFile(home_.Path() / "Documents" / "settings.xml");
    EXPECT_NE(saved.find("spare.example"), std::string::npos);

    // With a fallback set, the second attempt also goes to the service-address address.
    service_.Script("/op06", {ServiceStep::Hold()});
    // This answer is a trap: had the second attempt gone to the fallback, the call would have
    // succeeded and the next check would fail. The call also replaces the spare.example address
    // that the first reply stored.
    service_.Script("/fallback", {ServiceStep::Reply(std::string(kAddressReplyXml))});
    UseFallback();
    EXPECT_FALSE(ServiceRequestPacket::SendOperation06());
    // Paths gathers the whole test's requests: one from the successful call, then two attempts
    // from the failed one.
    EXPECT_EQ(service_.Paths(), (std::vector<std::string>{"/op06", "/op06", "/op06"}));
    EXPECT_EQ(Alerts(), std::vector<std::string>{kFailedMessage}) << "told once, after the second attempt";
}

// Sends twice, without and with a fallback. Both end in a single failure alert, though the second
// waits through two time-outs.
TEST_F(ServiceRequestPacketTest, ATimeOutTellsTheUserOnceNoSecondAttemptIsLeft) {
    // Hold leaves the request unanswered, so the attempt ends through the real one-second time-out
    // set by the fixture.
    service_.Script("/svc", {ServiceStep::Hold()});
    service_.Script("/fallback", {ServiceStep::Hold()});
    pelcor::PelcorSuggestSubmitRequest request;
    EXPECT_EQ(ServiceRequestPacket::Send(request), nullptr);
    EXPECT_EQ(service_.Paths(), std::vector<std::string>{"/svc"});
    EXPECT_EQ(Alerts(), std::vector<std::string>{kFailedMessage});
    EXPECT_NE(console_.Text().find("no reply within 1 s"), std::string::npos);

    // Drops the alert of the first Send. Otherwise the exact comparison below would find two
    // messages and could not tell which Send caused them.
    platform::AlertView::Reset();
    UseFallback();
    pelcor::PelcorSuggestSubmitRequest again;
    EXPECT_EQ(ServiceRequestPacket::Send(again), nullptr);
    // The first entry belongs to the earlier Send; the other two are the second Send's attempts in
    // their order.
    EXPECT_EQ(service_.Paths(), (std::vector<std::string>{"/svc", "/svc", "/fallback"}));
    EXPECT_EQ(Alerts(), std::vector<std::string>{kFailedMessage}) << "told after the second attempt only";
}

// A first attempt that timed out must leave no trace once the second succeeds: the caller gets the
// fallback's typed reply and no alert comes up.
TEST_F(ServiceRequestPacketTest, AfterATimeOutTheFallbackAnswersWithItsOwnReply) {
    UseFallback();
    service_.Script("/svc", {ServiceStep::Hold()});
    service_.Script("/fallback", {ServiceStep::Reply(std::string(kStartupReplyText))});
    pelcor::PelcorStartupCheckRequest request;
    auto response = ServiceRequestPacket::Send(request);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(static_cast<pelcor::PelcorStartupCheckResponse&>(*response).LatestVersion(), "2.2.0");
    EXPECT_EQ(service_.Paths(), (std::vector<std::string>{"/svc", "/fallback"}));
    EXPECT_TRUE(Alerts().empty());
}

// The same silence as in ATimeOutTellsTheUserOnceNoSecondAttemptIsLeft would be an error for a
// suggestion; here the operation decides that a time-out stays untold.
TEST_F(ServiceRequestPacketTest, TheStartupCheckStaysSilentWhenItTimesOut) {
    service_.Script("/svc", {ServiceStep::Hold()});
    pelcor::PelcorStartupCheckRequest request;
    EXPECT_EQ(ServiceRequestPacket::Send(request), nullptr);
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(ServiceRequestPacketTest, ANonZeroResultIsReturnedAndToldSaveForTheSilencedOperations) {
    // The request comes from a factory because the cases need different request classes and a
    // fresh object for a Send that may fill in its device identifier.
    struct Case {
        const char* name;
        bool fallback;
        std::string reply;
        std::function<std::unique_ptr<pelcor::PelcorRequest>()> make;
        PelcorResultCode result;
        bool told;
    };
    // The pair of suggestion rows differs in the fallback alone: a non-zero result is an answer,
    // so having somewhere else to ask must not lead to asking again.
    const Case cases[] = {
        {"suggestion", false, std::string(kSuggestionFailedText),
         [] { return std::make_unique<pelcor::PelcorSuggestSubmitRequest>(); }, PelcorResultCode::Error2,
         true},
        {"suggestion, fallback set", true, std::string(kSuggestionFailedText),
         [] { return std::make_unique<pelcor::PelcorSuggestSubmitRequest>(); }, PelcorResultCode::Error2,
         true},
        {"notice list", false, std::string(kNoticeListFailedText),
         [] { return std::make_unique<pelcor::PelcorNoticeListRequest>(); }, PelcorResultCode::Error3, false},
        {"startup check", false, "command=StartupCheckReply\nresult=001\n",
         [] { return std::make_unique<pelcor::PelcorStartupCheckRequest>(); }, PelcorResultCode::Error1,
         false},
    };
    for (const Case& c : cases) {
        platform::AlertView::Reset();
        AppSettings::Instance().SetFallbackServiceUrl(c.fallback ? service_.Url("/fallback") : "");
        service_.Script("/svc", {ServiceStep::Reply(c.reply)});
        // Requests add up across the cases, so the count is taken relative to this point. With a
        // fallback set, a second attempt would make it before + 2.
        const auto before = service_.Received().size();
        auto request = c.make();
        auto response = ServiceRequestPacket::Send(*request);
        ASSERT_NE(response, nullptr) << c.name;
        EXPECT_EQ(response->Result(), c.result) << c.name;
        EXPECT_EQ(service_.Received().size(), before + 1) << c.name << ": no second attempt after a reply";
        EXPECT_EQ(Alerts(),
                  c.told ? std::vector<std::string>{kErrorResultMessage} : std::vector<std::string>{})
            << c.name;
    }
}

// For every way of failing, Send is tried without a fallback, where the failure is told, and with
// one, where the second attempt's outcome replaces it.
TEST_F(ServiceRequestPacketTest, AnExchangeWithoutReplyBytesIsAFailedAttempt) {
    struct Case {
        const char* name;
        ServiceStep step;
    };
    // The first ends below HTTP, the other two are complete HTTP answers with an error status; all
    // three count as no reply and leave the fallback to be tried.
    const Case cases[] = {
        {"connection closed", ServiceStep::Close()},
        {"server error", ServiceStep::Status(500)},
        {"not found", ServiceStep::Status(404)},
    };
    for (const Case& c : cases) {
        platform::AlertView::Reset();
        AppSettings::Instance().SetFallbackServiceUrl("");
        service_.Script("/svc", {c.step});
        pelcor::PelcorSuggestSubmitRequest request;
        EXPECT_EQ(ServiceRequestPacket::Send(request), nullptr) << c.name;
        EXPECT_EQ(Alerts(), std::vector<std::string>{kFailedMessage}) << c.name;

        platform::AlertView::Reset();
        UseFallback();
        // The fallback answers with result 002, so the expected single alert is the error-result
        // one. If the first attempt's failure were told too, the list would hold two messages.
        service_.Script("/fallback", {ServiceStep::Reply(std::string(kSuggestionFailedText))});
        pelcor::PelcorSuggestSubmitRequest retried;
        auto response = ServiceRequestPacket::Send(retried);
        ASSERT_NE(response, nullptr) << c.name << ": the fallback was tried";
        EXPECT_EQ(service_.Paths().back(), "/fallback") << c.name;
        EXPECT_EQ(Alerts(), std::vector<std::string>{kErrorResultMessage})
            << c.name << ": only the fallback's result";
    }

    // Nobody listening at all.
    platform::AlertView::Reset();
    AppSettings::Instance().SetServiceUrl("http://127.0.0.1:1/svc");
    // The loop above ends with the fallback set. Left in place, it would answer this request and
    // hide the refused connection.
    AppSettings::Instance().SetFallbackServiceUrl("");
    pelcor::PelcorSuggestSubmitRequest refused;
    EXPECT_EQ(ServiceRequestPacket::Send(refused), nullptr);
    EXPECT_EQ(Alerts(), std::vector<std::string>{kFailedMessage});
}

// Two kinds of bad reply are told differently. One that cannot be read fails its attempt and
// brings two alerts, the failure and the reason. One that reads well but fits no typed response
// brings the data-error alert alone.
TEST_F(ServiceRequestPacketTest, RepliesThatCannotBeUnderstoodGiveNoneAndNeverAnError) {
    struct Undecodable {
        const char* name;
        ServiceStep step;
        std::string reason;
    };
    // The reason is compared as a beginning, so an empty one checks just the fixed lead-in of the
    // alert.
    const Undecodable undecodables[] = {
        {"an unknown result code", ServiceStep::Reply("command=SubmitSuggestionReply\nresult=bogus\n"), ""},
        // 建议已收到 in GBK: the compact form is UTF-8 whatever the header says.
        {"GBK text",
         ServiceStep::Reply("command=SubmitSuggestionReply\nresult=000\nmessage=\xBD\xA8\xD2\xE9\xD2\xD1"
                            "\xCA\xD5\xB5\xBD\n",
                            "text/plain; charset=gbk"),
         "文本格式的报文不是有效的 UTF-8 编码"},
    };
    for (const Undecodable& c : undecodables) {
        platform::AlertView::Reset();
        service_.Script("/svc", {c.step});
        pelcor::PelcorSuggestSubmitRequest undecodable;
        EXPECT_EQ(ServiceRequestPacket::Send(undecodable), nullptr) << c.name;
        loop_.Loop().RunUntilIdle();
        // The attempt's own alert comes first: the reader's is handed over while the caller waits.
        const auto& shown = platform::AlertView::ShownAlerts();
        // Stops the test on a wrong count, since the lines below index both entries.
        ASSERT_EQ(shown.size(), 2u) << c.name;
        EXPECT_EQ(shown[0].message, kFailedMessage) << c.name;
        EXPECT_EQ(shown[1].title, "数据错误") << c.name;
        EXPECT_EQ(shown[1].message.rfind("无法读取服务的回复：" + c.reason, 0), 0u) << shown[1].message;
        // These three bytes are the UTF-8 form of U+FFFD, the replacement character. The alert may
        // say that the text was not valid but must not show the user its broken characters.
        EXPECT_EQ(shown[1].message.find("\xEF\xBF\xBD"), std::string::npos) << shown[1].message;
    }

    // Readable, but no typed response can be made of it: told once, whoever asked, save the
    // start-up check.
    struct Case {
        const char* name;
        std::string reply;
        std::function<std::unique_ptr<pelcor::PelcorRequest>()> make;
        bool told;
    };
    // Apart from unknown commands, these are replies with a success result whose required state is
    // missing or has no known value: the result code alone does not make a reply usable.
    const Case cases[] = {
        {"a command nobody knows", "command=NoSuchReply\nresult=000\n",
         [] { return std::make_unique<pelcor::PelcorSuggestSubmitRequest>(); }, true},
        {"a login state nobody knows", "command=ClientLoginReply\nresult=000\nloginState=077\n",
         [] { return std::make_unique<pelcor::PelcorClientLoginRequest>(); }, true},
        {"no login state", "command=ClientLoginReply\nresult=000\n",
         [] { return std::make_unique<pelcor::PelcorClientLoginRequest>(); }, true},
        {"a booking state nobody knows", "command=BookHallAppointmentReply\nresult=000\nappointment=077\n",
         [] { return std::make_unique<pelcor::PelcorHallAppointmentRequest>(); }, true},
        {"no booking state", "command=BookHallAppointmentReply\nresult=000\n",
         [] { return std::make_unique<pelcor::PelcorHallAppointmentRequest>(); }, true},
        {"the start-up check", "command=NoSuchReply\nresult=000\n",
         [] { return std::make_unique<pelcor::PelcorStartupCheckRequest>(); }, false},
    };
    for (const Case& c : cases) {
        platform::AlertView::Reset();
        service_.Script("/svc", {ServiceStep::Reply(c.reply)});
        auto request = c.make();
        std::unique_ptr<pelcor::PelcorResponse> response;
        EXPECT_NO_THROW(response = ServiceRequestPacket::Send(*request)) << c.name;
        EXPECT_EQ(response, nullptr) << c.name;
        EXPECT_NE(Diary().find("reply not understood"), std::string::npos) << c.name;
        loop_.Loop().RunUntilIdle();
        const auto& alerts = platform::AlertView::ShownAlerts();
        // One alert, not two: the exchange itself worked, so kFailedMessage is not expected beside
        // the data error.
        EXPECT_EQ(alerts.size(), c.told ? 1u : 0u) << c.name;
        // EXPECT_EQ lets the test go on after a mismatch, so the list is checked again before its
        // first entry is used.
        if (c.told && !alerts.empty()) {
            EXPECT_EQ(alerts[0].title, "数据错误") << c.name;
            EXPECT_EQ(alerts[0].message.rfind("无法读取服务的回复：", 0), 0u) << alerts[0].message;
        }
    }
}

// A request whose reply cannot be read tells the user once why, then once that it failed,
// whichever thread asked and however many attempts it took.
TEST_F(ServiceRequestPacketTest, AnUnreadableReplyIsToldOnceItsReasonFirst) {
    // The two reasons differ in the code between the parentheses, which shows whose reply was
    // told: the empty one comes from the service address, bogus from the fallback.
    const std::string emptyReason = "数据错误: 无法读取服务的回复：无法识别的结果代码（）";
    const std::string bogusReason = "数据错误: 无法读取服务的回复：无法识别的结果代码（bogus）";
    const std::string failed = "提示: " + kFailedMessage;
    const std::string bogus = "command=SubmitSuggestionReply\nresult=bogus\n";
    struct Case {
        const char* name;
        bool background;
        std::vector<ServiceStep> fallback;  // none: no fallback address
        bool answered;
        std::vector<std::string> met;
    };
    // When both replies are unreadable, the reason met is the first attempt's, and the fallback's
    // is not added. When the fallback answers with result 002, the reason from the first attempt
    // is still told, followed by the error-result alert in place of the failure.
    const Case cases[] = {
        {"on the main thread", false, {}, false, {emptyReason, failed}},
        {"on a background thread", true, {}, false, {emptyReason, failed}},
        {"the fallback unreadable too", true, {ServiceStep::Reply(bogus)}, false, {emptyReason, failed}},
        {"the fallback silent", true, {ServiceStep::Hold()}, false, {emptyReason, failed}},
        {"the fallback answers",
         true,
         {ServiceStep::Reply(std::string(kSuggestionFailedText))},
         true,
         {emptyReason, "提示: " + kErrorResultMessage}},
    };
    for (const Case& c : cases) {
        platform::AlertView::Reset();
        AppSettings::Instance().SetFallbackServiceUrl(c.fallback.empty() ? "" : service_.Url("/fallback"));
        service_.Script("/svc", {ServiceStep::Reply("")});
        if (!c.fallback.empty()) service_.Script("/fallback", c.fallback);
        std::unique_ptr<pelcor::PelcorResponse> response;
        // The request lives inside the lambda, on the thread that sends it; the response is
        // captured by reference so that it outlasts that thread.
        auto send = [&response] {
            pelcor::PelcorSuggestSubmitRequest request;
            response = ServiceRequestPacket::Send(request);
        };
        if (c.background) {
            // Joining before the response is read makes the thread's write visible and leaves no
            // data race.
            std::thread(send).join();
        } else {
            send();
        }
        EXPECT_EQ(response != nullptr, c.answered) << c.name;
        EXPECT_EQ(AlertsMet(), c.met) << c.name;
    }

    // The start-up check keeps its failure to itself, not why.
    platform::AlertView::Reset();
    // The last case of the loop set a fallback; without clearing it this Send would make a second
    // attempt.
    AppSettings::Instance().SetFallbackServiceUrl("");
    service_.Script("/svc", {ServiceStep::Reply(bogus)});
    std::thread([] {
        pelcor::PelcorStartupCheckRequest startup;
        EXPECT_EQ(ServiceRequestPacket::Send(startup), nullptr);
    }).join();
    // The reason is met but kFailedMessage is not. This differs from a readable reply that cannot
    // be typed, for which the start-up check shows no alert at all.
    EXPECT_EQ(AlertsMet(), std::vector<std::string>{bogusReason});
}

// The console tells of every exchange how it ended: a reply, or the reason there was none.
TEST_F(ServiceRequestPacketTest, TheConsoleNamesWhyAnExchangeGotNoReply) {
    // Network availability is process-wide, and a failed ASSERT leaves the test at once. The
    // destructor switches it back on in that case too, so later tests can still connect.
    struct NetworkBack {
        ~NetworkBack() { platform::HttpClient::SetNetworkAvailable(true); }
    } networkBack;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> lines;  // the console's lines after the request's, in order
    };
    // The last case changes the service address and nothing restores it within the loop, so a case
    // added after it would have to set its own.
    const Case cases[] = {
        {"a reply",
         [this] { service_.Script("/svc", {ServiceStep::Reply(std::string(kSuggestionFailedText))}); },
         {"reply: Command=SubmitSuggestionReply;Result=Error2;Message=no account;",
          "reply arrived while waiting"}},
        {"a server error",
         [this] { service_.Script("/svc", {ServiceStep::Status(500)}); },
         {"no reply: the service answered with HTTP status 500"}},
        {"the network off",
         [] { platform::HttpClient::SetNetworkAvailable(false); },
         {"no reply: the network is off"}},
        {"nobody listening",
         [] { AppSettings::Instance().SetServiceUrl("http://127.0.0.1:1/svc"); },
         {"no reply: Failed to connect"}},
    };
    for (const Case& c : cases) {
        // The console is captured for the whole test; cutting at this size keeps an earlier case's
        // lines from satisfying the search.
        const std::size_t before = console_.Text().size();
        c.arrange();
        pelcor::PelcorSuggestSubmitRequest request;
        ServiceRequestPacket::Send(request);
        // Needed between cases as well: with the network still off, the case after it would report
        // that reason instead of the failed connection.
        platform::HttpClient::SetNetworkAvailable(true);
        const std::string console = console_.Text().substr(before);
        std::size_t at = console.find("request: Command=SubmitSuggestion");
        ASSERT_NE(at, std::string::npos) << c.name << ":\n" << console;
        for (const std::string& line : c.lines) {
            // The leading newline ties the match to the start of a line, and the search goes on
            // from the previous match, so the lines have to appear in the listed order.
            at = console.find("\n" + line, at);
            ASSERT_NE(at, std::string::npos) << c.name << ": " << line << "\n" << console;
        }
        // The cases with a single line are those without a reply; the note about an arriving reply
        // must not show up for them.
        if (c.lines.size() == 1) {
            EXPECT_EQ(console.find("reply arrived"), std::string::npos) << c.name;
        }
    }
}

// Pairs of replies at a bound and just past it. At the bound the reply is returned without an
// alert; past it Send gives none, tells the user and logs the bound that was exceeded.
TEST_F(ServiceRequestPacketTest, AReplyOverItsBoundsFailsItsExchangeUnread) {
    testing::WriteFile(home_.Path() / "halvex.conf",
                       "service_url = " + service_.Url("/svc") +
                           "\nreply_max_bytes = 400\nreply_max_rows = 3\nreply_max_fields = 3\n"
                           "reply_max_columns = 3\nreply_max_tables = 3\nreply_max_cells = 9\n");
    // The settings have already been read from the fixture's file, so they have to be dropped for
    // the new bounds to apply.
    AppSettings::Reset();
    // Three fields, exactly the bound. Field values count as cells too, so a text reply built on
    // this starts with 3 of its 9 cells used.
    const std::string fields = "result=000\ncommand=ListMyBusinessesReply\nmessage=\n";
    const std::string head = fields + "|bizCode|bizName\n";
    // Three tables, the field table's 2 cells: 12 elements. A message at every bound above has
    // 37 (the declaration, the root and its four, 3 tables of 3, 9 columns, 4 rows, 9 cells).
    const auto xml = [](const std::string& tables, int elementsInRoot) {
        // Filler elements directly under the root raise the element count without touching tables,
        // rows or cells. At four bytes apiece, even 26 of them keep the reply under 400 bytes, so
        // the byte bound does not step in first.
        std::string inRoot;
        for (int i = 0; i < elementsInRoot; ++i) inRoot += "<x/>";
        return "<message>" + inRoot +
               "<tables><table><columns><column name='result'/><column name='command'/></columns><rows><row>"
               "<cell>000</cell><cell>ListMyBusinessesReply</cell></row></rows></table><table/><table/>" +
               tables + "</tables></message>";
    };
    struct Case {
        const char* name;
        std::string reply;
        std::vector<std::string> alerts;
        std::string logged;  // the diary's reason, when refused
    };
    // Cells are the 3 fields plus rows times columns: 3 + 3 x 2 = 9 passes, 3 + 3 x 3 = 12 is
    // refused. Elements are 12 plus the filler: 25 gives 37 and passes, 26 gives 38. A repeated
    // field counts once, so message given twice still makes 3. The 401-byte row pads with 401
    // minus the head minus 4, the 4 being the bar, A, bar and the final newline; it brings no
    // data-error alert, unlike the other refusals.
    const Case cases[] = {
        {"3 rows, 9 cells", head + "|A|a\n|B|b\n|C|c\n", {}, ""},
        {"3 list columns", fields + "|bizCode|bizName|x\n|A|a|1\n", {}, ""},
        {"4 list columns",
         fields + "|bizCode|bizName|x|y\n|A|a|1|2\n",
         {kFailedMessage, "无法读取服务的回复：列表的列数超过上限 3"},
         "服务对 ListMyBusinesses 的回复超过每个列表 3 列的上限，未予读取"},
        {"12 cells",
         fields + "|bizCode|bizName|x\n|A|a|1\n|B|b|2\n|C|c|3\n",
         {kFailedMessage, "无法读取服务的回复：单元格的个数超过上限 9"},
         "服务对 ListMyBusinesses 的回复超过 9 个单元格的上限，未予读取"},
        {"3 tables, 37 elements", xml("", 25), {}, ""},
        {"4 tables",
         xml("<table/>", 0),
         {kFailedMessage, "无法读取服务的回复：数据表的个数超过上限 3"},
         "服务对 ListMyBusinesses 的回复超过 3 个数据表的上限，未予读取"},
        {"38 elements",
         xml("", 26),
         {kFailedMessage, "无法读取服务的回复：XML 文档的标记个数超过上限 37"},
         "服务对 ListMyBusinesses 的回复超过 37 处 XML 标记的上限，未予读取"},
        {"4 rows",
         head + "|A|a\n|B|b\n|C|c\n|D|d\n",
         {kFailedMessage, "无法读取服务的回复：列表的行数超过上限 3"},
         "服务对 ListMyBusinesses 的回复超过 3 行的列表上限，未予读取"},
        {"a field read again",
         "result=000\ncommand=ListMyBusinessesReply\nmessage=\nmessage=again\n|bizCode\n|A\n",
         {},
         ""},
        {"4 fields",
         "result=000\ncommand=ListMyBusinessesReply\nmessage=\nnote=\n|bizCode\n|A\n",
         {kFailedMessage, "无法读取服务的回复：字段的个数超过上限 3"},
         "服务对 ListMyBusinesses 的回复超过 3 个字段的上限，未予读取"},
        {"401 bytes",
         head + "|A|" + std::string(401 - head.size() - 4, 'a') + "\n",
         {kFailedMessage},
         "服务对 ListMyBusinesses 的回复超过 400 字节的上限，未予读取"},
    };
    for (const Case& c : cases) {
        platform::AlertView::Reset();
        service_.Script("/svc", {ServiceStep::Reply(c.reply)});
        const std::size_t diaryBefore = Diary().size();
        pelcor::PelcorMyBusinessListRequest request;
        auto response = ServiceRequestPacket::Send(request);
        // The expected alerts also decide the response: these replies carry result 000, so a case
        // with alerts is a refused one.
        EXPECT_EQ(response != nullptr, c.alerts.empty()) << c.name;
        EXPECT_EQ(Alerts(), c.alerts) << c.name;
        const std::string logged = Diary().substr(diaryBefore);
        if (c.logged.empty()) {
            // The phrase is common to the refusal entries listed above, so its absence shows that
            // no bound was reported for an accepted reply.
            EXPECT_EQ(logged.find("未予读取"), std::string::npos) << c.name << ": " << logged;
        } else {
            EXPECT_NE(logged.find(c.logged), std::string::npos) << c.name << ": " << logged;
        }
    }
}

// An address that cannot be used ends differently from a failed exchange: there is a log entry,
// but no request goes out and no alert comes up.
TEST_F(ServiceRequestPacketTest, AMalformedAddressIsLoggedAndGivesNone) {
    AppSettings::Instance().SetServiceUrl("service without scheme");
    pelcor::PelcorClientLoginRequest request;
    // A recognisable password, so that a search through the log and the console shows whether the
    // request was written there unmasked.
    request.SetPassword("hunter22");
    EXPECT_EQ(ServiceRequestPacket::Send(request), nullptr);
    std::string diary = Diary();
    // Proves that the failure was logged; without it the password check below would pass on an
    // empty log as well.
    EXPECT_NE(diary.find(texts::kRequestLogPrefix), std::string::npos) << diary;
    EXPECT_EQ(diary.find("hunter22"), std::string::npos) << "passwords are masked";
    EXPECT_EQ(console_.Text().find("hunter22"), std::string::npos) << "passwords are masked";
    EXPECT_TRUE(service_.Received().empty());
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(ServiceRequestPacketTest, ABackgroundCallerHandsItsAlertToTheMainThread) {
    service_.Script("/svc", {ServiceStep::Reply(std::string(kSuggestionFailedText))});
    std::unique_ptr<pelcor::PelcorResponse> response;
    std::thread caller([&response] {
        pelcor::PelcorSuggestSubmitRequest request;
        response = ServiceRequestPacket::Send(request);
    });
    caller.join();
    ASSERT_NE(response, nullptr);
    // Has to stay ahead of Alerts(), which runs the main loop and so brings up the alert that the
    // background thread left there.
    EXPECT_TRUE(platform::AlertView::ShownAlerts().empty()) << "nothing is shown off the main thread";
    EXPECT_EQ(Alerts(), std::vector<std::string>{kErrorResultMessage});
}

// The typed send against the demo service, which a test can make answer one operation with
// the reply of another.
class TypedSendTest : public ServiceRequestPacketTest {
protected:
    // The base constructor has already pointed the settings at the loopback service, so this later
    // call wins and requests go to the demo service.
    TypedSendTest() { AppSettings::Instance().SetServiceUrl(demo_.Url()); }

    // The options are built by a lambda called on the spot, because the port has to be set before
    // the service is constructed from them.
    halvex::demo::DemoService demo_{[] {
        halvex::demo::DemoServiceOptions options;
        options.port = testsupport::TestListenPort();
        return options;
    }()};
};

// First the matching reply, to show that SendTyped lets it through without a log entry or alert,
// then the same request answered by another operation.
TEST_F(TypedSendTest, AReplyOfAnotherOperationIsNoneLoggedAndTold) {
    pelcor::PelcorFeeInfoRequest request;
    request.SetUserNumber("13812340001");
    auto fee = ServiceRequestPacket::SendTyped(request);
    ASSERT_NE(fee, nullptr) << "the operation's own reply comes typed";
    EXPECT_EQ(fee->Result(), PelcorResultCode::Success);
    EXPECT_EQ(Diary().find("reply of another operation"), std::string::npos);
    EXPECT_TRUE(Alerts().empty());

    // A valid, successful notice list reply. Nothing but its type can make SendTyped refuse it, so
    // the cases below test that check alone.
    pelcor::PelcorNoticeListResponse notices;
    notices.SetResult(PelcorResultCode::Success);
    // The data error stands alone, as for other readable replies that cannot be typed; the
    // exchange did not fail, so kFailedMessage is missing.
    const std::vector<std::string> told = {"无法读取服务的回复：答复与本次请求不符"};
    struct Case {
        const char* name;
        std::string_view command;
        std::function<bool()> sendGivesNone;
        std::vector<std::string> alerts;
    };
    // The command is the one the demo service is told to answer wrongly, so it has to match the
    // request that the case sends. The start-up check expects the log entry but no alert.
    const Case cases[] = {
        {"a screen's query", pelcor::commands::kQueryFeeInfo,
         [&request] { return ServiceRequestPacket::SendTyped(request) == nullptr; }, told},
        {"from a background thread", pelcor::commands::kQueryFeeInfo,
         [&request] {
             // Written by the thread and read after the join. The alert check sits inside the case
             // because Alerts(), called later in the loop, would already have run the main loop.
             bool none = false;
             std::thread caller([&] { none = ServiceRequestPacket::SendTyped(request) == nullptr; });
             caller.join();
             EXPECT_TRUE(platform::AlertView::ShownAlerts().empty())
                 << "nothing is shown off the main thread";
             return none;
         },
         told},
        {"the start-up check",
         pelcor::commands::kStartupCheck,
         [] {
             pelcor::PelcorStartupCheckRequest startup;
             return ServiceRequestPacket::SendTyped(startup) == nullptr;
         },
         {}},
    };
    for (const Case& c : cases) {
        platform::AlertView::Reset();
        // Taken per case, so an entry logged for an earlier one cannot satisfy the two searches
        // below.
        const std::size_t diaryBefore = Diary().size();
        demo_.Script(c.command, halvex::demo::ScriptedReply::Reply(notices));
        EXPECT_TRUE(c.sendGivesNone()) << c.name;
        const std::string logged = Diary().substr(diaryBefore);
        EXPECT_NE(logged.find("reply of another operation: "), std::string::npos) << c.name << ": " << logged;
        // The log entry has to name the command that actually arrived, which tells a maintainer
        // what the service sent in place of the expected reply.
        EXPECT_NE(logged.find(notices.CommandName()), std::string::npos) << c.name << ": " << logged;
        EXPECT_EQ(Alerts(), c.alerts) << c.name;
    }
}

}  // namespace
}  // namespace kavrin::pova::orlen
