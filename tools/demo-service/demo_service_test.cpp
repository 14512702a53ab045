/*
 * Exercises the demo service over real loopback HTTP in three ways: raw or typed requests from the
 * shared fixture, requests through the client's own sender, and the built executable run as a
 * separate process. The fixture's service runs on a virtual clock, while the sender tests use the
 * real one because they depend on a time-out. Scripts stay on the service between the steps of a
 * test, so the order in which they are set, used up and replaced decides which answer a request
 * gets. The sender tests also change process-wide settings and alerts, which their destructor puts
 * back.
 */
#include "tools/demo-service/demo_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "appdata/app_settings.h"
#include "appdata/service_request_packet.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/runloop/run_loop.h"
#include "platform/testing/inspection.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "testsupport/program_run.h"
#include "testsupport/test_files.h"
#include "testsupport/test_ports.h"
#include "tools/demo-service/answers.h"
#include "tools/demo-service/demo_service_test_support.h"
#include "tools/demo-service/suggestion_book.h"
#include "transfer/testpeer/peer_process.h"
#include "uitoolkit/message_helper.h"

namespace halvex::demo {
namespace {

namespace pelcor = kavrin::pova::pelcor;
namespace commands = pelcor::commands;
namespace keys = pelcor::keys;
using pelcor::PelcorResultCode;
using testing::DemoServiceTest;
using testing::Form;
using testing::Subscriber;

// Builds one field of the compact text form, so a body is made by joining such lines; the list
// lines, which start with '|', are appended by hand.
std::string Line(std::string_view key, std::string_view value) {
    return std::string(key) + "=" + std::string(value) + "\n";
}

using DemoServiceExchangeTest = DemoServiceTest;

// Post itself expects HTTP status 200, so each failure here has to arrive as a protocol result
// inside a normal HTTP answer.
TEST_F(DemoServiceExchangeTest, AMalformedBodyGetsAFailureResultAndTheServiceGoesOn) {
    struct Case {
        std::string name;
        std::string body;
        PelcorResultCode result;
    };
    // Two results are told apart: kMalformedRequest for a body that cannot be read,
    // kUnknownOperation for one that reads but names no request, which includes the empty body.
    // The list case has a header of two cells and a row of one. The byte case passes its length,
    // 5, because a string built from the literal alone would end at the leading zero byte and
    // repeat the empty-body case.
    const std::vector<Case> cases = {
        {"broken XML", "\xEF\xBB\xBF<?xml version=\"1.0\"?><message><tables", failures::kMalformedRequest},
        {"list line with too few cells", Line(keys::kCommand, commands::kClientLogin) + "|a|b\n|1\n",
         failures::kMalformedRequest},
        {"bytes of nothing", std::string("\x00\xff\xfe<\x01", 5), failures::kMalformedRequest},
        {"empty body", "", failures::kUnknownOperation},
        {"no command", Line(keys::kDevice, "x"), failures::kUnknownOperation},
        {"unknown command", Line(keys::kCommand, "FormatDisk"), failures::kUnknownOperation},
        {"a reply sent as a request",
         Line(keys::kCommand, pelcor::PelcorCodec::ResponseName(commands::kQueryPoints)),
         failures::kUnknownOperation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string reply = Post(c.body);
        // The generic reading is enough here: with no known operation there is no typed reply to
        // expect.
        auto generic = Generic(reply);
        EXPECT_EQ(generic.Result(), c.result);
        EXPECT_FALSE(generic.MessageText().empty());
    }
    // A body far beyond any request is not taken in at all.
    httplib::Client client("127.0.0.1", service_->Port());
    // 2 << 20 is 2,097,152 bytes. The request goes through its own client because Post would
    // report any status other than 200 as a failure.
    auto huge = client.Post(std::string(kServicePath), std::string(2 << 20, 'x'), "text/plain");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
    // Still serving.
    pelcor::PelcorOperation01Request check;
    EXPECT_EQ(Ask<pelcor::PelcorOperation01Response>(check, Form::Text)->Result(), PelcorResultCode::Success);
    // Seven cases and the check make eight commands. Unreadable bodies are counted too, but the
    // oversized one is not, as it was turned away before being taken as a request.
    EXPECT_EQ(service_->ReceivedCommands().size(), cases.size() + 1);
}

TEST_F(DemoServiceExchangeTest, ScriptedRepliesReplaceTheWorldsAnswerPerOperation) {
    const std::string number(Subscriber(0).number);
    // Returns the raw body rather than a typed reply, so the same helper also serves for replies
    // that cannot be decoded.
    auto points = [&] {
        pelcor::PelcorIntegralRequest request;
        request.SetUserNumber(number);
        return Post(std::string(request.ToString()));
    };

    // The count of 2 is used up by the loop below; the third request then shows that the world's
    // answer comes back without a call to Unscript.
    service_->Script(commands::kQueryPoints, ScriptedReply::Refusal(PelcorResultCode::Error7, "忙"), 2);
    for (int i = 0; i < 2; ++i) {
        const std::string body = points();
        auto reply = pelcor::PelcorCodec::CreateResponse(Generic(body), Bytes(body));
        // CreateResponse picks the class from the generic reading, so the cast succeeds only if
        // the refusal still names the operation that was asked.
        ASSERT_NE(dynamic_cast<pelcor::PelcorIntegralResponse*>(reply.get()), nullptr)
            << "the operation's own reply";
        EXPECT_EQ(reply->Result(), PelcorResultCode::Error7);
        EXPECT_EQ(reply->MessageText(), "忙");
    }
    EXPECT_EQ(Generic(points()).Result(), PelcorResultCode::Success) << "two refusals, then the world";

    // Without a count the script lasts for every request, until the scripts in the loop below
    // replace it.
    service_->Script(commands::kQueryPoints, ScriptedReply::Undecodable());
    EXPECT_ANY_THROW(Generic(points()));

    // Answers without a protocol reply at all.
    struct Bare {
        const char* name;
        ScriptedReply reply;
        int status;
    };
    // Post is not used for these two, since it would report the 500 as a failure.
    for (const Bare& c : {Bare{"an empty body", ScriptedReply::Empty(), 200},
                          Bare{"a server error", ScriptedReply::HttpStatus(500), 500}}) {
        SCOPED_TRACE(c.name);
        service_->Script(commands::kQueryPoints, c.reply, 1);
        pelcor::PelcorIntegralRequest request;
        request.SetUserNumber(number);
        httplib::Client client("127.0.0.1", service_->Port());
        auto answer = client.Post(std::string(kServicePath), std::string(request.ToString()), "text/plain");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        EXPECT_EQ(answer->body, "");
    }
    pelcor::PelcorOperation01Request other;
    EXPECT_EQ(Ask<pelcor::PelcorOperation01Response>(other, Form::Text)->Result(), PelcorResultCode::Success)
        << "other operations are not touched";

    // The world offers kLatestVersion, 2.2.0, so reading 2.1.0 proves that the prepared reply was
    // sent. CheckBusinessUpdate is false here, whereas the world's own reply gives true in the
    // sender test.
    pelcor::PelcorStartupCheckResponse sameVersion;
    sameVersion.SetResult(PelcorResultCode::Success);
    sameVersion.SetLatestVersion("2.1.0");
    service_->Script(commands::kStartupCheck, ScriptedReply::Reply(sameVersion));
    pelcor::PelcorStartupCheckRequest startup;
    auto prepared = Ask<pelcor::PelcorStartupCheckResponse>(startup, Form::Text);
    EXPECT_EQ(prepared->LatestVersion(), "2.1.0");
    EXPECT_FALSE(prepared->CheckBusinessUpdate());

    service_->Unscript(commands::kQueryPoints);
    // The steady clock measures real time, which the fixture's virtual process clock does not.
    // Only a lower bound is checked, because a busy machine may take longer than 300 ms. The delay
    // changes when the answer comes, not what it is: the world still gives Success.
    const auto start = std::chrono::steady_clock::now();
    service_->Script(commands::kQueryPoints, ScriptedReply::Delayed(std::chrono::milliseconds(300)));
    EXPECT_EQ(Generic(points()).Result(), PelcorResultCode::Success);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

TEST_F(DemoServiceExchangeTest, TheLogHasOneLineAnExchangeAndNeverASecret) {
    const DemoSubscriber& first = Subscriber(0);
    // Not the subscriber's password: a mistyped one may be close to the real one, so it has to
    // stay out of the log as well.
    const std::string wrong = "975310";
    for (const auto& [secret, mode] :
         {std::pair{std::string(first.password), pelcor::PelcorLoginMode::Primary},
          std::pair{wrong, pelcor::PelcorLoginMode::Primary},
          std::pair{std::string(first.smsCode), pelcor::PelcorLoginMode::Secondary}}) {
        // Each secret travels in both message forms, since the two are read differently and either
        // could let it through to the log.
        for (Form form : testing::kForms) {
            pelcor::PelcorClientLoginRequest login;
            login.SetUserNumber(std::string(first.number));
            login.SetPassword(secret);
            login.SetLoginMode(mode);
            Ask<pelcor::PelcorClientLoginResponse>(login, form);
        }
        pelcor::PelcorPopedomConfirmRequest confirm;
        confirm.SetUserNumber(std::string(first.number));
        confirm.SetPassword(secret);
        Ask<pelcor::PelcorPopedomConfirmResponse>(confirm, Form::Text);
    }
    pelcor::PelcorLoginNumberRequest code;
    code.SetUserNumber(std::string(first.number));
    Ask<pelcor::PelcorLoginNumberResponse>(code, Form::Text);
    // A body that cannot be read is not written out either.
    Post(Line(keys::kCommand, commands::kClientLogin) + Line(keys::kPassword, wrong) + "|a\n|1|2\n");
    // A scripted answer does not come from the world, yet its exchange has to be logged, and
    // without the password, like any other.
    service_->Script(commands::kClientLogin, ScriptedReply::Refusal());
    pelcor::PelcorClientLoginRequest refused;
    refused.SetUserNumber(std::string(first.number));
    refused.SetPassword(wrong);
    Ask<pelcor::PelcorClientLoginResponse>(refused, Form::Xml);

    const std::string log = testing::ReadFile(LogFile());
    // Twelve lines: three secrets with two logins and one confirmation each make nine, then the
    // login number request, the unreadable body and the scripted refusal add one each. The service
    // is still running, so the lines must reach the file without waiting for it to stop.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3 * 3 + 1 + 1 + 1) << log;
    for (const std::string& secret : {std::string(first.password), wrong, std::string(first.smsCode)})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in\n" << log;
    EXPECT_NE(log.find(commands::kClientLogin), std::string::npos);
    EXPECT_NE(log.find("2012-05-08 10:00:00"), std::string::npos) << "stamped by the process clock";
}

// Through the request sender the client uses, on the real clock with a short time-out.
class DemoServiceSenderTest : public ::testing::Test {
protected:
    // The service starts first because halvex.conf needs its address, port included. The settings
    // are reset only after that file is written, and the time-out of one second is set after the
    // reset so that it applies to the fresh settings.
    DemoServiceSenderTest() {
        DemoServiceOptions options;
        options.dataFolder = home_.Path() / "demo-data";
        options.port = testsupport::TestListenPort();
        service_ = std::make_unique<DemoService>(options);
        testsupport::WriteFile(home_.Path() / "halvex.conf", "service_url = " + service_->Url() + "\n");
        platform::Device::Set({"dev-7", "Halvex OS", "1.0", "test"});
        kavrin::pova::orlen::AppSettings::Reset();
        kavrin::pova::orlen::AppSettings::Instance().SetRequestTimeoutSeconds(1);
    }
    // Runs before the members are destroyed, so the alerts and settings are cleared while the run
    // loop and the folders still exist.
    ~DemoServiceSenderTest() override {
        kavrin::pova::common::MessageHelper::OnAlertClicked(nullptr, 0);
        platform::AlertView::Reset();
        kavrin::pova::orlen::AppSettings::Reset();
    }
    // Runs the work waiting on the main loop first, so that an alert queued there is counted too.
    std::vector<std::string> Alerts() {
        loop_.Loop().RunUntilIdle();
        return platform::inspect::AlertMessagesShown();
    }

    // The order of the members matters: folders_ takes its path from home_, and service_, declared
    // last, is destroyed first, so it has stopped before its data folder goes away.
    platform::TempFolder home_;
    platform::ScopedMainRunLoop loop_;
    platform::ScopedFolders folders_{home_.Path(), HALVEX_SOURCE_DIR "/resources"};
    platform::ConsoleCapture console_;
    std::unique_ptr<DemoService> service_;
};

TEST_F(DemoServiceSenderTest, TheRequestSenderGetsTheTypedRepliesInBothForms) {
    pelcor::PelcorStartupCheckRequest startup;
    auto reply = kavrin::pova::orlen::ServiceRequestPacket::Send(startup);
    auto* typed = dynamic_cast<pelcor::PelcorStartupCheckResponse*>(reply.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->Result(), PelcorResultCode::Success);
    EXPECT_EQ(typed->LatestVersion(), kLatestVersion);
    EXPECT_TRUE(typed->CheckBusinessUpdate());

    // A '<' in the text makes the request an XML document.
    pelcor::PelcorSuggestSubmitRequest suggestion;
    suggestion.SetSuggestionText("地图上<营业厅>的图标再大一点");
    auto accepted = kavrin::pova::orlen::ServiceRequestPacket::Send(suggestion);
    ASSERT_NE(dynamic_cast<pelcor::PelcorSuggestSubmitResponse*>(accepted.get()), nullptr);
    EXPECT_EQ(accepted->Result(), PelcorResultCode::Success);
    // Read straight from the data folder while the service runs, which shows that the suggestion
    // was on disk by the time the reply came, with its angle brackets intact.
    const auto recorded = SuggestionBook::Read(home_.Path() / "demo-data");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].text, "地图上<营业厅>的图标再大一点");
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(DemoServiceSenderTest, ScriptedFailuresReachTheSenderAsTheyWouldFromARealService) {
    // 1500 ms is beyond the sender's time-out of one second. The count of 1 keeps the delay from
    // touching the later requests.
    service_->Script(commands::kQueryPoints, ScriptedReply::Delayed(std::chrono::milliseconds(1500)), 1);
    pelcor::PelcorIntegralRequest late;
    late.SetUserNumber(std::string(Subscriber(0).number));
    EXPECT_EQ(kavrin::pova::orlen::ServiceRequestPacket::Send(late), nullptr) << "past the time-out";
    EXPECT_FALSE(Alerts().empty()) << "the sender told the user";
    // Clears the shown alerts, so that the next check can only be met by a new one.
    platform::AlertView::Reset();

    service_->Script(commands::kQueryPoints, ScriptedReply::Undecodable(), 1);
    pelcor::PelcorIntegralRequest garbled;
    garbled.SetUserNumber(std::string(Subscriber(0).number));
    EXPECT_EQ(kavrin::pova::orlen::ServiceRequestPacket::Send(garbled), nullptr);
    EXPECT_FALSE(Alerts().empty());
    platform::AlertView::Reset();

    // Both scripts are used up by now, so this request gets the world's answer and shows that the
    // failures left nothing behind in the sender.
    pelcor::PelcorIntegralRequest fine;
    fine.SetUserNumber(std::string(Subscriber(0).number));
    auto reply = kavrin::pova::orlen::ServiceRequestPacket::Send(fine);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->Result(), PelcorResultCode::Success);
}

// The executable, as a person or the run command starts it.
TEST(DemoServiceProgramTest, RunsUntilStoppedOnTheChosenPortAndLogsToItsFile) {
    platform::TempFolder folder;
    const auto portFile = folder.Path() / "port";
    const auto log = folder.Path() / "logs" / "service.log";
    kavrin::net::testpeer::PeerProcess program(
        HALVEX_DEMO_SERVICE_EXE,
        {"--port", std::to_string(testsupport::TestListenPort()), "--port-file", portFile.string(), "--data",
         (folder.Path() / "data").string(), "--log", log.string()},
        folder.Path() / "console.txt");
    // Waits up to 5 seconds (500 rounds of 10 ms) for the port file; the assertion after it prints
    // the program's console if the file never came.
    for (int i = 0; i < 500 && !std::filesystem::exists(portFile); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(portFile)) << program.Log();
    const int port = std::stoi(testing::ReadFile(portFile));
    program.WaitUntilListening(port);

    // Subscriber 1 belongs to area 20, the home area, so the login can be accepted; subscriber 2,
    // from area 22, would be told it belongs elsewhere.
    pelcor::PelcorClientLoginRequest login;
    login.SetUserNumber(std::string(Subscriber(1).number));
    login.SetPassword(std::string(Subscriber(1).password));
    httplib::Client client("127.0.0.1", port);
    auto result = client.Post(std::string(kServicePath), login.ToString(), "text/plain");
    ASSERT_TRUE(result);
    pelcor::PelcorClientLoginResponse reply;
    reply.FromText(result->body);
    EXPECT_EQ(reply.LoginState(), pelcor::PelcorLoginState::Accepted);

    // Stopped before the console and the log are read, so that both are complete.
    program.Stop();
    const std::string console = program.Log();
    // The console is meant to show the login data, for example "15912340002 / 654321 / 135790",
    // while the log file checked below must not hold the password.
    for (const DemoSubscriber& subscriber : kDemoSubscribers) {
        EXPECT_NE(console.find(std::string(subscriber.number) + " / " + std::string(subscriber.password) +
                               " / " + std::string(subscriber.smsCode)),
                  std::string::npos)
            << console;
    }
    EXPECT_NE(console.find(std::to_string(port)), std::string::npos);
    const std::string logged = testing::ReadFile(log);
    EXPECT_NE(logged.find(commands::kClientLogin), std::string::npos);
    EXPECT_EQ(logged.find(Subscriber(1).password), std::string::npos);
}

// --help shows the usage; a command line it cannot take is refused with the usage, before the
// service makes its data folder.
TEST(DemoServiceProgramTest, HelpShowsTheUsageAndARefusedCommandLineSaysWhy) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string said;  // on the standard output for --help, else on the error output
    };
    // "{data}" stands for a path that exists only once the case runs. Status 0 goes with help, 2
    // with a refusal. "--logs" makes sure that a longer name is not taken for "--log", and 70000
    // lies above the highest port, 65535.
    const Case cases[] = {
        {{"--help"}, 0, "--ftp-root"},
        {{"--data", "{data}", "-h"}, 0, "--port-file"},
        {{"--data", "{data}", "--colour", "blue"}, 2, "未知选项：--colour"},
        {{"--data", "{data}", "--port"}, 2, "选项缺少取值：--port"},
        {{"--data", "{data}", "--log"}, 2, "选项缺少取值：--log"},
        {{"--data", "{data}", "--logs", "x"}, 2, "未知选项：--logs"},
        {{"--data", "{data}", "--port", "70000"}, 2, "端口无效：70000"},
        {{"--data", "{data}", "--start-time", "25:99"}, 2, "时间无效：25:99"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that a data folder made by one run cannot affect the
        // check of the next.
        platform::TempFolder folder;
        const auto data = folder.Path() / "data";
        std::vector<std::string> arguments = c.arguments;
        for (auto& argument : arguments) {
            if (argument == "{data}") argument = data.string();
        }
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const auto run = testsupport::RunProgram(HALVEX_DEMO_SERVICE_EXE, arguments, folder.Path());
        EXPECT_EQ(run.status, c.status) << run.err;
        const std::string& said = c.status == 0 ? run.out : run.err;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // No case passes "--ftp-server", so finding it means the usage was printed and not just an
        // echo of the arguments.
        EXPECT_NE(said.find("--ftp-server"), std::string::npos) << "the usage: " << said;
        EXPECT_FALSE(std::filesystem::exists(data));
    }
    // What the data folder keeps: every change a subscriber makes to the world, and suggestions.
    platform::TempFolder folder;
    const auto run = testsupport::RunProgram(HALVEX_DEMO_SERVICE_EXE, {"--help"}, folder.Path());
    // The newline and the indent pick the option's own entry in the usage, not a mention of
    // "--data" elsewhere.
    const std::size_t option = run.out.find("\n  --data");
    ASSERT_NE(option, std::string::npos);
    // Takes the text between the two newlines. If the entry were the last line without a newline,
    // the length would be huge and substr would stop at the end of the text.
    const std::string line = run.out.substr(option + 1, run.out.find('\n', option + 1) - option - 1);
    for (std::string_view kept : {"订购", "退订", "预约", "建议"})
        EXPECT_NE(line.find(kept), std::string::npos) << kept << " is not named in: " << line;
}

}  // namespace
}  // namespace halvex::demo
