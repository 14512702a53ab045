// The engine's control connection against a scripted server: settings, replies, time-outs,
// lost connections and cancellation.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "foundation/common/errors.h"
#include "testsupport/loopback_ports.h"
#include "transfer/ftp/ftp_base.h"
#include "transfer/ftp/ftp_engine_test_support.h"
#include "transfer/ftp/ftp_exceptions.h"
#include "transfer/proxy/proxy_factory.h"

namespace kavrin::net::ftp {
namespace {

using namespace std::chrono_literals;
using testing::ScriptedFtpServer;
using Clock = std::chrono::steady_clock;
using testing::MillisecondsSince;

// Runs an FtpBase over loopback against a ScriptedFtpServer, whose lambda plays the server's half
// of one session while the test body plays the client. Tests that need a server write the script
// first, take an engine from EngineFor and let OpenConnection consume the greeting, so that what
// follows concerns later lines alone. They then issue commands or wait directly for codes, and
// check the exception type, the last response and the events raised. Many scripts end in a
// ReadCommand that lasts until the client quits or goes away, so Close comes before Finish. Values
// shared between the script or worker and the body are atomic or read after that thread's work is
// over.
class FtpEngineTest : public ::testing::Test {
protected:
    // An engine pointed at the scripted server, short time-outs.
    std::unique_ptr<FtpBase> EngineFor(const ScriptedFtpServer& server) {
        auto ftp = std::make_unique<FtpBase>("127.0.0.1", server.Port(), FtpSecurityProtocol::None);
        // Replaces the defaults of 15 s per reply line and 30 s per socket operation, so that a
        // broken exchange fails quickly. Tests that measure or outlast a wait set the command
        // time-out again before connecting.
        ftp->SetCommandTimeout(2000);
        ftp->SetTcpTimeout(5000);
        return ftp;
    }
    FtpRequest Request(FtpCommand command, std::vector<std::string> arguments = {}) {
        return FtpRequest(TextEncoding::Utf8(), command, std::move(arguments));
    }

    // GoogleTest builds a new fixture for each test, so this is made before the body runs and
    // destroyed after the body's engines and servers are gone.
    testing::EngineTestEnvironment environment_;
};

TEST_F(FtpEngineTest, SettingsRefuseValuesOutsideTheirRanges) {
    FtpBase ftp(21, FtpSecurityProtocol::None);
    // All the calls act on the same engine, so a refused setter that stored its value first would
    // disturb the checks after the loop. 60000 and 49999 are ordinary port numbers; they are
    // refused only because they would cross the other end of the default range 50000 to 50080.
    const std::vector<std::pair<const char*, std::function<void()>>> refused = {
        {"min above max", [&] { ftp.SetActivePortRangeMin(60000); }},
        {"max below min", [&] { ftp.SetActivePortRangeMax(49999); }},
        {"min 0", [&] { ftp.SetActivePortRangeMin(0); }},
        {"max 65535", [&] { ftp.SetActivePortRangeMax(65535); }},
        {"buffer 0", [&] { ftp.SetMaxBufferSize(0); }},
        {"tcp -1", [&] { ftp.SetTcpTimeout(-1); }},
        {"active timeout 0", [&] { ftp.SetActiveConnectionTimeout(0); }},
        {"command timeout 0", [&] { ftp.SetCommandTimeout(0); }},
        {"upload -1", [&] { ftp.SetMaxUploadSpeed(-1); }},
        {"download 2097152", [&] { ftp.SetMaxDownloadSpeed(2097152); }},
    };
    for (const auto& [name, call] : refused) {
        EXPECT_THROW(call(), kavrin::ArgumentOutOfRangeException) << name;
    }
    EXPECT_EQ(ftp.ActivePortRangeMin(), 50000);
    EXPECT_EQ(ftp.ActivePortRangeMax(), 50080);

    // The accepted edges: 0 switches the TCP limit off, and 2097151 is one below the refused
    // 2097152. In bytes, 2097151 * 1024 = 2147482624 still fits a signed 32-bit integer, while the
    // next kilobyte reaches 2^31.
    ftp.SetTcpTimeout(0);
    ftp.SetMaxDownloadSpeed(2097151);
    // The maximum has to go up first: with it still at 50080, a minimum of 65534 would be refused.
    // Equal ends are valid and leave a range of one port.
    ftp.SetActivePortRangeMax(65534);
    ftp.SetActivePortRangeMin(65534);
    EXPECT_EQ(ftp.ActivePortRangeMin(), 65534);
}

TEST_F(FtpEngineTest, HostPortAndSecurityAreFixedWhileConnected) {
    ScriptedFtpServer server([](ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        session.ReadCommand();  // QUIT, or the close
    });
    auto ftp = EngineFor(server);
    ftp->OpenConnection();
    EXPECT_THROW(ftp->SetHost("other.test"), FtpException);
    EXPECT_THROW(ftp->SetPort(2121), FtpException);
    EXPECT_THROW(ftp->SetSecurityProtocol(FtpSecurityProtocol::Tls1Explicit), FtpException);
    // A refused change leaves the old value in place, so the open session and the settings still
    // agree.
    EXPECT_EQ(ftp->Host(), "127.0.0.1");
    EXPECT_EQ(ftp->Port(), server.Port());
    ftp->Close();
    EXPECT_FALSE(ftp->IsConnected());
    ftp->SetHost("other.test");  // allowed again
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(FtpEngineTest, ConnectFailuresHaveTheirKinds) {
    FtpBase noHost(21, FtpSecurityProtocol::None);
    EXPECT_THROW(noHost.OpenConnection(), FtpException);

    // Stays alive to the end of the test, because the port must go on refusing for both the direct
    // connect and the proxy connect below.
    const testsupport::RefusingPort closed;
    const int closedPort = closed.Port();
    FtpBase refused("127.0.0.1", closedPort, FtpSecurityProtocol::None);
    // A try block instead of EXPECT_THROW, since the message must name host and port and the
    // underlying error must be kept as the inner exception.
    try {
        refused.OpenConnection();
        FAIL() << "connected to a closed port";
    } catch (const FtpConnectionOpenException& error) {
        EXPECT_NE(error.Message().find("127.0.0.1:" + std::to_string(closedPort)), std::string::npos);
        EXPECT_TRUE(error.InnerException());
    }

    // The closed port is the proxy's here, so the failure happens before the target's port 21
    // matters, and it has its own exception type.
    FtpBase proxied("127.0.0.1", 21, FtpSecurityProtocol::None);
    proxied.SetProxy(proxy::ProxyFactory().CreateProxy(proxy::ProxyKind::Socks5, "127.0.0.1", closedPort));
    EXPECT_THROW(proxied.OpenConnection(), FtpProxyException);
}

TEST_F(FtpEngineTest, SslOnlyKindsAreRefusedBeforeConnecting) {
    for (const auto kind : {FtpSecurityProtocol::Ssl3Explicit, FtpSecurityProtocol::Ssl2Explicit,
                            FtpSecurityProtocol::Ssl3Implicit, FtpSecurityProtocol::Ssl2Implicit}) {
        // A port that nobody listens on: the refusal must come before any connect.
        FtpBase ftp("127.0.0.1", testpeer::FreeLoopbackPort(), kind);
        // An attempted connect would fail with FtpConnectionOpenException, so the type alone shows
        // that the refusal came first.
        EXPECT_THROW(ftp.OpenConnection(), FtpSecureConnectionException) << FtpSecurityProtocolName(kind);
    }
}

// A command's reply sequences and how the wait for its codes ends.
TEST_F(FtpEngineTest, WaitEndsAtTheFirstHappyOrErrorFinalLine) {
    struct Case {
        const char* name;
        std::string replies;
        std::vector<FtpResponseCode> happy;
        FtpResponseCode expectedCode;
        bool refused;
        std::size_t lines;
    };
    using C = FtpResponseCode;
    // The multi-line case counts 4 lines: the opening "211-", two continuation lines without a
    // code, and the closing "211 ". A 150 is neither happy nor an error, so the wait passes over
    // it but still counts it. The cast codes 534 and 431 show that a refusal depends on the 4xx or
    // 5xx class, not on a particular listed code.
    const std::vector<Case> cases = {
        {"multi-line",
         "211-Features:\r\n MDTM\r\n SIZE\r\n211 End\r\n",
         {C::SystemStatus},
         C::SystemStatus,
         false,
         4},
        {"preliminary skipped",
         "150 Opening\r\n226 Done\r\n",
         {C::ClosingDataConnection},
         C::ClosingDataConnection,
         false,
         2},
        {"error reply",
         "550 No such file\r\n",
         {C::RequestedFileActionOkay},
         C::RequestedActionNotTakenFileUnavailable,
         true,
         1},
        {"unlisted 5xx",
         "534 Policy refuses\r\n",
         {C::RequestedFileActionOkay},
         static_cast<C>(534),
         true,
         1},
        {"unlisted 4xx", "431 Unavailable\r\n", {C::RequestedFileActionOkay}, static_cast<C>(431), true, 1},
        {"LF only", "250 ok\n", {C::RequestedFileActionOkay}, C::RequestedFileActionOkay, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFtpServer server([&](ScriptedFtpServer::Session& session) {
            session.Reply("220 ready");
            // Sent straight after the greeting without awaiting a command, so the lines may arrive
            // before the wait starts and must be kept in the queue for it.
            session.Send(c.replies);
            session.ReadCommand();
        });
        auto ftp = EngineFor(server);
        ftp->OpenConnection();
        int events = 0;
        // Added after the greeting has been consumed, so only the case's own lines are counted. A
        // plain int is enough because reply events are raised on the thread that consumes the
        // line, which is this one.
        ftp->AddServerResponse([&](FtpBase&, FtpResponseEventArgs&) { ++events; });
        if (c.refused) {
            try {
                ftp->WaitForHappyCodes(c.happy);
                ADD_FAILURE() << "the refusal was not reported";
            } catch (const FtpResponseException& error) {
                EXPECT_EQ(error.Response().Code(), c.expectedCode);
            }
        } else {
            ftp->WaitForHappyCodes(c.happy);
        }
        // Checked for refusals too: the last response and its list are filled in before the
        // exception leaves the wait.
        EXPECT_EQ(ftp->LastResponse().Code(), c.expectedCode);
        EXPECT_EQ(ftp->LastResponseList().Count(), c.lines);
        EXPECT_EQ(events, static_cast<int>(c.lines));
        ftp->Close();
        EXPECT_EQ(server.Finish(), "");
    }
}

TEST_F(FtpEngineTest, ReplySplitAcrossReadsKeepsItsCharactersWhole) {
    // The UTF-8 bytes of a CJK character are cut between two reads.
    const std::string name = "\xE6\x96\x87\xE4\xBB\xB6";
    ScriptedFtpServer server([&](ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        session.Expect("PWD");
        // The first piece ends with E6 96 and the second starts with 87, so neither piece decodes
        // on its own. The bytes have to be gathered up to the line end before they are turned into
        // text.
        session.Send("257 \"/" + name.substr(0, 2));
        // Gives the reader time to take the first piece by itself; sent back to back, TCP could
        // deliver both in one read.
        std::this_thread::sleep_for(100ms);
        session.Send(name.substr(2) + "\" is current\r\n");
        session.ReadCommand();
    });
    auto ftp = EngineFor(server);
    ftp->OpenConnection();
    ftp->SendRequest(Request(FtpCommand::Pwd));
    EXPECT_EQ(ftp->LastResponse().Text(), "\"/" + name + "\" is current");
    EXPECT_EQ(ftp->LastResponseList().Count(), 1u);
    ftp->Close();
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(FtpEngineTest, SilentServerTimesOutWithinTheCommandTimeout) {
    ScriptedFtpServer server([](ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        session.Expect("NOOP");
        session.ReadCommand();  // says nothing until the client gives up
    });
    auto ftp = EngineFor(server);
    ftp->SetCommandTimeout(300);
    ftp->OpenConnection();
    const auto start = Clock::now();
    EXPECT_THROW(ftp->SendRequest(Request(FtpCommand::Noop)), FtpResponseTimeoutException);
    const auto waited = MillisecondsSince(start);
    // The lower bound shows that the whole 300 ms were waited. The upper one leaves room for a
    // slow machine yet stays below the 2000 ms from EngineFor, so an ignored SetCommandTimeout
    // would show.
    EXPECT_GE(waited, 300);
    EXPECT_LT(waited, 1500);
    ftp->Close();
    server.Finish();
}

TEST_F(FtpEngineTest, PreliminaryLinesKeepTheWaitAlive) {
    ScriptedFtpServer server([](ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        // Four gaps of 300 ms put the 226 about 1200 ms after the greeting, beyond the 1000 ms
        // command time-out. The wait succeeds only if each 150 line restarts that time-out.
        for (int i = 0; i < 4; ++i) {
            std::this_thread::sleep_for(300ms);
            session.Reply("150 still working");
        }
        session.Reply("226 done");
        session.ReadCommand();
    });
    auto ftp = EngineFor(server);
    ftp->SetCommandTimeout(1000);  // each line arrives in time, the whole reply does not
    ftp->OpenConnection();
    ftp->WaitForHappyCodes({FtpResponseCode::ClosingDataConnection});
    EXPECT_EQ(ftp->LastResponse().Code(), FtpResponseCode::ClosingDataConnection);
    ftp->Close();
    EXPECT_EQ(server.Finish(), "");
}

// A server that talks without ever ending its reply: each way ends in a clear FtpException
// in bounded time (the per-line time-out alone never ends them), and the failed open leaves
// no connection and no reader behind.
TEST_F(FtpEngineTest, RepliesThatNeverEndAreCutByTheirBounds) {
    struct Case {
        const char* name;
        std::string chunk;                // sent again and again
        std::chrono::milliseconds pause;  // between chunks
        std::function<void(FtpBase&)> bound;
        bool timeout;  // FtpResponseTimeoutException, else a plain FtpException
    };
    // Each case lowers one bound and leaves the others far off. Lines every 50 ms never trip a
    // per-line time-out, so only the reply time-out ends the trickle. A thousand short lines come
    // to about 10 KB, well under the byte limit. Chunks of some 4000 bytes pass 65536 with the
    // seventeenth (17 * 4000 = 68000), and in the last case no line is ever completed, so counting
    // lines could not stop it.
    const std::vector<Case> cases = {
        {"greeting trickling forever", "220-still greeting\r\n", 50ms,
         [](FtpBase& ftp) { ftp.SetReplyTimeout(500); }, true},
        {"endless continuation lines", "220-more\r\n", 0ms, [](FtpBase& ftp) { ftp.SetMaxReplyLines(1000); },
         false},
        {"flood of long lines", "220-" + std::string(4000, 'x') + "\r\n", 0ms,
         [](FtpBase& ftp) { ftp.SetMaxReplyBytes(64 * 1024); }, false},
        {"one line without an end", std::string(4000, 'y'), 0ms,
         [](FtpBase& ftp) { ftp.SetMaxReplyBytes(64 * 1024); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> closed{false};
        ScriptedFtpServer server([&](ScriptedFtpServer::Session& session) {
            // The loop has no other exit: it runs until Send throws because the client has closed
            // its end.
            try {
                for (;;) {
                    session.Send(c.chunk);
                    if (c.pause.count() > 0) std::this_thread::sleep_for(c.pause);
                }
            } catch (const std::exception&) {
                closed = true;  // the client went away
            }
        });
        auto ftp = EngineFor(server);
        // Set before connecting, because the endless reply is the greeting itself and is read
        // inside OpenConnection.
        c.bound(*ftp);
        const auto start = Clock::now();
        try {
            ftp->OpenConnection();
            ADD_FAILURE() << "an endless greeting was taken";
        } catch (const FtpResponseTimeoutException&) {
            EXPECT_TRUE(c.timeout);
        } catch (const FtpException& error) {
            EXPECT_FALSE(c.timeout) << error.Message();
        }
        EXPECT_LT(MillisecondsSince(start), 5000);
        EXPECT_FALSE(ftp->IsConnected());
        server.Finish();
        // Read only after Finish, when the script has had its chance to run into the closed
        // connection.
        EXPECT_TRUE(closed) << "the connection was closed";
    }
}

TEST_F(FtpEngineTest, DroppedConnectionIsReportedAtOnceAndRaisesConnectionClosed) {
    ScriptedFtpServer server([](ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        session.Expect("NOOP");
        session.Control().Close();  // gone without a reply
    });
    auto ftp = EngineFor(server);
    // Made much longer than the 2000 ms allowed below, so that a loss noticed only through the
    // time-out would fail the test.
    ftp->SetCommandTimeout(5000);
    std::atomic<int> closedEvents{0};
    ftp->AddConnectionClosed([&](FtpBase&, ConnectionClosedEventArgs&) { ++closedEvents; });
    ftp->OpenConnection();
    const auto start = Clock::now();
    EXPECT_THROW(ftp->SendRequest(Request(FtpCommand::Noop)), FtpConnectionClosedException);
    EXPECT_LT(MillisecondsSince(start), 2000);  // not the command time-out
    EXPECT_FALSE(ftp->IsConnected());
    // A command on a connection already lost fails with the same type as the one that was waiting
    // when it dropped.
    EXPECT_THROW(ftp->SendRequest(Request(FtpCommand::Noop)), FtpConnectionClosedException);
    // The event comes from the reader's thread and may lag behind the exception seen here, so it
    // is given up to 100 * 10 ms = 1 s.
    for (int i = 0; i < 100 && closedEvents == 0; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(closedEvents.load(), 1);
    ftp->Close();  // after the loss: nothing to send, no second event
    EXPECT_EQ(closedEvents.load(), 1);
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(FtpEngineTest, CommandsAndRepliesAreReportedInOrder) {
    ScriptedFtpServer server([](ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        session.Expect("SITE HELP");
        session.Reply("214-Help");
        session.Reply("214 End");
        session.Expect("QUIT");
    });
    auto ftp = EngineFor(server);
    // Needs no lock: commands are reported by the thread that sends them and reply lines by the
    // one that consumes them, and both are this thread.
    std::vector<std::string> seen;
    ftp->AddClientRequest(
        [&](FtpBase&, FtpRequestEventArgs& e) { seen.push_back("> " + e.Request().Text()); });
    ftp->AddServerResponse(
        [&](FtpBase&, FtpResponseEventArgs& e) { seen.push_back("< " + e.Response().RawText()); });
    ftp->OpenConnection();
    // A raw command waits for nothing: the pause, then whatever has arrived.
    FtpPauses::SetUnawaitedCommand(500ms);
    // Both 214 lines must arrive within the shortened pause, since a command without happy codes
    // only picks up what is there when the pause ends.
    ftp->SendRequest(Request(FtpCommand::Raw, {"SITE HELP"}));
    ftp->Close();
    EXPECT_EQ(server.Finish(), "");
    // The greeting is included because the handlers were added before opening. QUIT is reported
    // like other commands, but its reply is not awaited, so "214 End" remains the last response.
    const std::vector<std::string> expected = {"< 220 ready", "> SITE HELP", "< 214-Help", "< 214 End",
                                               "> QUIT"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(ftp->LastResponse().RawText(), "214 End");
}

TEST_F(FtpEngineTest, CancellationStopsAWaitAndOnlyWhileTheWorkerRuns) {
    ScriptedFtpServer server([](ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        session.Expect("NOOP");
        session.Expect("NOOP");  // the cancelled one gets no reply; the next one does
        session.Reply("200 ok");
        session.ReadCommand();
    });
    auto ftp = EngineFor(server);
    // Long enough that the wait is still running when the cancellation arrives, so a time-out
    // cannot take its place.
    ftp->SetCommandTimeout(5000);
    ftp->OpenConnection();
    ftp->CreateAsyncWorker();
    // Carries the worker's exception to this thread. It is written before the worker ends and read
    // after Join, so it needs no lock.
    std::exception_ptr failure;
    std::atomic<bool> started{false};
    ftp->AsyncWorker()->RunWorkerAsync([&](BackgroundWorker&) {
        started = true;
        try {
            ftp->SendRequest(Request(FtpCommand::Noop));
        } catch (...) {
            failure = std::current_exception();
        }
    });
    while (!started) std::this_thread::sleep_for(5ms);
    // The NOOP is on the wire: the cancellation finds the worker waiting for its reply.
    for (int i = 0; i < 1000 && server.Commands().empty(); ++i) std::this_thread::sleep_for(5ms);
    ASSERT_EQ(server.Commands(), std::vector<std::string>{"NOOP"});
    ftp->CancelAsync();
    ftp->AsyncWorker()->Join();
    ASSERT_TRUE(failure);
    EXPECT_THROW(std::rethrow_exception(failure), FtpOperationCanceledException);
    // The flag stays set after the worker has finished, so the next command succeeds only if a
    // cancellation counts solely while the worker is running.
    EXPECT_TRUE(ftp->IsAsyncCanceled());
    // The finished worker's request does not cancel the next command on the caller's thread.
    ftp->SendRequest(Request(FtpCommand::Noop));
    EXPECT_EQ(ftp->LastResponse().Code(), FtpResponseCode::CommandOkay);
    ftp->Close();
    EXPECT_EQ(server.Finish(), "");
}

}  // namespace
}  // namespace kavrin::net::ftp
