// The client against a scripted server, for what real servers do not do on purpose: logins
// in every shape, odd PWD, MDTM and SIZE replies, SITE answered 202, quoted command lines,
// and the copy's passive replies; and the path helpers, which need no server.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <typeinfo>

#include "foundation/common/errors.h"
#include "testsupport/loopback_ports.h"
#include "transfer/ftp/ftp_client.h"
#include "transfer/ftp/ftp_client_test_support.h"
#include "transfer/ftp/ftp_exceptions.h"
#include "transfer/stream/host_resolution.h"
#include "transfer/testpeer/fixed_resolver.h"
#include "transfer/testpeer/slow_resolver.h"

namespace kavrin::net::ftp {
namespace {

using namespace std::chrono_literals;
using testing::ScriptedFtpServer;
using Session = ScriptedFtpServer::Session;
using Lines = std::vector<std::string>;

// Runs a real client over loopback against a scripted server. A test writes the server's half of
// the control conversation as a script of expected lines and replies, logs a client in through
// LoggedIn or its own Open, calls the client and compares what it returned or threw. The server
// comes first because the client needs its port, and most scripts end by expecting QUIT, so a test
// closes its client before it calls Finish. An empty result from Finish means that the script met
// what it expected. Script lambdas mostly capture the test's locals by reference, so those locals
// are declared before the server and outlive it.
class FtpClientTest : public ::testing::Test {
protected:
    // A client logged in to the scripted server (whose script starts with the greeting and
    // the login of Session::AcceptLogin).
    std::unique_ptr<FtpClient> LoggedIn(const ScriptedFtpServer& server) {
        // ShortClient needs the port the server listens on, so the server must already exist. The
        // returned client is still connected, and the caller has to close it before it asks the
        // server to finish.
        auto client = testing::ShortClient(server.Port());
        client->Open(testing::kUser, testing::kPassword);
        return client;
    }

    // GoogleTest builds a new fixture for each test, so this is set up before the test's body and
    // torn down after the body's clients and servers are gone.
    testing::EngineTestEnvironment environment_;
};

// The server side of a login followed by the test's own lines; QUIT ends it.
ScriptedFtpServer::Script AfterLogin(std::function<void(Session&)> rest) {
    // The callable is moved into the returned script because the script runs after this function
    // has returned. What the callable itself captured by reference still belongs to the test.
    return [rest = std::move(rest)](Session& session) {
        session.Reply("220 ready");
        session.AcceptLogin();
        rest(session);
        // A surplus command fails here: with an empty rest, for example, a PASV that slipped out
        // would be read where QUIT is expected.
        session.Expect("QUIT");
    };
}

// ---- Login ----

TEST_F(FtpClientTest, LoginSendsWhatTheServerAndTheSettingsAskFor) {
    // One login: what the caller sets, how the server answers USER, and the complete list of lines
    // that must reach the server before QUIT.
    struct Case {
        const char* name;
        std::string password;
        const char* userReply;
        TransferType type;
        bool compression;
        Lines expected;
    };
    // The expected lists show the rules. A 230 to USER skips PASS, an empty password sends PASS
    // with no argument or trailing blank, a transfer type outside the known ones sends no TYPE,
    // and compression adds MODE Z after TYPE.
    const std::vector<Case> cases = {
        {"password asked",
         "secret",
         "331 Password please",
         TransferType::Binary,
         false,
         {"USER tester", "PASS secret", "TYPE I"}},
        {"logged in by USER alone",
         "secret",
         "230 Welcome",
         TransferType::Binary,
         false,
         {"USER tester", "TYPE I"}},
        {"empty password",
         "",
         "331 Password please",
         TransferType::Ascii,
         false,
         {"USER tester", "PASS", "TYPE A"}},
        {"no known type",
         "secret",
         "331 Password please",
         static_cast<TransferType>(3),
         false,
         {"USER tester", "PASS secret"}},
        {"compression",
         "secret",
         "331 Password please",
         TransferType::Binary,
         true,
         {"USER tester", "PASS secret", "TYPE I", "MODE Z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFtpServer server([&](Session& session) {
            session.Reply("220 ready");
            session.Expect("USER");
            session.Reply(c.userReply);
            for (;;) {
                // The script answers whatever comes and does not insist on an order. A wrong
                // sequence therefore shows up in one comparison of the whole list at the end
                // instead of stopping the login midway.
                const std::string line = session.ReadCommand();
                if (line == "QUIT") break;
                // A result of 0 from rfind with start 0 means that the line begins with PASS.
                // "PASS secret" and the bare "PASS" get 230, while "TYPE I" and "MODE Z" get 200.
                session.Reply(line.rfind("PASS", 0) == 0 ? "230 Logged in" : "200 OK");
            }
        });
        auto client = testing::ShortClient(server.Port());
        // Both settings come before Open so that their commands belong to the login. On an open
        // connection, setting the type sends TYPE at once.
        client->SetFileTransferType(c.type);
        client->SetIsCompressionEnabled(c.compression);
        EXPECT_FALSE(client->IsLoggedIn());
        client->Open("tester", c.password);
        EXPECT_TRUE(client->IsLoggedIn());
        EXPECT_EQ(client->CurrentDirectory(), "/");
        EXPECT_EQ(client->UserName(), "tester");
        EXPECT_NE(client->ItemParser(), nullptr);
        client->Close();
        EXPECT_TRUE(client->IsLoggedIn()) << "Close keeps the flag for Reopen";
        EXPECT_EQ(server.Finish(), "");
        Lines sent = server.Commands();
        // Calling pop_back on an empty vector is undefined, so the test stops here if nothing was
        // recorded.
        ASSERT_FALSE(sent.empty());
        sent.pop_back();  // QUIT
        EXPECT_EQ(sent, c.expected);
    }
}

// What decides the kind is the step together with the code: 530 to PASS is a login failure, while
// the same 530 to USER, a 421 to PASS and a 599 to USER are all failures to open the connection.
TEST_F(FtpClientTest, RefusedLoginsHaveTheirKindsAndCarryTheReply) {
    struct Case {
        const char* name;
        const char* userReply;
        const char* passReply;  // nullptr: USER is refused, no PASS follows
        int code;
        bool login;  // FtpLoginException, else FtpConnectionOpenException
    };
    const std::vector<Case> cases = {
        {"password wrong", "331 Password please", "530 Login incorrect", 530, true},
        {"user refused", "530 Not for you", nullptr, 530, false},
        {"service closing at PASS", "331 Password please", "421 Too many users", 421, false},
        {"unknown error at USER", "599 Odd", nullptr, 599, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFtpServer server([&](Session& session) {
            session.Reply("220 ready");
            session.Expect("USER");
            session.Reply(c.userReply);
            if (c.passReply) {
                session.Expect("PASS");
                session.Reply(c.passReply);
            }
            // Takes the client's next line without checking it, so the script does not leave the
            // session before the client has reacted to the refusal.
            session.ReadCommand();
        });
        auto client = testing::ShortClient(server.Port());
        try {
            client->Open("tester", "wrong");
            ADD_FAILURE() << "the login succeeded";
        } catch (const FtpLoginException& error) {
            EXPECT_TRUE(c.login);
            EXPECT_EQ(static_cast<int>(error.Response().Code()), c.code);
        } catch (const FtpConnectionOpenException& error) {
            EXPECT_FALSE(c.login);
            EXPECT_EQ(static_cast<int>(error.Response().Code()), c.code);
            // The message must quote the text of the reply it carries; for the refused user that
            // is "Not for you".
            EXPECT_NE(std::string(error.what()).find(error.Response().Text()), std::string::npos)
                << error.what();
            // Rethrow raises the nested exception again, which lets EXPECT_THROW check its type.
            // The refusal itself stays inside the exception that names the failed step.
            EXPECT_THROW(testing::Rethrow(error.InnerException()), FtpResponseException);
        }
        EXPECT_FALSE(client->IsLoggedIn());
        EXPECT_FALSE(client->IsConnected()) << "the session it opened went with the failed login";
        client->Close();
        EXPECT_EQ(server.Finish(), "");
    }
}

TEST_F(FtpClientTest, SilentServerDuringLoginIsAConnectionOpenFailure) {
    ScriptedFtpServer server([](Session& session) {
        session.Reply("220 ready");
        session.Expect("USER");
        session.ReadCommand();  // QUIT, unanswered
    });
    auto client = testing::ShortClient(server.Port());
    // The wait for the answer to USER ends after these 300 ms, so this value also sets how long
    // the test takes.
    client->SetCommandTimeout(300);
    try {
        client->Open("tester", "secret");
        FAIL() << "the login succeeded";
    } catch (const FtpConnectionOpenException& error) {
        EXPECT_THROW(testing::Rethrow(error.InnerException()), FtpResponseTimeoutException);
    }
    client->Close();
    EXPECT_EQ(server.Finish(), "");
}

// USER or PASS may end in a refusal, in a time-out or in a lost connection: the failure names the
// step, tells its cause and quotes the reply it came after, and blames neither the user name nor
// the password for what the server did not do.
TEST_F(FtpClientTest, ALoginThatFailsTellsItsStepAndItsCause) {
    // Sends a line one byte every 100 ms. "331 Password please" with its line end is 21 bytes and
    // takes about 2.1 s, so each byte arrives within the 300 ms command time-out but the line does
    // not. The case passes only if the time-out covers the whole line and is not restarted by each
    // byte.
    const auto drip = [](Session& session, const std::string& line) {
        for (const char byte : line + "\r\n") {
            session.Send(std::string(1, byte));
            std::this_thread::sleep_for(100ms);
        }
    };
    // Leaves the session with PASS received and unanswered. The last complete reply the client
    // holds is then the 331, which the PASS cases without a final answer expect to see quoted.
    const auto passwordPlease = [](Session& session) {
        session.Expect("USER");
        session.Reply("331 Password please");
        session.Expect("PASS");
    };
    // The reply and code are those of the last complete reply at the moment of failure. After a
    // refusal that is the refusal itself; after a time-out or a lost connection it is the one
    // before, so 220 for the USER step and 331 for the PASS step.
    struct Case {
        const char* name;
        std::function<void(Session&)> script;  // after the greeting
        const char* step;
        const char* cause;
        const char* reply;  // the one it came after
        int code;
    };
    const Case cases[] = {
        {"USER refused",
         [](Session& session) {
             session.Expect("USER");
             session.Reply("530 Not for you");
             session.ReadCommand();
         },
         "after the user name", "refused the command", "Not for you", 530},
        {"USER unanswered",
         [](Session& session) {
             session.Expect("USER");
             session.ReadCommand();
         },
         "after the user name", "did not reply in time", "ready", 220},
        {"the reply to USER drips",
         [&](Session& session) {
             session.Expect("USER");
             drip(session, "331 Password please");
         },
         "after the user name", "did not reply in time", "ready", 220},
        {"the connection ends after USER", [](Session& session) { session.Expect("USER"); },
         "after the user name", "connection is not open", "ready", 220},
        {"PASS refused",
         [&](Session& session) {
             passwordPlease(session);
             session.Reply("421 Too many users");
             session.ReadCommand();
         },
         "after the password", "refused the command", "Too many users", 421},
        {"PASS unanswered",
         [&](Session& session) {
             passwordPlease(session);
             session.ReadCommand();
         },
         "after the password", "did not reply in time", "Password please", 331},
        {"the reply to PASS drips",
         [&](Session& session) {
             passwordPlease(session);
             drip(session, "230 Logged in");
         },
         "after the password", "did not reply in time", "Password please", 331},
        {"an endless reply to PASS",
         [&](Session& session) {
             passwordPlease(session);
             // A line every 50 ms stays well within the 300 ms command time-out, so it is the 1500
             // ms login time-out that ends this case, after about 30 lines. The loop has no exit
             // of its own: it ends when Reply throws because the client has gone.
             for (int line = 1;; ++line) {
                 session.Reply("230-line " + std::to_string(line));
                 std::this_thread::sleep_for(50ms);
             }
         },
         "after the password", "login did not end within its time-out", "Password please", 331},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFtpServer server([&](Session& session) {
            session.Reply("220 ready");
            try {
                c.script(session);
            } catch (const std::exception&) {
                // The client has gone.
            }
        });
        auto client = testing::ShortClient(server.Port());
        client->SetCommandTimeout(300);
        // This must stay clearly above the 300 ms of a single step. With a smaller value the
        // silent and dripping cases could end at the login's bound and report the wrong cause.
        client->SetLoginTimeout(1500);
        try {
            client->Open("tester", "secret");
            ADD_FAILURE() << "the login succeeded";
        } catch (const FtpLoginException& error) {
            ADD_FAILURE() << "no final 530 to PASS came: " << error.what();
        } catch (const FtpConnectionOpenException& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.step), std::string::npos) << message;
            EXPECT_NE(message.find(c.cause), std::string::npos) << message;
            EXPECT_EQ(error.Response().Text(), c.reply) << message;
            EXPECT_EQ(static_cast<int>(error.Response().Code()), c.code) << message;
            // For the refused password the text sought is "(server reply: Too many users; code
            // 421". The closing parenthesis is left out, so the message may add something after
            // the code.
            EXPECT_NE(
                message.find(std::string("(server reply: ") + c.reply + "; code " + std::to_string(c.code)),
                std::string::npos)
                << message;
            // The fragment also matches words such as "accepted", so no wording that says the
            // server did not accept the name or the password can slip in.
            EXPECT_EQ(message.find("accept"), std::string::npos) << message;
            EXPECT_THROW(testing::Rethrow(error.InnerException()), FtpException);
        }
        EXPECT_FALSE(client->IsConnected());
        client->Close();
        server.Finish();
    }
}

// A server that keeps the login going, each line well within the line time-out: the login ends
// at its own time-out wherever the server holds it (the resolution of its name, the connect, the
// greeting, USER, PASS), long before the time-outs of its steps, and the session goes with it.
TEST_F(FtpClientTest, ALoginEndsWithinItsTimeOutWhateverTheServerKeepsSending) {
    // Stands in for the server in the two cases without a script. It is declared outside the loop,
    // so the check for waiting connects runs against the same port after every case.
    testsupport::UnansweredPort unanswered;
    // Reply lines that never reach a final one, until the client goes.
    const auto endless = [](Session& session, const std::string& code) {
        // Ends only when Reply throws after the client has closed the session. The code followed
        // by a hyphen marks a line of an unfinished reply, so the client has to go on reading.
        for (int line = 1;; ++line) {
            session.Reply(code + "-line " + std::to_string(line));
            std::this_thread::sleep_for(20ms);
        }
    };
    struct Case {
        const char* name;
        std::function<void(Session&)> script;  // none: the connect is never answered
        bool slowName = false;                 // the server's name is never resolved
    };
    const Case cases[] = {
        {"an endless greeting", [&](Session& session) { endless(session, "220"); }},
        {"an endless reply to USER",
         [&](Session& session) {
             session.Reply("220 ready");
             session.Expect("USER");
             endless(session, "331");
         }},
        {"an endless reply to PASS",
         [&](Session& session) {
             session.Reply("220 ready");
             session.Expect("USER");
             session.Reply("331 Password please");
             session.Expect("PASS");
             endless(session, "230");
         }},
        {"a connect that is never answered", nullptr},
        {"a server name that is never resolved", nullptr, true},
    };
    // The two limits are far apart so that the elapsed time shows which one worked: a login ended
    // by its own bound takes about 500 ms, one ended by a step's time-out about 20 s.
    constexpr int kStepTimeouts = 20000;
    constexpr int kLoginTimeout = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set from the server's script and read by the test, hence atomic. It is declared before
        // the server so that it still exists while the script may write to it.
        std::atomic<bool> clientGone{false};
        std::unique_ptr<ScriptedFtpServer> server;
        if (c.script) {
            server = std::make_unique<ScriptedFtpServer>([&](Session& session) {
                try {
                    c.script(session);
                } catch (const std::exception&) {
                    clientGone = true;
                }
            });
        }
        // Has to be in place before Open starts to resolve the name. The optional confines it to
        // the one case that needs it and removes it at the end of that pass.
        std::optional<testpeer::SlowResolver> resolver;
        if (c.slowName) resolver.emplace();
        // Without a script the client gets the unanswered port. In the slow-name case the host is
        // replaced as well, and the login ends before any connect is tried.
        auto client = testing::ShortClient(server ? server->Port() : unanswered.Port());
        if (c.slowName) client->SetHost("ftp.slow.test");
        client->SetTcpTimeout(kStepTimeouts);
        client->SetCommandTimeout(kStepTimeouts);
        client->SetReplyTimeout(kStepTimeouts);
        client->SetLoginTimeout(kLoginTimeout);
        const auto start = std::chrono::steady_clock::now();
        try {
            client->Open("tester", "secret");
            ADD_FAILURE() << "the login succeeded";
        } catch (const FtpException& error) {
            if (server) {
                // With a server the outer exception depends on whether the greeting, USER or PASS
                // was under way, so the test looks at the innermost one, which must be a time-out
                // in all three. Without a server the outer type itself is fixed and is checked
                // directly.
                EXPECT_THROW(testing::Rethrow(testing::Innermost(std::current_exception())),
                             FtpResponseTimeoutException);
            } else {
                EXPECT_TRUE(dynamic_cast<const FtpConnectionOpenException*>(&error)) << error.what();
            }
        }
        const auto took = testing::MillisecondsSince(start);
        // The accepted span runs from 495 ms to just under 10000 ms. The lower end shows that the
        // login was not given up early, the upper end that no 20 s step time-out ended it.
        EXPECT_GE(took, kLoginTimeout - 5) << "the waits count whole milliseconds";
        EXPECT_LT(took, kStepTimeouts / 2);
        EXPECT_FALSE(client->IsConnected());
        EXPECT_FALSE(testpeer::ConnectsTo(unanswered.Port())) << "a connect is left waiting";
        // After the slow name one resolution is still running: the login stops waiting for it but
        // does not end it. That case stands last in the table, so no later case here counts
        // resolutions after it.
        EXPECT_EQ(stream::HostResolution::Running(), c.slowName ? 1 : 0) << "resolutions left behind";
        if (server) {
            // Finish comes before the flag is read, because the script notices the closed session
            // only at its next failing Reply, which may be a moment after Open has returned.
            server->Finish();
            EXPECT_TRUE(clientGone) << "the session was closed";
        }
    }
}

// A connect that fails is FtpConnectionOpenException with its fixed text, the server's name and
// port, whatever ended it; inside, the failure tells what: the name not found, its resolution
// outlasting the login's bound, or what each of its addresses met.
TEST_F(FtpClientTest, AFailedConnectTellsWhatEachAddressOfTheServerMet) {
    testsupport::UnansweredPort dead("127.0.0.2");
    const int port = dead.Port();
    testsupport::UnansweredPort deadToo("127.0.0.4", port);
    testsupport::RefusingPort refusing("127.0.0.3", port);
    struct Case {
        const char* name;
        // Three states matter here. No value means that resolution never ends, an empty list means
        // that the name is not found, and a filled list gives the addresses the client tries.
        std::optional<std::vector<std::string>> addresses;  // none: a name never resolved
        std::string told;
    };
    const Case cases[] = {
        {"the name not found", std::vector<std::string>{}, "cannot resolve host 'ftp.dual.test': "},
        {"the bound spent resolving", std::nullopt, "resolving host 'ftp.dual.test' did not end within "},
        {"refused and unreachable", std::vector<std::string>{"127.0.0.3", "224.0.0.1"},
         "connecting to ftp.dual.test:" + std::to_string(port) +
             " failed: 127.0.0.3 refused the connection; 224.0.0.1 is unreachable"},
        {"no answer from either", std::vector<std::string>{"127.0.0.2", "127.0.0.4"},
         "timed out after 500 ms: 127.0.0.2 gave no answer in time; 127.0.0.4 gave no answer in time"},
        {"no answer, refused and unreachable",
         std::vector<std::string>{"127.0.0.2", "127.0.0.3", "224.0.0.1"},
         "127.0.0.2 gave no answer in time; 127.0.0.3 refused the connection; 224.0.0.1 is unreachable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<testpeer::FixedResolver> fixed;
        std::optional<testpeer::SlowResolver> slow;
        // Exactly one of the two resolvers exists during a case, and it must be there before Open
        // asks for the name.
        if (c.addresses) {
            fixed.emplace(*c.addresses);
        } else {
            slow.emplace();
        }
        auto client = testing::ShortClient(port);
        client->SetHost("ftp.dual.test");
        client->SetLoginTimeout(500);
        try {
            client->Open("tester", "secret");
            ADD_FAILURE() << "the login succeeded";
        } catch (const FtpConnectionOpenException& error) {
            // The outer text is fixed and compared in full. The inner one is searched for a part,
            // because it may hold details that vary, such as the system's own words for a name
            // that was not found.
            EXPECT_EQ(std::string(error.what()),
                      "Could not connect to the FTP server ftp.dual.test:" + std::to_string(port));
            try {
                testing::Rethrow(error.InnerException());
                ADD_FAILURE() << "nothing inside";
            } catch (const std::exception& inner) {
                EXPECT_NE(std::string(inner.what()).find(c.told), std::string::npos) << inner.what();
                // Puts the full inner text into the test report, where the wording can be read
                // even when the check passes.
                RecordProperty(c.name, inner.what());
            }
        }
        EXPECT_FALSE(client->IsConnected());
        EXPECT_FALSE(testpeer::ConnectsTo(port)) << "a connect is left waiting";
    }
}

// Once logged in, a reply may take longer than the login might: the login's time-out ends with
// the login.
TEST_F(FtpClientTest, TheLoginTimeOutBindsTheLoginAlone) {
    constexpr auto kLoginTimeout = 3000ms;
    std::chrono::steady_clock::time_point accepted;
    ScriptedFtpServer server([&](Session& session) {
        // The client's bound began earlier than this moment, so accepted plus 3000 ms is already
        // past it; the further 200 ms is a margin.
        accepted = std::chrono::steady_clock::now();  // after the client began the login
        session.Reply("220 ready");
        session.AcceptLogin();
        session.Expect("NOOP");
        // The reply ends only once the login's time-out has passed, each line in time.
        while (std::chrono::steady_clock::now() < accepted + kLoginTimeout + 200ms) {
            // Lines keep coming every 100 ms until 3200 ms after the accept, so no single wait is
            // long but the reply as a whole outlasts the login's bound. A bound still in force
            // would cut the NOOP off.
            session.Reply("200-still working");
            std::this_thread::sleep_for(100ms);
        }
        session.Reply("200 done");
        session.Expect("QUIT");
    });
    auto client = testing::ShortClient(server.Port());
    client->SetLoginTimeout(static_cast<int>(kLoginTimeout.count()));
    client->Open(testing::kUser, testing::kPassword);
    // "200 done" is the last line of the reply, so finding it shows that Quote read through to the
    // end.
    EXPECT_NE(client->Quote("NOOP").find("200 done"), std::string::npos);
    client->Close();
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(FtpClientTest, ReopenWithoutAnEarlierLoginTouchesNothing) {
    // Nothing listens on this port: any connection attempt would fail differently.
    FtpClient client("127.0.0.1", testpeer::FreeLoopbackPort());
    EXPECT_THROW(client.Reopen(), FtpException);
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(FtpClientTest, ArgumentsAreCheckedBeforeAnythingIsSent) {
    // The client is never opened, so a call that looked at the connection first would fail with
    // FtpException, as NoOperation does at the end. The argument exceptions therefore prove that
    // the arguments are checked earlier.
    FtpClient client("127.0.0.1", testpeer::FreeLoopbackPort());
    EXPECT_THROW(client.Open("", "secret"), kavrin::ArgumentException);
    EXPECT_THROW(client.ChangeDirectory(""), kavrin::ArgumentException);
    EXPECT_THROW(client.Rename("a", ""), kavrin::ArgumentException);
    // FileAction::None is a value of the enumeration that names no way to write the target, so
    // both directions of transfer refuse it as out of range.
    EXPECT_THROW(client.GetFile("a", "/tmp/a", FileAction::None), kavrin::ArgumentOutOfRangeException);
    LocalMemoryStream stream;
    EXPECT_THROW(client.PutFile(stream, "a", FileAction::None), kavrin::ArgumentOutOfRangeException);
    EXPECT_THROW(client.Quote("ab"), kavrin::ArgumentException);
    EXPECT_THROW(client.SetTransferStream(nullptr), kavrin::ArgumentNullException);
    // Everything else needs the connection.
    EXPECT_THROW(client.NoOperation(), FtpException);
}

TEST_F(FtpClientTest, ChangeUserLogsInAgainWithoutTheSessionSteps) {
    ScriptedFtpServer server(AfterLogin([](Session& session) {
        session.Expect("USER other");
        session.Reply("331 Password please");
        session.Expect("PASS other-secret");
        session.Reply("230 Hello other");
        // This line has to follow the 230 directly. If ChangeUser repeated session steps such as
        // TYPE, they would be read here and fail the script.
        session.Expect("USER third");
        session.Reply("331 Password please");
        session.Expect("PASS bad");
        session.Reply("530 No");
    }));
    auto client = LoggedIn(server);
    client->ChangeUser("other", "other-secret");
    EXPECT_EQ(client->UserName(), testing::kUser) << "Reopen keeps using the credentials of Open";
    // A 530 to PASS has the same kind here as in Open, but the session survives it: Close still
    // sends the QUIT that the script waits for. A failed Open drops its connection.
    EXPECT_THROW(client->ChangeUser("third", "bad"), FtpLoginException);
    client->Close();
    EXPECT_EQ(server.Finish(), "");
}

// ---- Server commands ----

TEST_F(FtpClientTest, QuoteSendsTheLineAsTypedAndReturnsTheReplyLines) {
    // The line as typed, the line that must reach the server, and the lines of the reply.
    struct Case {
        std::string line;
        std::string sent;
        std::vector<std::string> reply;
    };
    // "SITE   chmod 644 site" goes out as "SITE chmod 644 site": a known command word is put in
    // capitals and followed by one blank, and its argument keeps its letter case. For "xyzzy
    // Plugh " the inner double blank survives because the first word is not recognised.
    const std::vector<Case> cases = {
        {"noop", "NOOP", {"200 NOOP ok"}},
        // Only the first word is the command: a repeat of it in the argument stays.
        {"cwd cwd", "CWD cwd", {"250 Changed"}},
        {"SITE   chmod 644 site", "SITE chmod 644 site", {"200 Done"}},
        // A word that is no command goes out as typed (without trailing blanks).
        {"xyzzy  Plugh ", "xyzzy  Plugh", {"200 Nothing happens"}},
        {"stat", "STAT", {"211-Status", " all fine", "211 End"}},
    };
    ScriptedFtpServer server(AfterLogin([&](Session& session) {
        for (const Case& c : cases) {
            const std::string line = session.ReadCommand();
            // The whole line is compared here because Expect is satisfied by a beginning:
            // Expect("USER") takes "USER tester". A surplus blank or a changed argument at the end
            // would pass it unnoticed.
            if (line != c.sent) throw std::runtime_error("expected '" + c.sent + "', got '" + line + "'");
            for (const std::string& reply : c.reply) session.Reply(reply);
        }
    }));
    auto client = LoggedIn(server);
    // A line that is no command is not waited for: its reply is collected after the pause.
    FtpPauses::SetUnawaitedCommand(300ms);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Quote returns the lines with their codes and line ends, so the reply to "stat" is
        // "211-Status\r\n all fine\r\n211 End\r\n".
        std::string expected;
        for (const std::string& reply : c.reply) expected += reply + "\r\n";
        EXPECT_EQ(client->Quote(c.line), expected);
    }
    client->Close();
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(FtpClientTest, QuoteRefusesTheDataChannelCommandsBeforeSending) {
    ScriptedFtpServer server(AfterLogin([](Session&) {}));
    auto client = LoggedIn(server);
    // These commands open a data connection or transfer over one, which a bare exchange of lines
    // cannot serve. The mixed spellings check that letter case does not matter, and the EPRT line
    // that arguments do not hide the command.
    for (const char* line : {"retr file.txt", "STOR x", "pasv", "Stou", "epsv", "EPRT |1|127.0.0.1|5000|"}) {
        SCOPED_TRACE(line);
        EXPECT_THROW(client->Quote(line), kavrin::ArgumentException);
    }
    client->Close();
    EXPECT_EQ(server.Finish(), "") << "nothing but QUIT reached the server";
}

TEST_F(FtpClientTest, TransferTypeIsSentAtOnceOnAnOpenConnection) {
    ScriptedFtpServer server(AfterLogin([](Session& session) {
        session.Expect("TYPE A");
        session.Reply("200 ASCII");
    }));
    auto client = LoggedIn(server);
    client->SetFileTransferType(TransferType::Ascii);
    client->SetFileTransferType(static_cast<TransferType>(3));  // sends nothing
    // The unknown value is stored although no command went out for it, so the getter reports what
    // was set and not what the server was last told.
    EXPECT_EQ(static_cast<int>(client->FileTransferType()), 3);
    client->Close();
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(FtpClientTest, ServerCommandsReturnTheReplyTextAndWrapRefusals) {
    ScriptedFtpServer server(AfterLogin([](Session& session) {
        session.Expect("SYST");
        session.Reply("215 UNIX Type: L8");
        session.Expect("FEAT");
        session.Reply("211-Features:");
        session.Reply(" MDTM");
        session.Reply(" SIZE");
        session.Reply("211 End");
        session.Expect("ALLO 4096");
        session.Reply("202 No storage allocation necessary");
        session.Expect("SITE CHMOD 755 run.sh");
        session.Reply("200 Mode changed");
        session.Expect("SITE CHMOD 600 key");
        session.Reply("202 CHMOD not implemented");
        session.Expect("SITE CHMOD 644 missing");
        session.Reply("550 No such file");
        session.Expect("HELP");
        session.Reply("214 Ask your administrator");
    }));
    auto client = LoggedIn(server);
    EXPECT_EQ(client->GetSystemType(), "UNIX Type: L8");
    // The text of a reply of several lines is that of its final line, so "211 End" gives "End".
    // The features themselves are in LastResponseList, which counts four lines: the heading, MDTM,
    // SIZE and the end.
    EXPECT_EQ(client->GetFeatures(), "End");
    EXPECT_EQ(client->LastResponseList().Count(), 4u);
    client->AllocateStorage(4096);
    // The mode is a decimal number whose digits are sent as they stand: 755 becomes "755". An
    // octal literal would not do, since 0755 is 493 and would go out as that.
    client->ChangeMode("run.sh", 755);
    try {
        client->ChangeMode("key", 600);
        ADD_FAILURE() << "202 was taken for success";
    } catch (const FtpException& error) {
        // ALLO takes 202 as good enough, but for a mode change it means that nothing was changed.
        // The exchange itself raised nothing, so there is no inner exception to carry.
        EXPECT_EQ(error.Response().Code(), FtpResponseCode::CommandSuperfluous);
        EXPECT_FALSE(error.InnerException());
    }
    try {
        client->ChangeMode("missing", 644);
        ADD_FAILURE() << "550 was taken for success";
    } catch (const FtpException& error) {
        // The catch clause also takes derived types, so the exact type is compared through typeid.
        // A refusal must arrive as the plain FtpException made by the wrapping, with the original
        // inside.
        EXPECT_EQ(typeid(error), typeid(FtpException)) << "a plain FtpException, the refusal inside";
        EXPECT_EQ(error.Response().Code(), FtpResponseCode::RequestedActionNotTakenFileUnavailable);
        EXPECT_NE(std::string(error.what()).find("missing"), std::string::npos);
        EXPECT_THROW(testing::Rethrow(error.InnerException()), FtpResponseException);
    }
    EXPECT_EQ(client->GetHelp(), "Ask your administrator");
    client->Close();
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(FtpClientTest, ConsoleLogLinesNameTheServer) {
    platform::ConsoleCapture console;
    // No connection is needed: the host and port in the log line come from the constructor. The
    // line written while logging was off must not turn up later either.
    FtpClient client("ftp.example.test", 2121);
    client.WriteToLog("not shown");
    client.SetConsoleLogging(true);
    client.WriteToLog("shown");
    const std::string text = console.Text();
    EXPECT_EQ(text.find("not shown"), std::string::npos);
    EXPECT_NE(text.find("] ftp.example.test:2121 shown"), std::string::npos) << text;
}

// ---- Directories and file facts ----

TEST_F(FtpClientTest, WorkingDirectoryIsTakenFromThePwdReply) {
    struct Case {
        const char* reply;
        const char* path;  // nullptr: the reply is refused
    };
    // Between quotes a doubled quote stands for one, so the third reply yields /say "hi". Without
    // an opening quote everything after the code is the path, the word "remark" included. A quote
    // that is never closed is refused.
    const std::vector<Case> cases = {
        {"257 \"/pub/data\" is the current directory", "/pub/data"},
        {"257 \"/with space\"", "/with space"},
        {"257 \"/say \"\"hi\"\"\" is current", "/say \"hi\""},  // a quote in the name is doubled
        {"257 /plain remark", "/plain remark"},
        {"257 \"/no end", nullptr},
    };
    ScriptedFtpServer server(AfterLogin([&](Session& session) {
        for (const Case& c : cases) {
            session.Expect("PWD");
            session.Reply(c.reply);
        }
    }));
    auto client = LoggedIn(server);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        if (c.path) {
            EXPECT_EQ(client->GetWorkingDirectory(), c.path);
        } else {
            // The failure arises while the text is parsed, after the server has accepted the
            // command, so it is an argument exception and not an FtpException.
            EXPECT_THROW(client->GetWorkingDirectory(), kavrin::ArgumentOutOfRangeException);
        }
    }
    client->Close();
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(FtpClientTest, DirectoryChangesSendOneOrManyCwdThenPwd) {
    ScriptedFtpServer server(AfterLogin([](Session& session) {
        // A path of several parts is sent as one CWD for each part, and PWD follows once after the
        // last. A PWD between the parts would be read where the next CWD is expected.
        for (const char* line : {"CWD a", "CWD b", "CWD c"}) {
            session.Expect(line);
            session.Reply("250 OK");
        }
        session.Expect("PWD");
        session.Reply("257 \"/a/b/c\"");
        for (const char* line : {"CWD x", "CWD y"}) {
            session.Expect(line);
            session.Reply("250 OK");
        }
        session.Expect("PWD");
        session.Reply("257 \"/a/b/c/x/y\"");
        // ChangeDirectory sends the whole path in a single CWD, with its backslashes turned into
        // slashes, and does not split it.
        session.Expect("CWD /top/inner");
        session.Reply("250 OK");
        session.Expect("PWD");
        session.Reply("257 \"/top/inner\"");
        session.Expect("CDUP");
        session.Reply("200 OK");
        // Directly after CDUP, so a PWD sent by ChangeDirectoryUp would fail the script here. That
        // is why the client still reports /top/inner.
        session.Expect("CWD gone");
        session.Reply("550 No such directory");
    }));
    auto client = LoggedIn(server);
    client->ChangeDirectoryMultiPath("a/b/c");
    EXPECT_EQ(client->CurrentDirectory(), "/a/b/c");
    // Both separators split the path, so this gives x and y. The new current directory is the one
    // the server names in its PWD reply.
    client->ChangeDirectoryMultiPath("x\\y");
    EXPECT_EQ(client->CurrentDirectory(), "/a/b/c/x/y");
    client->ChangeDirectory("\\top\\inner");
    EXPECT_EQ(client->CurrentDirectory(), "/top/inner");
    client->ChangeDirectoryUp();
    EXPECT_EQ(client->CurrentDirectory(), "/top/inner") << "CDUP does not ask for the new directory";
    try {
        client->ChangeDirectory("gone");
        ADD_FAILURE() << "a refused CWD succeeded";
    } catch (const FtpException& error) {
        EXPECT_EQ(error.Response().Code(), FtpResponseCode::None) << "no reply attached";
        EXPECT_THROW(testing::Rethrow(error.InnerException()), FtpResponseException);
    }
    client->Close();
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(FtpClientTest, ModificationTimesAreReadAsUniversalTime) {
    struct Case {
        const char* reply;
        bool ok;
        bool format;  // the failure is a format error, else a range error
    };
    // A fraction after the 14 digits is dropped. "2012013123595" has 13 digits and is too short,
    // which is a range error. "2012-01-31 23:59" is long enough, but its hyphens stand where
    // digits belong, which is a format error.
    const std::vector<Case> cases = {
        {"213 20120131235959.123", true, false},
        {"213 20120131235959", true, false},
        {"213 2012013123595", false, false},
        {"213 2012-01-31 23:59", false, true},
    };
    ScriptedFtpServer server(AfterLogin([&](Session& session) {
        for (const Case& c : cases) {
            session.Expect("MDTM a.txt");
            session.Reply(c.reply);
        }
        session.Expect("MDTM a.txt");
        session.Reply("213 20120131235959");
        // The same command both reads and sets the time. A time of 14 digits before the name makes
        // it a request to set: 2020-02-29 12:00:00 becomes 20200229120000.
        session.Expect("MDTM 20200229120000 b.txt");
        session.Reply("213 Modify=20200229120000; b.txt");
        session.Expect("MDTM 20200229120000 c.txt");
        session.Reply("550 Not allowed");
    }));
    auto client = LoggedIn(server);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        if (c.ok) {
            EXPECT_EQ(client->GetFileDateTime("a.txt", false), DateTime(2012, 1, 31, 23, 59, 59));
        } else if (c.format) {
            EXPECT_THROW(client->GetFileDateTime("a.txt", false), kavrin::FormatException);
        } else {
            EXPECT_THROW(client->GetFileDateTime("a.txt", false), kavrin::ArgumentOutOfRangeException);
        }
    }
    // 2012-01-31 23:59:59 UTC is 1328054399 seconds after the epoch.
    const auto instant = std::chrono::system_clock::time_point(std::chrono::seconds(1328054399));
    // With true the digits are taken as an instant in universal time and converted, with false
    // they are returned as they stand. Building the expected value from the instant keeps the test
    // free of a fixed local time.
    EXPECT_EQ(client->GetFileDateTime("a.txt", true), DateTime::FromTimePoint(instant));
    client->SetDateTime("b.txt", DateTime(2020, 2, 29, 12, 0, 0));
    try {
        client->SetDateTime("c.txt", DateTime(2020, 2, 29, 12, 0, 0));
        ADD_FAILURE() << "a refused MDTM succeeded";
    } catch (const FtpException& error) {
        EXPECT_EQ(error.Response().Code(), FtpResponseCode::None);
        EXPECT_TRUE(error.InnerException());
    }
    client->Close();
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(FtpClientTest, FileSizeMustBeANumber) {
    ScriptedFtpServer server(AfterLogin([](Session& session) {
        session.Expect("SIZE big");
        // 5000000000 does not fit into 32 bits, so a size cut to that width at any point would
        // show.
        session.Reply("213 5000000000");
        session.Expect("SIZE odd");
        session.Reply("213 12 bytes");
    }));
    auto client = LoggedIn(server);
    EXPECT_EQ(client->GetFileSize("big"), 5000000000LL);
    // The number at the start of "12 bytes" is not enough: the text after it makes the whole reply
    // a format error.
    EXPECT_THROW(client->GetFileSize("odd"), kavrin::FormatException);
    client->Close();
    EXPECT_EQ(server.Finish(), "");
}

// ---- Listings ----

// One LIST over a passive data connection with the given lines.
void ServeListing(Session& session, const std::string& command, const std::vector<std::string>& lines) {
    session.Expect("PASV");
    // OpenPassive must have the data port ready before its reply is sent, because the client may
    // connect as soon as it has read the address.
    session.Reply(session.OpenPassive());
    session.Expect(command);
    session.Reply("150 Here it comes");
    auto data = session.AcceptData();
    try {
        for (const std::string& line : lines) data->Write(line + "\r\n");
    } catch (const std::exception&) {
        // The client cut the data connection; it still gets the final reply.
    }
    // Closing the data connection is what tells the client that the listing is complete, so it
    // comes before the final reply on the control connection.
    data->Close();
    session.Reply("226 Transfer complete");
}

std::string DirectoryLine(const std::string& name) {
    // A line in the Unix long format. The leading d makes it a directory, which the deep listing
    // descends into; lines that start with a hyphen are files.
    return "drwxr-xr-x   2 user group     4096 Jan  1  2020 " + name;
}

// A server may name one directory many ways, or present a tree without end: the deep
// listing lists each directory once and stops at its depth bound.
TEST_F(FtpClientTest, DeepListingListsEachDirectoryOnceAndEndsOnALoopingTree) {
    ScriptedFtpServer looping(AfterLogin([](Session& session) {
        // The four names lead to two directories: "a" and "a/../a" are /loop/a, while "../loop"
        // and "./" are /loop itself. Only /loop/a is new, so one more listing follows, and its
        // ".." leads back to /loop. A third PASV would meet the expected QUIT and fail.
        ServeListing(
            session, "LIST /loop",
            {DirectoryLine("a"), DirectoryLine("../loop"), DirectoryLine("a/../a"), DirectoryLine("./")});
        ServeListing(session, "LIST /loop/a",
                     {"-rw-r--r--   1 user group       10 Jan  1  2020 x", DirectoryLine("..")});
    }));
    auto client = LoggedIn(looping);
    const FtpItemCollection items = client->GetDirListDeep("/loop");
    // Six lines are served in the two listings and five items are expected, so one of the lines
    // does not become an item.
    EXPECT_EQ(items.Count(), 5u);
    client->Close();
    EXPECT_EQ(looping.Finish(), "");

    ScriptedFtpServer endless(AfterLogin([](Session& session) {
        std::string path = "/d";
        // Serves /d, /d/sub and /d/sub/sub, as many levels as the depth bound set below allows.
        // Each level names another directory, so the client has to give up by itself before it
        // asks for a fourth.
        for (int level = 0; level < 3; ++level, path += "/sub")
            ServeListing(session, "LIST " + path, {DirectoryLine("sub")});
    }));
    client = LoggedIn(endless);
    client->SetMaxListingDepth(3);
    EXPECT_THROW(client->GetDirListDeep("/d"), FtpException);
    EXPECT_THROW(client->SetMaxListingDepth(0), kavrin::ArgumentOutOfRangeException);
    client->Close();
    EXPECT_EQ(endless.Finish(), "");
}

// A listing larger than its bound fails instead of filling memory; the session goes on.
TEST_F(FtpClientTest, ListingBeyondItsSizeBoundFails) {
    ScriptedFtpServer server(AfterLogin([](Session& session) {
        // A line is 62 characters plus its line end, so 200 of them make 12800 bytes, about three
        // times the bound of 4096 set on the client.
        std::vector<std::string> lines(200, "-rw-r--r--   1 user group       10 Jan  1  2020 some-file-name");
        ServeListing(session, "LIST /big", lines);
        session.Expect("NOOP");
        session.Reply("200 Still here");
    }));
    auto client = LoggedIn(server);
    client->SetMaxListingSize(4096);
    try {
        client->GetDirList("/big");
        ADD_FAILURE() << "an oversized listing was taken";
    } catch (const FtpDataTransferException&) {
        // The refusal the test expects.
    } catch (const FtpException& error) {
        // The server may answer the cut data connection with 426 instead of 226.
        EXPECT_THROW(testing::Rethrow(error.InnerException()), FtpDataTransferException) << error.Message();
    }
    // The server answers NOOP only after its final reply to the listing. The call succeeds if the
    // client has read that reply too; a leftover one would be taken for the answer to NOOP.
    client->NoOperation();
    client->Close();
    EXPECT_EQ(server.Finish(), "");
}

// ---- Server-to-server copy ----

class FtpClientCopyTest : public FtpClientTest {};

TEST_F(FtpClientCopyTest, PassiveAddressGoesToTheSourceUnchanged) {
    ScriptedFtpServer destination(AfterLogin([](Session& session) {
        session.Expect("PASV");
        session.Reply("227 Entering Passive Mode (192,168,1,2,19,137)");
    }));
    ScriptedFtpServer source(AfterLogin([](Session& session) {
        session.Expect("PORT 192,168,1,2,19,137");
        // Refusing PORT ends the copy here, so nothing tries to reach that address.
        session.Reply("500 Illegal PORT command");
    }));
    auto from = LoggedIn(source);
    auto to = LoggedIn(destination);
    try {
        from->FxpCopy("a.bin", *to);
        FAIL() << "a refused PORT succeeded";
    } catch (const FtpException& error) {
        EXPECT_EQ(static_cast<int>(error.Response().Code()), 500);
        EXPECT_THROW(testing::Rethrow(error.InnerException()), FtpResponseException);
    }
    from->Close();
    to->Close();
    EXPECT_EQ(source.Finish(), "");
    EXPECT_EQ(destination.Finish(), "");
}

// A slow destination (its PASV shows it) gets time to accept STOR before the source hears
// RETR and starts sending; one that refuses STOR fails the copy before the source hears it.
TEST_F(FtpClientCopyTest, RetrWaitsForTheDestinationToAnswerStor) {
    for (const char* storReply : {"150 Ok to send data", "553 Not allowed"}) {
        SCOPED_TRACE(storReply);
        // The first digit of the reply decides the case: 150 is a preliminary reply that accepts
        // STOR, 553 a refusal.
        const bool accepted = storReply[0] == '1';
        std::atomic<bool> storAnswered{false};
        ScriptedFtpServer destination(AfterLogin([&](Session& session) {
            session.Expect("PASV");
            std::this_thread::sleep_for(500ms);  // the slow network's round trip
            session.Reply("227 Entering Passive Mode (127,0,0,1,200,1)");
            session.Expect("STOR a.bin");
            // STOR is answered sooner than PASV was, 300 ms against 500 ms, so a wait measured by
            // the delay seen at PASV is long enough to receive the answer.
            std::this_thread::sleep_for(300ms);
            // Set before the reply is sent. The client may send RETR as soon as it reads the
            // reply, and the source's script must not find the flag still false then.
            storAnswered = true;
            session.Reply(storReply);
            if (accepted) session.Reply("226 Transfer complete");
        }));
        ScriptedFtpServer source(AfterLogin([&](Session& session) {
            session.Expect("PORT 127,0,0,1,200,1");
            session.Reply("200 PORT ok");
            // Goes straight to the expected QUIT, so a RETR sent in spite of the refusal would
            // fail the script.
            if (!accepted) return;
            session.Expect("RETR a.bin");
            if (!storAnswered) throw std::runtime_error("RETR went out before the destination answered STOR");
            session.Reply("150 Sending");
            session.Reply("226 Transfer complete");
        }));
        auto to = LoggedIn(destination);
        auto from = LoggedIn(source);
        if (accepted) {
            from->FxpCopy("a.bin", *to);
        } else {
            try {
                from->FxpCopy("a.bin", *to);
                ADD_FAILURE() << "a refused STOR succeeded";
            } catch (const FtpException& error) {
                EXPECT_EQ(error.Response().RawText(), "200 PORT ok") << "the source's last reply";
                try {
                    testing::Rethrow(error.InnerException());
                    ADD_FAILURE() << "no refusal inside";
                } catch (const FtpResponseException& refusal) {
                    EXPECT_EQ(static_cast<int>(refusal.Response().Code()), 553);
                }
            }
        }
        from->Close();
        to->Close();
        EXPECT_EQ(source.Finish(), "");
        EXPECT_EQ(destination.Finish(), "");
    }
}

// The destination answers STOR only once the source has connected for RETR, as proftpd does:
// STOR must be on the wire before RETR goes out, and the wait for STOR's answer must end
// without it.
TEST_F(FtpClientCopyTest, StorIsSentBeforeRetrAndAnsweredAfterIt) {
    std::mutex mutex;
    std::condition_variable changed;
    bool retrAnswered = false;
    // Lets the source's script look at what the destination has received. It is set before the
    // source server is created, so that script cannot find it null.
    ScriptedFtpServer* destinationServer = nullptr;
    ScriptedFtpServer destination(AfterLogin([&](Session& session) {
        session.Expect("PASV");
        session.Reply("227 Entering Passive Mode (127,0,0,1,200,1)");
        session.Expect("STOR a.bin");
        std::unique_lock lock(mutex);
        // The wait releases the mutex, so the source's script can set the flag meanwhile. If the
        // client held RETR back until STOR was answered, both sides would stand still, and the 5 s
        // limit turns that into a failure.
        if (!changed.wait_for(lock, 5s, [&] { return retrAnswered; }))
            throw std::runtime_error("STOR was awaited before RETR went out");
        session.Reply("150 Ok to send data");
        session.Reply("226 Transfer complete");
    }));
    destinationServer = &destination;
    ScriptedFtpServer source(AfterLogin([&](Session& session) {
        session.Expect("PORT 127,0,0,1,200,1");
        session.Reply("200 PORT ok");
        session.Expect("RETR a.bin");
        // STOR was written first; its reader may still be a moment behind this one.
        auto storSeen = [&] {
            const Lines seen = destinationServer->Commands();
            return std::find(seen.begin(), seen.end(), "STOR a.bin") != seen.end();
        };
        // Polls for up to 200 * 10 ms = 2 s, since the two connections are read independently and
        // the order of sending shows up here only after a short delay.
        for (int i = 0; i < 200 && !storSeen(); ++i) std::this_thread::sleep_for(10ms);
        if (!storSeen()) throw std::runtime_error("RETR went out before STOR");
        session.Reply("150 Sending");
        {
            // The flag changes under the mutex the destination waits with, so the change cannot
            // fall between its check and its sleep and be missed. The notification may follow
            // after the lock is released.
            std::lock_guard lock(mutex);
            retrAnswered = true;
        }
        changed.notify_all();
        session.Reply("226 Transfer complete");
    }));
    auto to = LoggedIn(destination);
    auto from = LoggedIn(source);
    from->FxpCopy("a.bin", *to);
    // Each client must have read its own server's final reply. One left unread would be taken for
    // the answer to a later command.
    EXPECT_EQ(from->LastResponse().RawText(), "226 Transfer complete");
    EXPECT_EQ(to->LastResponse().RawText(), "226 Transfer complete");
    from->Close();
    to->Close();
    EXPECT_EQ(source.Finish(), "");
    EXPECT_EQ(destination.Finish(), "");
}

TEST_F(FtpClientCopyTest, UnusablePassiveRepliesFailBeforeTheSourceHearsAnything) {
    struct Case {
        const char* reply;
        bool refused;  // FtpException with the reply, else an address without parentheses
    };
    for (const Case& c :
         {Case{"502 PASV not here", true}, Case{"227 Entering Passive Mode 1,2,3,4,5,6", false}}) {
        SCOPED_TRACE(c.reply);
        ScriptedFtpServer destination(AfterLogin([&](Session& session) {
            session.Expect("PASV");
            session.Reply(c.reply);
        }));
        // With nothing expected but QUIT, a PORT or RETR that reached the source would fail its
        // script.
        ScriptedFtpServer source(AfterLogin([](Session&) {}));
        auto from = LoggedIn(source);
        auto to = LoggedIn(destination);
        if (c.refused) {
            try {
                from->FxpCopy("a.bin", *to);
                ADD_FAILURE() << "a refused PASV succeeded";
            } catch (const FtpException& error) {
                // The source's last reply is attached; the destination's refusal is inside.
                EXPECT_EQ(error.Response().RawText(), "200 Type set");
                try {
                    testing::Rethrow(error.InnerException());
                    ADD_FAILURE() << "no refusal inside";
                } catch (const FtpResponseException& refusal) {
                    EXPECT_EQ(static_cast<int>(refusal.Response().Code()), 502);
                }
            }
        } else {
            // The server did accept PASV, so there is no refusal to wrap: reading the address
            // fails for want of parentheses, and that exception reaches the caller as it is.
            EXPECT_THROW(from->FxpCopy("a.bin", *to), kavrin::ArgumentOutOfRangeException);
        }
        from->Close();
        to->Close();
        EXPECT_EQ(source.Finish(), "") << "the source got nothing but QUIT";
        EXPECT_EQ(destination.Finish(), "");
    }
}

TEST_F(FtpClientCopyTest, CopyFailsWhenNeitherServerIsConnectedOrTheDestinationIsSlow) {
    {
        // Neither client is opened, so the port is never tried and the copy fails for lack of a
        // connection.
        FtpClient from("127.0.0.1", 1);
        FtpClient to("127.0.0.1", 1);
        EXPECT_THROW(from.FxpCopy("a", to), FtpException);
    }
    ScriptedFtpServer destination(AfterLogin([](Session& session) {
        session.Expect("PASV");
        session.Reply("227 Entering Passive Mode (127,0,0,1,200,1)");
        session.Expect("STOR a.bin");
        session.Reply("150 Taking it");  // and never more
    }));
    ScriptedFtpServer source(AfterLogin([](Session& session) {
        session.Expect("PORT 127,0,0,1,200,1");
        session.Reply("200 PORT ok");
        session.Expect("RETR a.bin");
        session.Reply("150 Sending");
    }));
    auto from = LoggedIn(source);
    auto to = LoggedIn(destination);
    {
        FtpClient closed("127.0.0.1", 1);
        // The same source session is used again below, and its script next expects PORT
        // 127,0,0,1,200,1. A command sent during this failed attempt would upset that order.
        EXPECT_THROW(from->FxpCopy("a.bin", closed), FtpException);
    }
    from->SetFxpTransferTimeout(200);
    // Both servers send their preliminary 150 but no final reply, so the copy ends at its own 200
    // ms bound. The time-out arrives directly and not inside another exception, and both sessions
    // still take QUIT afterwards.
    EXPECT_THROW(from->FxpCopy("a.bin", *to), FtpResponseTimeoutException);
    from->Close();
    to->Close();
    EXPECT_EQ(source.Finish(), "");
    EXPECT_EQ(destination.Finish(), "");
}

// ---- Paths ----

TEST(FtpClientPathTest, LastItemOfAPath) {
    // If the path has a backslash, the name starts after the last one, and slashes count only
    // without it. So "a\b/c" gives "b/c", while "dir/sub/file.txt" gives "file.txt". A path that
    // ends in its separator has an empty name, which is allowed; an empty path is not.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\\b/c", "b/c"},  // the backslash wins over later slashes
        {"dir/sub/file.txt", "file.txt"},
        {"C:\\data\\file.txt", "file.txt"},
        {"file.txt", "file.txt"},
        {"dir/", ""},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(FtpClient::ExtractPathItemName(path), name) << path;
    EXPECT_THROW(FtpClient::ExtractPathItemName(""), FtpException);
}

TEST(FtpClientPathTest, LocalPathsKeepTheirFolderAndGetAUsableName) {
    // In "folder\a/b" the name after the backslash is "a/b"; its slash becomes an underscore and
    // the folder is joined with a slash, giving "folder/a_b". A zero byte is replaced too. That
    // entry states its length of 8 because the literal would otherwise end at the zero.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/tmp/data/file.txt", "/tmp/data/file.txt"},
        {"/file.txt", "/file.txt"},     // right below the root
        {"folder\\a/b", "folder/a_b"},  // the name holds a slash: replaced, the folder stays
        {"rel/dir/x:y", "rel/dir/x:y"},
        {std::string("/tmp/a\0b", 8), "/tmp/a_b"},
    };
    for (const auto& [path, corrected] : cases)
        EXPECT_EQ(FtpClient::CorrectLocalPath(path), corrected) << path;
    // A bare name has no folder to keep and is refused as out of range, whereas an empty path is
    // refused as an argument.
    EXPECT_THROW(FtpClient::CorrectLocalPath("file.txt"), kavrin::ArgumentOutOfRangeException);
    EXPECT_THROW(FtpClient::CorrectLocalPath(""), kavrin::ArgumentException);
}

TEST(FtpClientPathTest, RemoteNamesBecomeLocalPathsOnlyAsPlainNames) {
    EXPECT_EQ(FtpClient::LocalPathInFolder("/docs/staging", "catalog.dat"), "/docs/staging/catalog.dat");
    // Two leading dots alone do no harm: the exact names "." and ".." are refused, not names that
    // merely begin that way.
    EXPECT_EQ(FtpClient::LocalPathInFolder("/docs/staging", "..data"), "/docs/staging/..data");
    // Unlike CorrectLocalPath, this repairs nothing: a name with a slash, a backslash or a zero
    // byte is refused, so the result cannot lie outside the given folder. The last name is built
    // with its length so that the zero byte and the b after it are part of it.
    for (const std::string& name : std::vector<std::string>{"", ".", "..", "../etc/passwd", "/etc/passwd",
                                                            "a/b", "a\\b", std::string("a\0b", 3)}) {
        EXPECT_THROW(FtpClient::LocalPathInFolder("/docs/staging", name), kavrin::ArgumentException) << name;
    }
}

}  // namespace
}  // namespace kavrin::net::ftp
