// The data channel against a scripted server: passive and active connections, failures in
// every step of a transfer, restart, compression, speed limit and integrity hashes.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <zlib.h>

#include <chrono>
#include <functional>
#include <thread>

#include "foundation/common/errors.h"
#include "transfer/ftp/ftp_base.h"
#include "transfer/ftp/ftp_engine_test_support.h"
#include "transfer/ftp/ftp_exceptions.h"

namespace kavrin::net::ftp {
namespace {

using namespace std::chrono_literals;
using testing::ScriptedFtpServer;
using testing::TestEngine;
using Clock = std::chrono::steady_clock;
using testing::MillisecondsSince;

// Copies the bytes one for one, zero bytes included, so random test content survives the trip into
// the string that the scripts write to the socket.
std::string Text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Sends the bytes over the data connection the client opened after PASV.
void ServeDownload(ScriptedFtpServer::Session& session, const std::string& bytes,
                   const char* command = "RETR") {
    // The script fixes the order of the passive dialogue: the port is open before its address is
    // sent, and the data connection is accepted only after the transfer command has arrived.
    session.Expect("PASV");
    session.Reply(session.OpenPassive());
    session.Expect(command);
    auto data = session.AcceptData();
    session.Reply("150 Opening data connection");
    data->Write(bytes);
    // In FTP's stream mode the end of the file is the close of the data connection. Without this
    // the client would go on waiting for more bytes.
    data->Close();
    session.Reply("226 Transfer complete");
}

// The upload counterpart of ServeDownload. It returns the bytes exactly as they crossed the data
// connection, so a caller can examine the compressed form and not just the decoded content.
std::string ReceiveUpload(ScriptedFtpServer::Session& session) {
    session.Expect("PASV");
    session.Reply(session.OpenPassive());
    session.Expect("STOR");
    auto data = session.AcceptData();
    session.Reply("150 Ready");
    // No length is announced, so this reads until the client closes its side. The 226 therefore
    // follows only after the whole upload has arrived.
    const auto bytes = stream::ReadToEnd(*data);
    data->Close();
    session.Reply("226 Stored");
    return std::string(bytes.begin(), bytes.end());
}

// A local stream whose writes fail, or that cannot seek.
class BrokenStream : public LocalMemoryStream {
public:
    // The two faults are independent: (true, true) can be positioned but fails on writing, while
    // (false, false) takes writes but refuses a restart position.
    explicit BrokenStream(bool failWrites, bool seekable) : failWrites_(failWrites), seekable_(seekable) {}
    bool CanSeek() const override { return seekable_; }
    void Write(std::span<const std::uint8_t> data) override {
        // Thrown before anything reaches the base class, so a failing stream keeps no partial
        // content.
        if (failWrites_) throw kavrin::IOException("disk full");
        LocalMemoryStream::Write(data);
    }

private:
    bool failWrites_;
    bool seekable_;
};

// Gives each test a client that is already connected to its own scripted server. GoogleTest builds
// a new fixture object for every test, so no engine state carries over from one to the next.
class FtpDataChannelTest : public ::testing::Test {
protected:
    // The time-outs are set before OpenConnection so that they already apply while the connection
    // is set up. Several tests use the 3000 ms command time-out as their upper bound for "did not
    // wait". The caller owns the returned engine.
    std::unique_ptr<TestEngine> Connect(const ScriptedFtpServer& server) {
        auto ftp = std::make_unique<TestEngine>("127.0.0.1", server.Port(), FtpSecurityProtocol::None);
        ftp->SetCommandTimeout(3000);
        ftp->SetTcpTimeout(5000);
        ftp->SetActiveConnectionTimeout(3000);
        ftp->OpenConnection();
        return ftp;
    }
    // The arguments are taken by value and moved on, so a braced list can be passed directly at
    // the call.
    FtpRequest Request(FtpCommand command, std::vector<std::string> arguments = {}) {
        return FtpRequest(TextEncoding::Utf8(), command, std::move(arguments));
    }

    testing::EngineTestEnvironment environment_;
};

// Checks the two event streams against each other: the progress amounts are increments whose sum
// must equal the total that the single completion event reports.
TEST_F(FtpDataChannelTest, DownloadRaisesProgressThatAddsUpAndOneCompletion) {
    const auto content = testing::RandomBytes(100000);
    ScriptedFtpServer server([&](ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        ServeDownload(session, Text(content));
        // Takes the command that Close sends at the end of the test, so the script is still
        // reading when the client says goodbye.
        session.ReadCommand();
    });
    auto ftp = Connect(server);
    std::int64_t progressSum = 0;
    int progressEvents = 0;
    // A list rather than a single number, so that a completion raised twice would show up as a
    // second element.
    std::vector<std::int64_t> completions;
    ftp->AddTransferProgress([&](FtpBase&, TransferProgressEventArgs& e) {
        progressSum += e.BytesTransferred();
        ++progressEvents;
        // Each event covers at most one buffer. An amount above MaxBufferSize would mean that the
        // event carries a running total.
        EXPECT_LE(e.BytesTransferred(), ftp->MaxBufferSize());
    });
    ftp->AddTransferComplete(
        [&](FtpBase&, TransferCompleteEventArgs& e) { completions.push_back(e.BytesTransferred()); });
    LocalMemoryStream local;
    ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"a.bin"}), local);
    EXPECT_EQ(local.Contents(), content);
    EXPECT_EQ(progressSum, 100000);
    // Integer division gives 12: twelve full blocks of 8192 bytes make 98304, and the remaining
    // 1696 bytes need a further read. Short reads can only raise the count, hence a lower bound.
    EXPECT_GE(progressEvents, 100000 / 8192);
    EXPECT_EQ(completions, std::vector<std::int64_t>{100000});
    // This is the 226, which shows that TransferData has read the server's final reply and left
    // none behind for the next command to mistake for its own.
    EXPECT_EQ(ftp->LastResponse().Code(), FtpResponseCode::ClosingDataConnection);
    ftp->Close();
    EXPECT_EQ(server.Finish(), "");
}

// With no bytes there is no block to report, so progress stays silent, yet listeners that wait for
// the end of the transfer must still get their one completion, with a total of 0.
TEST_F(FtpDataChannelTest, EmptyDownloadRaisesOnlyACompletionWithZero) {
    ScriptedFtpServer server([&](ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        ServeDownload(session, "");
        session.ReadCommand();
    });
    auto ftp = Connect(server);
    int progressEvents = 0;
    std::vector<std::int64_t> completions;
    ftp->AddTransferProgress([&](FtpBase&, TransferProgressEventArgs&) { ++progressEvents; });
    ftp->AddTransferComplete(
        [&](FtpBase&, TransferCompleteEventArgs& e) { completions.push_back(e.BytesTransferred()); });
    LocalMemoryStream local;
    ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"empty"}), local);
    EXPECT_EQ(progressEvents, 0);
    EXPECT_EQ(completions, std::vector<std::int64_t>{0});
    ftp->Close();
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(FtpDataChannelTest, PassiveReplyAddressIsNotTrusted) {
    // The reply names another host; the data must still go to the control connection's peer
    // (nothing listens on 127.0.0.2).
    ScriptedFtpServer server([&](ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        session.Expect("PASV");
        session.Reply(session.OpenPassive("127,0,0,2"));
        session.Expect("RETR");
        auto data = session.AcceptData();
        session.Reply("150 Opening");
        data->Write(std::string_view("payload"));
        data->Close();
        session.Reply("226 Done");
        session.ReadCommand();
    });
    auto ftp = Connect(server);
    LocalMemoryStream local;
    ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"a"}), local);
    EXPECT_EQ(local.Text(), "payload");
    ftp->Close();
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(FtpDataChannelTest, UnreadablePassiveRepliesFailWithTheTextErrors) {
    // The flag selects the expected exception type: true for ArgumentOutOfRangeException, false
    // for FormatException.
    const std::vector<std::pair<std::string, bool>> replies = {
        {"227 Entering Passive Mode 127,0,0,1,4,1", true},     // no parentheses: range
        {"227 Entering Passive Mode (127,0,0,1,x,1)", false},  // not a number: format
        {"227 Entering Passive Mode (127,0,0,1)", true},       // too few numbers: range
    };
    for (const auto& [reply, range] : replies) {
        SCOPED_TRACE(reply);
        // The init capture gives the lambda its own copy of the text instead of capturing a
        // structured binding, which not every compiler accepts.
        ScriptedFtpServer server([&, reply = reply](ScriptedFtpServer::Session& session) {
            session.Reply("220 ready");
            session.Expect("PASV");
            session.Reply(reply);
            // Reads whatever comes after the bad reply. The script has no step for a data
            // connection, because the client must give up before opening one.
            session.ReadCommand();
        });
        auto ftp = Connect(server);
        LocalMemoryStream local;
        if (range) {
            EXPECT_THROW(
                ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"a"}), local),
                kavrin::ArgumentOutOfRangeException);
        } else {
            EXPECT_THROW(
                ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"a"}), local),
                kavrin::FormatException);
        }
        ftp->Close();
        EXPECT_EQ(server.Finish(), "");
    }
}

// PASV may be refused, never answered or answered too late: the data connection fails at once
// with the cause inside its message, and the transfer command is never sent.
TEST_F(FtpDataChannelTest, APassiveStepThatFailsTellsItsCause) {
    struct Case {
        const char* name;
        // Runs in the script straight after PASV has been read, and may reply, stay silent or
        // delay.
        std::function<void(ScriptedFtpServer::Session&)> answer;  // to PASV
        // Text that must appear inside the message of the data connection error.
        const char* cause;
    };
    const Case cases[] = {
        {"refused", [](ScriptedFtpServer::Session& session) { session.Reply("425 No data ports left"); },
         "refused the command. (server reply: No data ports left; code 425)"},
        {"never answered", [](ScriptedFtpServer::Session&) {}, "did not reply in time (last reply: ready)"},
        {"answered late",
         [](ScriptedFtpServer::Session& session) {
             // Twice the 300 ms command time-out set below, so the client has already given up
             // when this valid reply goes out.
             std::this_thread::sleep_for(600ms);
             session.Reply(session.OpenPassive());
         },
         "did not reply in time (last reply: ready)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFtpServer server([&](ScriptedFtpServer::Session& session) {
            session.Reply("220 ready");
            session.Expect("PASV");
            c.answer(session);
            session.ReadCommand();
        });
        auto ftp = Connect(server);
        // Lowered only after Connect, so the greeting still has the longer limit and just the PASV
        // exchange runs into the short one.
        ftp->SetCommandTimeout(300);
        LocalMemoryStream local;
        try {
            ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"a.bin"}), local);
            ADD_FAILURE() << "the download succeeded";
        } catch (const FtpDataConnectionException& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("passive"), std::string::npos) << message;
            EXPECT_NE(message.find(c.cause), std::string::npos) << message;
            // The message must leave the reason to the embedded cause. A fixed "refused the
            // passive" wording would be wrong in the two cases where the server merely failed to
            // answer in time.
            EXPECT_EQ(message.find("refused the passive"), std::string::npos) << message;
            // The original error is kept as an exception_ptr, and rethrowing it is the way to
            // check its type.
            EXPECT_THROW(std::rethrow_exception(error.InnerException()), FtpException);
        }
        ftp->Close();
        server.Finish();
        // rfind with position 0 can match only at the very start, so any result other than 0, npos
        // included, means that the command does not begin with RETR.
        for (const std::string& command : server.Commands())
            EXPECT_NE(command.rfind("RETR", 0), 0u) << command;
    }
}

// The passive port is open but the script never accepts on it or sends data. The client has to act
// on the 550 from the control connection instead of waiting for bytes on the data connection.
TEST_F(FtpDataChannelTest, RefusedTransferCommandIsReportedAtOnce) {
    ScriptedFtpServer server([&](ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        session.Expect("PASV");
        session.Reply(session.OpenPassive());
        session.Expect("RETR");
        session.Reply("550 No such file");
        session.ReadCommand();
    });
    auto ftp = Connect(server);
    LocalMemoryStream local;
    const auto start = Clock::now();
    try {
        ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"missing"}), local);
        FAIL() << "a refused download succeeded";
    } catch (const FtpResponseException& error) {
        EXPECT_EQ(error.Response().Code(), FtpResponseCode::RequestedActionNotTakenFileUnavailable);
    }
    // Finishing within the command time-out shows that the error came from the reply and not from
    // a wait that ran out.
    EXPECT_LT(MillisecondsSince(start), ftp->CommandTimeout());
    EXPECT_EQ(ftp->LastResponse().Code(), FtpResponseCode::RequestedActionNotTakenFileUnavailable);
    ftp->Close();
    EXPECT_EQ(server.Finish(), "");
}

// In both cases the data connection closes in the normal way after half the file, which looks the
// same as a complete download. Only the control connection can tell the client that the file was
// cut short.
TEST_F(FtpDataChannelTest, ConnectionDroppedMidTransferIsAnError) {
    struct Case {
        const char* name;
        bool controlDropped;  // else the server reports the abort with 426
    };
    for (const Case c : {Case{"server gone", true}, Case{"426 reply", false}}) {
        SCOPED_TRACE(c.name);
        const auto content = testing::RandomBytes(50000);
        ScriptedFtpServer server([&](ScriptedFtpServer::Session& session) {
            session.Reply("220 ready");
            session.Expect("PASV");
            session.Reply(session.OpenPassive());
            session.Expect("RETR");
            auto data = session.AcceptData();
            session.Reply("150 Opening");
            // Half of 50000, so 25000 bytes arrive before the close.
            data->Write(std::span<const std::uint8_t>(content.data(), content.size() / 2));
            data->Close();
            if (c.controlDropped) {
                session.Control().Close();
                // Ends the script, since no further command can be read on the closed control
                // connection.
                return;
            }
            session.Reply("426 Connection closed; transfer aborted");
            session.ReadCommand();
        });
        auto ftp = Connect(server);
        LocalMemoryStream local;
        const auto start = Clock::now();
        // A lost control connection and a negative final reply are different errors to the caller:
        // the first ends the session, the second carries a server response.
        if (c.controlDropped) {
            EXPECT_THROW(
                ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"a"}), local),
                FtpConnectionClosedException);
        } else {
            EXPECT_THROW(
                ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"a"}), local),
                FtpResponseException);
        }
        EXPECT_LT(MillisecondsSince(start), ftp->CommandTimeout());
        ftp->Close();
        EXPECT_EQ(server.Finish(), "");
    }
}

// The server sees a perfect transfer and says 226, but the bytes never reached the local stream.
// The local error must come out with its own type and not be hidden by the success reply.
TEST_F(FtpDataChannelTest, LocalWriteFailureWinsOverTheServersSuccess) {
    ScriptedFtpServer server([&](ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        ServeDownload(session, "some bytes");
        session.ReadCommand();
    });
    auto ftp = Connect(server);
    BrokenStream local(true, true);
    EXPECT_THROW(ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"a"}), local),
                 kavrin::IOException);
    // The 226 was read: the session goes on.
    EXPECT_EQ(ftp->LastResponse().Code(), FtpResponseCode::ClosingDataConnection);
    ftp->Close();
    EXPECT_EQ(server.Finish(), "");
}

// REST applies to the command that follows it, so the script demands it after PASV and directly
// before RETR.
TEST_F(FtpDataChannelTest, RestartSendsRestAndWritesFromThatPosition) {
    ScriptedFtpServer server([&](ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        session.Expect("PASV");
        session.Reply(session.OpenPassive());
        session.Expect("REST 1000");
        session.Reply("350 Restarting at 1000");
        session.Expect("RETR");
        auto data = session.AcceptData();
        session.Reply("150 Opening");
        data->Write(std::string_view("tail"));
        data->Close();
        session.Reply("226 Done");
        session.ReadCommand();
    });
    auto ftp = Connect(server);
    // Longer than the restart position, so that the write lands inside existing content: bytes
    // 1000 to 1003 are replaced and the length stays 1200.
    LocalMemoryStream local(std::vector<std::uint8_t>(1200, 'x'));
    ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"a"}), local, 1000);
    // An assertion that stops the test, because substr throws when the start lies beyond the end
    // of the text.
    ASSERT_EQ(local.Length(), 1200);
    EXPECT_EQ(local.Text().substr(1000, 4), "tail");
    // The four bytes just before the restart position must be untouched, which catches a write
    // that starts too early.
    EXPECT_EQ(local.Text().substr(996, 4), "xxxx");
    ftp->Close();
    EXPECT_EQ(server.Finish(), "");
}

// Covers two preconditions of TransferData: a restart position needs a stream that can seek, and a
// transfer needs an open connection.
TEST_F(FtpDataChannelTest, StreamChecksFailBeforeAnythingIsSent) {
    ScriptedFtpServer server([&](ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        session.ReadCommand();
    });
    auto ftp = Connect(server);
    BrokenStream unseekable(false, false);
    // The position 10 is what makes seeking necessary; the stream's writes would work.
    EXPECT_THROW(
        ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"a"}), unseekable, 10),
        FtpDataTransferException);
    ftp->Close();
    server.Finish();
    // QUIT comes from Close. Neither PASV nor REST went out, so a rejected call leaves the session
    // as it was.
    EXPECT_EQ(server.Commands(), std::vector<std::string>{"QUIT"});

    // OpenConnection is never called on this engine. The transfer must report the closed
    // connection and not open one by itself.
    TestEngine closed("127.0.0.1", 21, FtpSecurityProtocol::None);
    LocalMemoryStream local;
    EXPECT_THROW(closed.TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"a"}), local),
                 FtpConnectionClosedException);
}

TEST_F(FtpDataChannelTest, CompressedUploadIsACompleteZlibStream) {
    std::string wire;
    ScriptedFtpServer server([&](ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        // Expected ahead of the upload dialogue, because switching compression on talks to the
        // server at once and not at the next transfer.
        session.Expect("MODE Z");
        session.Reply("200 Mode set to Z");
        wire = ReceiveUpload(session);
        session.ReadCommand();
    });
    auto ftp = Connect(server);
    ftp->SetIsCompressionEnabled(true);
    LocalMemoryStream local(std::string("hello"));
    ftp->TransferData(TransferDirection::ToServer, Request(FtpCommand::Stor, {"a"}), local);
    ftp->Close();
    // The script fills the wire string, so it has to be finished before the test looks at the
    // bytes. Stopping on a failure avoids checks on a half-filled string.
    ASSERT_EQ(server.Finish(), "");
    // The smallest possible frame: two header bytes in front and the four-byte Adler-32 checksum
    // at the end. It also guards the two index accesses that follow.
    ASSERT_GE(wire.size(), 2u + 4u);
    // 0x78 announces deflate with a 32 KB window, and 0xDA marks the strongest compression level.
    // Read as one number, 0x78DA is 30938, or 31 times 998, which meets zlib's rule that the
    // header is a multiple of 31.
    EXPECT_EQ(static_cast<unsigned char>(wire[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(wire[1]), 0xDA);
    // zlib's own reader checks the checksum trailer.
    unsigned char out[16];
    // Holds the buffer's capacity on the way in and the number of bytes produced on the way out,
    // here 5 of 16.
    uLongf outSize = sizeof out;
    // uncompress returns Z_OK only for a stream that is complete, so an upload that closed the
    // connection without finishing the deflate stream would fail at this point.
    ASSERT_EQ(uncompress(out, &outSize, reinterpret_cast<const Bytef*>(wire.data()), wire.size()), Z_OK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), outSize), "hello");
}

TEST_F(FtpDataChannelTest, CompressedDownloadAcceptsTheStreamWithOrWithoutItsTrailer) {
    const auto content = testing::RandomBytes(3000);
    // compressBound is the worst case. Random bytes hardly compress, so a buffer of the content's
    // own size could be too small.
    std::string zlib(compressBound(content.size()), '\0');
    uLongf size = zlib.size();
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(zlib.data()), &size, content.data(), content.size()), Z_OK);
    // Cuts off the unused end of the buffer, so that the last four bytes really are the checksum
    // that the second case removes.
    zlib.resize(size);
    for (const bool trailer : {true, false}) {
        SCOPED_TRACE(trailer ? "with trailer" : "without trailer");
        // Dropping the last four bytes removes only the Adler-32 trailer. The deflate data before
        // it is complete, so the client can still recover all the content.
        const std::string wire = trailer ? zlib : zlib.substr(0, zlib.size() - 4);
        ScriptedFtpServer server([&](ScriptedFtpServer::Session& session) {
            session.Reply("220 ready");
            session.Expect("MODE Z");
            session.Reply("200 Mode set to Z");
            ServeDownload(session, wire);
            session.ReadCommand();
        });
        auto ftp = Connect(server);
        ftp->SetIsCompressionEnabled(true);
        LocalMemoryStream local;
        ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"a"}), local);
        EXPECT_EQ(local.Contents(), content);
        ftp->Close();
        EXPECT_EQ(server.Finish(), "");
    }
}

// The setter changes the flag only if the server agrees. A flag that was set despite the 504 would
// make the client compress data that the server takes as plain bytes.
TEST_F(FtpDataChannelTest, CompressionSwitchRefusedKeepsTheSetting) {
    ScriptedFtpServer server([&](ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        session.Expect("MODE Z");
        session.Reply("504 Unimplemented MODE type");
        session.ReadCommand();
    });
    auto ftp = Connect(server);
    try {
        ftp->SetIsCompressionEnabled(true);
        FAIL() << "the refusal was not reported";
    } catch (const FtpDataCompressionException& error) {
        // A null exception_ptr must not be rethrown, so its presence is checked first. The inner
        // exception has the same type as the outer one.
        ASSERT_TRUE(error.InnerException());
        EXPECT_THROW(std::rethrow_exception(error.InnerException()), FtpDataCompressionException);
    }
    EXPECT_FALSE(ftp->IsCompressionEnabled());
    ftp->Close();
    EXPECT_EQ(server.Finish(), "");
}

// The server side of an active-mode download: connect to the PORT address, optionally from
// another local address first.
void ServeActiveDownload(ScriptedFtpServer::Session& session, const std::string& bytes,
                         std::string* portArgument, bool foreignFirst, bool* foreignClosed) {
    // Expect returns the whole command line, and the address starts after the five characters of
    // "PORT ".
    const std::string port = session.Expect("PORT ");
    *portArgument = port.substr(5);
    session.Reply("200 PORT ok");
    session.Expect("RETR");
    int numbers[6];
    std::sscanf(portArgument->c_str(), "%d,%d,%d,%d,%d,%d", &numbers[0], &numbers[1], &numbers[2],
                &numbers[3], &numbers[4], &numbers[5]);
    const std::string address = std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." +
                                std::to_string(numbers[2]) + "." + std::to_string(numbers[3]);
    // The last two numbers are the high and low byte of the port: "4,1" gives 4 * 256 + 1 = 1025.
    const int dataPort = numbers[4] * 256 + numbers[5];
    // The foreign connection is made and finished with before the server's own, so the client
    // meets it first. It has to drop that one and keep listening, or the real connection below
    // would find nobody.
    if (foreignFirst) {
        // From 127.0.0.2: not the control connection's peer.
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zero-initialised, so the port stays 0 and the system picks a free one; only the source
        // address matters.
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.2", &from.sin_addr);
        ::bind(socket, reinterpret_cast<sockaddr*>(&from), sizeof from);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(dataPort));
        inet_pton(AF_INET, address.c_str(), &to.sin_addr);
        if (::connect(socket, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
            stream::TcpConnection foreign(socket);
            // Puts a limit on the read, so the script cannot hang for good on a connection that
            // stays open.
            foreign.SetReceiveTimeout(3000ms);
            std::uint8_t byte;
            try {
                *foreignClosed = foreign.Read(std::span<std::uint8_t>(&byte, 1)) == 0;
            } catch (const std::exception&) {
                *foreignClosed = true;  // reset
            }
        } else {
            ::close(socket);
        }
    }
    // In active mode the server is the side that connects, so the client must already be listening
    // when it sends PORT.
    stream::TcpConnection data;
    data.Connect(address, dataPort);
    session.Reply("150 Opening");
    data.Write(bytes);
    data.Close();
    session.Reply("226 Done");
}

TEST_F(FtpDataChannelTest, ActiveModeOffersTheControlAddressAndAcceptsOnlyTheServer) {
    std::string portArgument;
    bool foreignClosed = false;
    ScriptedFtpServer server([&](ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        ServeActiveDownload(session, "active bytes", &portArgument, true, &foreignClosed);
        session.ReadCommand();
    });
    auto ftp = Connect(server);
    // A range of one port makes the PORT argument predictable, so it can be compared exactly
    // below.
    const int port = testpeer::FreeLoopbackPort();
    testing::SetActivePortRange(*ftp, port, port);
    ftp->SetDataTransferMode(TransferMode::Active);
    LocalMemoryStream local;
    ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"a"}), local);
    EXPECT_EQ(local.Text(), "active bytes");
    // The host must be the local address of the control connection, with the port split into two
    // bytes. Port 50000 would appear as 195,80, since 195 * 256 + 80 = 50000.
    EXPECT_EQ(portArgument, "127,0,0,1," + std::to_string(port / 256) + "," + std::to_string(port % 256));
    // The script settles this flag before it opens the real data connection, and without that
    // connection the transfer above could not have succeeded.
    EXPECT_TRUE(foreignClosed);
    EXPECT_EQ(ftp->LastActivePort(), port);
    ftp->Close();
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(FtpDataChannelTest, ActivePortsInUseAreSkippedAndAFullRangeFailsAtOnce) {
    // Three consecutive free ports, the first two taken.
    const int base = testing::FreePortRange(3);
    // Both listeners hold their ports until the end of the test, so they block the first
    // transfer's search as well as the second one's.
    stream::TcpListener taken1("127.0.0.1", base);
    stream::TcpListener taken2("127.0.0.1", base + 1);

    std::string portArgument;
    // Only fills the parameter; with foreignFirst false the helper never writes to it.
    bool unused = false;
    ScriptedFtpServer server([&](ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        ServeActiveDownload(session, "x", &portArgument, false, &unused);
        // One read is enough for the rest of the session: the second transfer fails before it
        // sends a command, so the next one to arrive comes from Close.
        session.ReadCommand();
    });
    auto ftp = Connect(server);
    testing::SetActivePortRange(*ftp, base, base + 2);
    ftp->SetDataTransferMode(TransferMode::Active);
    LocalMemoryStream local;
    ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"a"}), local);
    // The search went past base and base + 1 and settled on the last port, which shows that the
    // upper limit belongs to the range.
    EXPECT_EQ(ftp->LastActivePort(), base + 2);

    // Every port of the range taken: the transfer command is never sent and nothing is waited for.
    ftp->SetActivePortRangeMax(base + 1);
    const auto start = Clock::now();
    EXPECT_THROW(ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"b"}), local),
                 FtpDataConnectionException);
    EXPECT_LT(MillisecondsSince(start), ftp->CommandTimeout());
    ftp->Close();
    EXPECT_EQ(server.Finish(), "");
    const auto commands = server.Commands();
    // The single RETR belongs to the first download. The failed one must not have added another.
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                            [](const std::string& c) { return c.rfind("RETR", 0) == 0; }),
              1);
}

TEST_F(FtpDataChannelTest, ActiveServerThatNeverConnectsTimesOut) {
    ScriptedFtpServer server([&](ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        session.Expect("PORT");
        session.Reply("200 PORT ok");
        session.Expect("RETR");
        session.Reply("150 Opening");  // and never connects
        // Longer than the client's 300 ms wait for the connection but far below the 3000 ms
        // command time-out, so the client has given up on the data connection and is still waiting
        // for the final reply.
        std::this_thread::sleep_for(600ms);
        session.Reply("425 Cannot open data connection");
        session.ReadCommand();
    });
    auto ftp = Connect(server);
    // Only the wait for the server's connection is shortened; the command time-out stays at 3000
    // ms so that the late 425 can still be read.
    ftp->SetActiveConnectionTimeout(300);
    const int port = testpeer::FreeLoopbackPort();
    testing::SetActivePortRange(*ftp, port, port);
    ftp->SetDataTransferMode(TransferMode::Active);
    LocalMemoryStream local;
    try {
        ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"a"}), local);
        FAIL() << "no data connection, and yet success";
    } catch (const FtpResponseException& error) {
        // The server's own verdict, with the client-side time-out inside.
        EXPECT_EQ(error.Response().Code(), FtpResponseCode::CannotOpenDataConnection);
        ASSERT_TRUE(error.InnerException());
        EXPECT_THROW(std::rethrow_exception(error.InnerException()), FtpDataConnectionTimeoutException);
    }
    ftp->Close();
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(FtpDataChannelTest, DownloadSpeedLimitSlowsTheTransfer) {
    // Exactly three blocks of 8192 bytes.
    const auto content = testing::RandomBytes(24576);
    ScriptedFtpServer server([&](ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        ServeDownload(session, Text(content));
        session.ReadCommand();
    });
    auto ftp = Connect(server);
    // 24576 bytes at 20 KB/s: the third block is held back until 24576 / 20 ms have passed.
    ftp->SetMaxDownloadSpeed(20);
    LocalMemoryStream local;
    const auto start = Clock::now();
    ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"a"}), local);
    // The full wait is about 1229 ms, and the bound leaves some slack below it. Two blocks alone
    // would account for only 16384 / 20, about 819 ms, so the test fails if the last block is not
    // held back.
    EXPECT_GE(MillisecondsSince(start), 1100);
    EXPECT_EQ(local.Contents(), content);
    ftp->Close();
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(FtpDataChannelTest, LocalHashesAreTheStandardDigests) {
    LocalMemoryStream text(std::string("xx123456789"));
    // The offset 2 skips "xx", which leaves "123456789", the usual check input for CRC-32 with the
    // known result CBF43926. Any wrong start position gives another value.
    EXPECT_EQ(TestEngine::ComputeHash(HashingAlgorithm::Crc32, text, 2), "CBF43926");
    LocalMemoryStream abc(std::string("abc"));
    // The same stream is hashed again with SHA-1 below, so hashing must start from the given
    // offset and not from where the previous call stopped reading.
    EXPECT_EQ(TestEngine::ComputeHash(HashingAlgorithm::Md5, abc), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(TestEngine::ComputeHash(HashingAlgorithm::Sha1, abc),
              "A9993E364706816ABA3E25717850C26C9CD0D89D");
    LocalMemoryStream empty;
    // The CRC of no data is zero, and it is still written with all eight digits.
    EXPECT_EQ(TestEngine::ComputeHash(HashingAlgorithm::Crc32, empty), "00000000");
    EXPECT_THROW(TestEngine::ComputeHash(HashingAlgorithm::None, abc), kavrin::ArgumentException);
    // This overload takes a path; a file that does not exist is reported as a bad argument and not
    // as an I/O error.
    EXPECT_THROW(TestEngine::ComputeHash(HashingAlgorithm::Md5, "/no/such/file"), kavrin::ArgumentException);
}

TEST_F(FtpDataChannelTest, VerifiedDownloadComparesWithTheServersHash) {
    struct Case {
        const char* name;
        std::string reply;
        bool matches;
    };
    // The comparison ignores letter case but uses the whole reply text after the code, so even a
    // correct digest fails when other words follow it.
    const std::vector<Case> cases = {
        {"same digest, other case", "250 cbf43926", true},
        {"extra words after the digest", "250 CBF43926 file.txt", false},
        {"other digest", "250 00000000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFtpServer server([&](ScriptedFtpServer::Session& session) {
            session.Reply("220 ready");
            ServeDownload(session, "123456789");
            // The hash is requested after the 226, for the same name that was given to RETR.
            session.Expect("XCRC file.txt");
            session.Reply(c.reply);
            session.ReadCommand();
        });
        auto ftp = Connect(server);
        ftp->SetHashAlgorithm(HashingAlgorithm::Crc32);
        LocalMemoryStream local;
        if (c.matches) {
            ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"file.txt"}), local);
        } else {
            // The data itself arrived without error; the exception comes from the comparison
            // afterwards, and the session can still be closed normally.
            EXPECT_THROW(ftp->TransferData(TransferDirection::ToClient,
                                           Request(FtpCommand::Retr, {"file.txt"}), local),
                         FtpFileIntegrityException);
        }
        ftp->Close();
        EXPECT_EQ(server.Finish(), "");
    }
}

TEST_F(FtpDataChannelTest, ListingIsDecodedAsText) {
    ScriptedFtpServer server([&](ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        // The three escaped bytes form one character in UTF-8. Each hex escape ends at a character
        // that is not a hex digit, so ".txt" is not swallowed by the last one.
        ServeDownload(session, "a.txt\r\n\xE6\x96\x87.txt\r\n", "NLST");
        session.ReadCommand();
    });
    auto ftp = Connect(server);
    // The text must come back with its line ends unchanged, as splitting into entries is not part
    // of this call.
    EXPECT_EQ(ftp->TransferText(Request(FtpCommand::Nlst)), "a.txt\r\n\xE6\x96\x87.txt\r\n");
    ftp->Close();
    EXPECT_EQ(server.Finish(), "");
}

// The cancellation leads the client to close the data connection, and the server then answers 426.
// The caller must see the cancellation and not that reply, which would otherwise be reported as
// FtpResponseException.
TEST_F(FtpDataChannelTest, CancelledTransferEndsWithTheCancellation) {
    ScriptedFtpServer server([&](ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        session.Expect("PASV");
        session.Reply(session.OpenPassive());
        session.Expect("RETR");
        auto data = session.AcceptData();
        session.Reply("150 Opening");
        try {
            // 200 steps of at least 10 ms make the transfer last two seconds or more, ample time
            // for the cancellation to arrive in the middle.
            for (int i = 0; i < 200; ++i) {  // a slow trickle
                data->Write(std::string(1000, 'z'));
                std::this_thread::sleep_for(10ms);
            }
        } catch (const std::exception&) {
            // The client closing the data connection ends the trickle.
        }
        session.Reply("426 Aborted");
        session.ReadCommand();
    });
    auto ftp = Connect(server);
    // Creates the worker that the calls to AsyncWorker below rely on.
    ftp->CreateAsyncWorker();
    // Written on the worker's thread and read by the test only after Join, so it needs no lock.
    std::exception_ptr failure;
    // Atomic because the progress handler increments it on the worker's thread while the test
    // polls it. Waiting for three blocks makes sure that data is flowing before the cancellation.
    std::atomic<int> blocks{0};
    ftp->AddTransferProgress([&](FtpBase&, TransferProgressEventArgs&) { ++blocks; });
    LocalMemoryStream local;
    ftp->AsyncWorker()->RunWorkerAsync([&](BackgroundWorker&) {
        try {
            ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"a"}), local);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    while (blocks < 3) std::this_thread::sleep_for(5ms);
    ftp->CancelAsync();
    // Must come before failure is read: CancelAsync only asks for the end, and the transfer may
    // still be unwinding when it returns.
    ftp->AsyncWorker()->Join();
    ASSERT_TRUE(failure);
    EXPECT_THROW(std::rethrow_exception(failure), FtpOperationCanceledException);
    EXPECT_TRUE(ftp->IsAsyncCanceled());
    ftp->Close();
    server.Finish();
}

}  // namespace
}  // namespace kavrin::net::ftp
