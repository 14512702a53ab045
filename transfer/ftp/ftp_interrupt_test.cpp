// Interrupting a session from another thread: whatever the operation waits for on the server (a
// reply, data, the server's connection, the answer to a connect, the addresses of the server's
// name), it ends at once with the cancellation, and so does everything tried on the session
// afterwards.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "testsupport/loopback_ports.h"
#include "transfer/ftp/background_worker.h"
#include "transfer/ftp/ftp_base.h"
#include "transfer/ftp/ftp_engine_test_support.h"
#include "transfer/ftp/ftp_exceptions.h"
#include "transfer/stream/host_resolution.h"
#include "transfer/testpeer/peer_process.h"
#include "transfer/testpeer/slow_resolver.h"

namespace kavrin::net::ftp {
namespace {

using namespace std::chrono_literals;
using testing::ScriptedFtpServer;
using testing::TestEngine;
using Clock = std::chrono::steady_clock;

// Every time-out of the engine, far beyond the bound a woken wait is held to: a wait that
// nothing wakes runs into the bound, and ends with another error.
constexpr int kEngineTimeout = 20000;
// Limits both the time allowed for a case to reach its wait and the time an interrupted call may
// take to end.
constexpr auto kBound = 10s;

// The port travels as two decimal bytes, high byte first: 50000 becomes 195,80, since 195 * 256 +
// 80 = 50000.
std::string PassiveReply(int port) {
    return "227 Entering Passive Mode (127,0,0,1," + std::to_string(port / 256) + "," +
           std::to_string(port % 256) + ").";
}

FtpRequest Request(FtpCommand command, std::vector<std::string> arguments = {}) {
    return FtpRequest(TextEncoding::Utf8(), command, std::move(arguments));
}

// What the case's operation waits for, as the server plays it (none: no server at all).
struct Case {
    const char* name;
    // Runs after the greeting has been sent. An empty script means that no server is started and
    // the engine is pointed at the unanswered port.
    std::function<void(ScriptedFtpServer::Session&, ManualResetEvent& waiting)> script;
    std::function<void(TestEngine&, ManualResetEvent& waiting)> operation;
    // A connect the operation makes goes to a port that never answers.
    bool unansweredConnect = false;
    TransferMode mode = TransferMode::Passive;
    // The server is named by a host name whose resolution never ends.
    bool slowName = false;
};

// Each case brings an operation to its wait on a second thread, interrupts the session from this
// one, and then checks how fast the operation ended, with which error, and what it left behind.
TEST(FtpInterruptTest, InterruptEndsEveryWaitOnTheServerAtOnceAndWhatComesAfter) {
    testing::EngineTestEnvironment environment;
    testsupport::UnansweredPort quiet;
    const auto download = [](TestEngine& ftp, ManualResetEvent&) {
        LocalMemoryStream local;
        ftp.TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"a.bin"}), local);
    };
    const Case cases[] = {
        {"a reply that never comes",
         [](ScriptedFtpServer::Session& session, ManualResetEvent& waiting) {
             // The event is set once the command has arrived, so the interrupt cannot come before
             // the request was sent. Reading on instead of replying leaves the client waiting.
             session.Expect("NOOP");
             waiting.Set();
             session.ReadCommand();
         },
         [](TestEngine& ftp, ManualResetEvent&) { ftp.SendRequest(Request(FtpCommand::Noop)); }},
        {"data that never come",
         [](ScriptedFtpServer::Session& session, ManualResetEvent& waiting) {
             session.Expect("PASV");
             session.Reply(session.OpenPassive());
             session.Expect("RETR");
             // The accepted connection is held until the script ends. Dropping it early could look
             // like the end of the file to the client, and the transfer would no longer be waiting
             // for data.
             auto data = session.AcceptData();
             session.Reply("150 Opening data connection");
             waiting.Set();
             session.ReadCommand();
         },
         download},
        {"data that drip",
         [](ScriptedFtpServer::Session& session, ManualResetEvent&) {
             session.Expect("PASV");
             session.Reply(session.OpenPassive());
             session.Expect("RETR");
             auto data = session.AcceptData();
             session.Reply("150 Opening data connection");
             try {
                 // 750 writes 20 ms apart last about 15 s, longer than the 10 s bound. A transfer
                 // that notices the interrupt only when the data end therefore fails the case,
                 // although no single read waits long.
                 for (int i = 0; i < 750; ++i) {  // 15 s
                     data->Write("d");
                     std::this_thread::sleep_for(20ms);
                 }
             } catch (const std::exception&) {
                 // The client closing the data connection ends the drip.
             }
             session.Reply("226 Transfer complete");
             session.ReadCommand();
         },
         [](TestEngine& ftp, ManualResetEvent& waiting) {
             int blocks = 0;
             // Here the client side signals: after the third block the transfer is known to be
             // running, so the interrupt hits it between or during blocks that do arrive.
             ftp.AddTransferProgress([&](FtpBase&, TransferProgressEventArgs&) {
                 if (++blocks == 3) waiting.Set();
             });
             LocalMemoryStream local;
             ftp.TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"a.bin"}), local);
         }},
        {"a server that never connects back",
         [](ScriptedFtpServer::Session& session, ManualResetEvent& waiting) {
             // In active mode the server is the one to connect. It accepts the command and
             // announces the transfer, but opens no connection, so the client is left listening.
             session.Expect("PORT");
             session.Reply("200 PORT ok");
             session.Expect("RETR");
             session.Reply("150 Opening data connection");
             waiting.Set();
             session.ReadCommand();
         },
         download, false, TransferMode::Active},
        {"a data connection that is never answered",
         [&](ScriptedFtpServer::Session& session, ManualResetEvent&) {
             session.Expect("PASV");
             // Sends the client's data connection to the unanswered port. The script cannot see
             // that connect, so it sets no event and the test watches the port instead.
             session.Reply(PassiveReply(quiet.Port()));
             session.ReadCommand();
         },
         download, true},
        {"a control connection that is never answered", nullptr,
         [](TestEngine& ftp, ManualResetEvent&) { ftp.OpenConnection(); }, true},
        {"a server name that is never resolved", nullptr,
         [](TestEngine& ftp, ManualResetEvent&) { ftp.OpenConnection(); }, false, TransferMode::Passive,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the server, whose script refers to it, and so destroyed after it.
        ManualResetEvent waiting;
        std::unique_ptr<ScriptedFtpServer> server;
        if (c.script) {
            server = std::make_unique<ScriptedFtpServer>([&](ScriptedFtpServer::Session& session) {
                session.Reply("220 ready");
                c.script(session, waiting);
            });
        }
        std::optional<testpeer::SlowResolver> resolver;
        // Must be in place before the operation starts, because the name is looked up when the
        // connection is opened.
        if (c.slowName) resolver.emplace();
        TestEngine ftp(c.slowName ? "ftp.slow.test" : "127.0.0.1", server ? server->Port() : quiet.Port(),
                       FtpSecurityProtocol::None);
        ftp.SetCommandTimeout(kEngineTimeout);
        ftp.SetTcpTimeout(kEngineTimeout);
        ftp.SetActiveConnectionTimeout(kEngineTimeout);
        if (c.mode == TransferMode::Active) {
            // A range of one free port fixes where the engine listens for the server's connection.
            const int port = testpeer::FreeLoopbackPort();
            testing::SetActivePortRange(ftp, port, port);
            ftp.SetDataTransferMode(TransferMode::Active);
        }
        // With a server, the login is done here, so that only the operation under test is
        // interrupted. The cases without one open the connection on the operation's thread, as
        // that is the wait they test.
        if (server) ftp.OpenConnection();

        // Written by the operation's thread and read only after the join, so it needs no lock.
        std::exception_ptr failure;
        std::thread operation([&] {
            try {
                c.operation(ftp, waiting);
            } catch (...) {
                failure = std::current_exception();
            }
        });
        // Interrupting too early would test only the refusal of new work. Each kind of wait shows
        // itself differently: a call to the resolver, a pending connect on the port, or the event.
        if (c.slowName) {
            EXPECT_TRUE(testpeer::SlowResolver::WaitForCalls(1, kBound));
        } else if (c.unansweredConnect) {
            const auto deadline = Clock::now() + kBound;
            while (!testpeer::ConnectsTo(quiet.Port()) && Clock::now() < deadline)
                std::this_thread::sleep_for(5ms);
        } else {
            waiting.Wait(kBound);
        }
        // Taken before the interrupt, so the measured time includes the call itself as well as the
        // end of the operation.
        const auto interrupted = Clock::now();
        ftp.Interrupt();
        operation.join();
        EXPECT_LT(Clock::now() - interrupted, kBound);
        EXPECT_TRUE(failure) << "an interrupted operation succeeded";
        if (failure) {
            EXPECT_THROW(std::rethrow_exception(failure), FtpOperationCanceledException);
        }
        EXPECT_FALSE(testpeer::ConnectsTo(quiet.Port())) << "a connect is left waiting";
        // A lookup goes on after its caller has given up, so one is still counted in the slow name
        // case. That case is the last in the table, so its leftover does not disturb the count of
        // another.
        EXPECT_EQ(stream::HostResolution::Running(), c.slowName ? 1 : 0) << "resolutions left behind";

        EXPECT_TRUE(ftp.IsInterrupted());
        const auto later = Clock::now();
        // The interruption is lasting: neither a command nor a new connection clears it, and both
        // must fail promptly instead of running into a time-out.
        EXPECT_THROW(ftp.SendRequest(Request(FtpCommand::Noop)), FtpOperationCanceledException);
        EXPECT_THROW(ftp.OpenConnection(), FtpOperationCanceledException);
        EXPECT_LT(Clock::now() - later, kBound);
        // Closing must still work on an interrupted session; an exception here would fail the
        // test.
        ftp.Close();
    }
}

}  // namespace
}  // namespace kavrin::net::ftp
