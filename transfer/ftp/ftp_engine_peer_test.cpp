// The engine against real FTP servers on loopback: pyftpdlib (plain, passive, active, explicit
// TLS, certificate checks, the refusal of MODE Z), proftpd (MODE Z, integrity commands, implicit
// and explicit TLS with session resumption required) and a transfer through a SOCKS5 proxy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "transfer/ftp/ftp_base.h"
#include "transfer/ftp/ftp_engine_test_support.h"
#include "transfer/ftp/ftp_exceptions.h"
#include "transfer/proxy/proxy_factory.h"

namespace kavrin::net::ftp {
namespace {

using namespace std::chrono_literals;
namespace t = testing;
using t::TestEngine;

// One parameter set of the pyftpdlib transfer test. The name becomes the last part of the gtest
// name, so it must be unique in the suite and hold only letters, digits or underscores.
struct Mode {
    const char* name;
    TransferMode transfer;
    FtpSecurityProtocol security;
};

std::string Name(const Mode& mode) {
    return mode.name;
}

// Encodes as UTF-8 whatever the engine's own encoding is, unlike Login(), which asks the engine.
// The test file names are plain ASCII.
FtpRequest Request(FtpCommand command, std::vector<std::string> arguments = {}) {
    return FtpRequest(TextEncoding::Utf8(), command, std::move(arguments));
}

// Returns an engine that is not yet connected, so a test can still set the data mode, port range,
// proxy or certificate handler before OpenConnection(). The timeouts keep a silent server from
// holding up the run.
std::unique_ptr<TestEngine> Engine(int port, FtpSecurityProtocol security) {
    auto ftp = std::make_unique<TestEngine>("127.0.0.1", port, security);
    ftp->SetCommandTimeout(5000);
    ftp->SetTcpTimeout(10000);
    ftp->SetActiveConnectionTimeout(5000);
    return ftp;
}

// Up and down again: both copies byte-identical, progress adding up to the size each way.
void RoundTrip(TestEngine& ftp, const std::filesystem::path& serverRoot,
               const std::vector<std::uint8_t>& content) {
    std::int64_t progress = 0;
    // The handler adds up the amounts of the single events. One registration serves both
    // directions, so the sum is set back to zero between them.
    const auto id = ftp.AddTransferProgress(
        [&](FtpBase&, TransferProgressEventArgs& e) { progress += e.BytesTransferred(); });

    LocalMemoryStream upload(content);
    ftp.TransferData(TransferDirection::ToServer, Request(FtpCommand::Stor, {"up.bin"}), upload);
    // The sum must equal the size of the content itself, also when the caller has switched
    // compression on and fewer or more bytes cross the wire.
    EXPECT_EQ(progress, static_cast<std::int64_t>(content.size()));
    // Reads the file from the server's folder on disk, past the engine. Otherwise an upload error
    // that the download undoes again would go unnoticed.
    EXPECT_EQ(t::ReadBytes(serverRoot / "up.bin"), content);

    progress = 0;
    LocalMemoryStream download;
    ftp.TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"up.bin"}), download);
    EXPECT_EQ(progress, static_cast<std::int64_t>(content.size()));
    EXPECT_EQ(download.Contents(), content);

    // The listing takes a data connection of its own, the third of a round trip. It is only
    // searched for the name, because the root may hold other files, such as text.dat in the MODE Z
    // test.
    const std::string names = ftp.TransferText(Request(FtpCommand::Nlst));
    EXPECT_NE(names.find("up.bin"), std::string::npos) << names;
    // The handler refers to the local progress variable, so it has to go before this function
    // returns: callers keep using the engine, and the MODE Z test runs a second round trip on it.
    ftp.RemoveTransferProgress(id);
}

// This has to be a macro: FAIL and GTEST_SKIP return from the function they stand in, so inside a
// helper they would end the helper and not the test. The program check also brings the named
// variable into the test's scope. A missing library fails the test on CI and skips it elsewhere.
#define REQUIRE_PYFTPD(python)                                                \
    HALVEX_REQUIRE_PROGRAM(python, "/usr/bin/python3");                       \
    if (!t::PythonHasPyftpdlib(python)) {                                     \
        if (testpeer::IsCi()) FAIL() << "python3-pyftpdlib is not installed"; \
        GTEST_SKIP() << "python3-pyftpdlib is not installed";                 \
    }

class FtpEnginePyftpdPeerTest : public ::testing::TestWithParam<Mode> {
protected:
    // As a fixture member it is built before the test body and destroyed after it, so the short
    // pauses and the trusted test root are in place before any engine connects.
    t::EngineTestEnvironment environment_;
};

TEST_P(FtpEnginePyftpdPeerTest, TransfersAreByteIdentical) {
    REQUIRE_PYFTPD(python);
    const Mode mode = GetParam();
    t::PyftpdOptions options;
    options.tls = mode.security != FtpSecurityProtocol::None;
    auto server = t::StartPyftpd(python, options);
    auto ftp = Engine(server->Port(), mode.security);
    ftp->SetDataTransferMode(mode.transfer);
    // Ports that change from transfer to transfer, as the default range does: a reused one
    // would meet the last connection's TIME_WAIT.
    const int port = t::FreePortRange(8);
    // FreePortRange(8) looked for port to port + 7, for example 20000 to 20007, so the range has
    // to end at port + 7. The helper sets the two limits in the order that the engine's range
    // checks accept.
    t::SetActivePortRange(*ftp, port, port + 7);
    ftp->OpenConnection();
    t::Login(*ftp, t::kUser, t::kPassword);
    // 300 * 1024 + 17 is 307217 bytes: enough for many reads and writes, and no multiple of 1024,
    // so the last block is a partial one. The default seed gives the same bytes on each run.
    RoundTrip(*ftp, server->root, t::RandomBytes(300 * 1024 + 17));
    ftp->Close();
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FtpEnginePyftpdPeerTest,
    ::testing::Values(Mode{"Passive", TransferMode::Passive, FtpSecurityProtocol::None},
                      Mode{"Active", TransferMode::Active, FtpSecurityProtocol::None},
                      Mode{"PassiveTls", TransferMode::Passive, FtpSecurityProtocol::Tls1Explicit},
                      Mode{"ActiveTls", TransferMode::Active, FtpSecurityProtocol::Tls1OrSsl3Explicit}),
    [](const ::testing::TestParamInfo<Mode>& info) { return Name(info.param); });

// For tests that bring their own server options and should run once, not once per Mode.
class FtpEnginePyftpdSessionPeerTest : public ::testing::Test {
protected:
    t::EngineTestEnvironment environment_;
};

// The transfer works only if the engine takes the port from the passive reply but connects to the
// host of the control connection. No mode is set here, so the test relies on passive being the
// engine's default.
TEST_F(FtpEnginePyftpdSessionPeerTest, PassiveReplyNamingAnotherHostStillReachesTheServer) {
    REQUIRE_PYFTPD(python);
    t::PyftpdOptions options;
    options.masquerade = "127.0.0.2";  // nothing listens there
    auto server = t::StartPyftpd(python, options);
    t::WriteFile(server->root / "a.txt", std::string("through the control peer"));
    auto ftp = Engine(server->Port(), FtpSecurityProtocol::None);
    ftp->OpenConnection();
    t::Login(*ftp, t::kUser, t::kPassword);
    LocalMemoryStream local;
    ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"a.txt"}), local);
    EXPECT_EQ(local.Text(), "through the control peer");
    ftp->Close();
}

TEST_F(FtpEnginePyftpdSessionPeerTest, ModeZRefusedLeavesCompressionOff) {
    REQUIRE_PYFTPD(python);
    auto server = t::StartPyftpd(python);
    auto ftp = Engine(server->Port(), FtpSecurityProtocol::None);
    ftp->OpenConnection();
    t::Login(*ftp, t::kUser, t::kPassword);
    // The setter itself negotiates with the server, which is why login comes first and why the
    // refusal surfaces here and not at the next transfer.
    EXPECT_THROW(ftp->SetIsCompressionEnabled(true), FtpDataCompressionException);
    EXPECT_FALSE(ftp->IsCompressionEnabled());
    ftp->SendRequest(Request(FtpCommand::Noop));  // the session goes on
    ftp->Close();
}

TEST_F(FtpEnginePyftpdSessionPeerTest, ServerCertificatesAreChecked) {
    REQUIRE_PYFTPD(python);
    // The certificate is the base name of a .pem and .key pair in the stream test data. The
    // nameMismatch flag is read only when connects is false, where it picks the expected
    // exception.
    struct Case {
        const char* name;
        std::string certificate;
        int handler;  // -1 none, 0 rejects, 1 accepts
        bool connects;
        bool nameMismatch;
    };
    const std::vector<Case> cases = {
        {"trusted", "localhost", -1, true, false},
        {"unknown root, no handler", "selfsigned", -1, false, false},
        {"unknown root, handler rejects", "selfsigned", 0, false, false},
        {"unknown root, handler accepts", "selfsigned", 1, true, false},
        {"other host's name, no handler", "other", -1, false, true},
    };
    // Each case gets a new server and a new engine, so no accepted certificate or handler carries
    // over to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t::PyftpdOptions options;
        options.tls = true;
        options.certificate = c.certificate;
        auto server = t::StartPyftpd(python, options);
        t::WriteFile(server->root / "a.txt", std::string("secret data"));
        auto ftp = Engine(server->Port(), FtpSecurityProtocol::Tls1Explicit);
        int asked = 0;
        // With -1 no handler is registered, and the engine's own verdict on the certificate
        // stands.
        if (c.handler >= 0) {
            ftp->AddValidateServerCertificate([&](FtpBase&, ValidateServerCertificateEventArgs& e) {
                ++asked;
                // Both cases with a handler use the self-signed certificate, so the chain error
                // must be among the reported ones. Masking the flag lets other errors be set
                // beside it.
                EXPECT_NE(e.PolicyErrors() & SslPolicyErrors::RemoteCertificateChainErrors,
                          SslPolicyErrors::None);
                EXPECT_FALSE(e.Certificate().Der().empty());
                e.SetIsCertificateValid(c.handler == 1);
            });
        }
        if (!c.connects) {
            if (c.nameMismatch) {
                // A wrong host name and an unknown root end in different exceptions, so the two
                // causes are checked apart.
                EXPECT_THROW(ftp->OpenConnection(), FtpCertificateValidationException);
            } else {
                EXPECT_THROW(ftp->OpenConnection(), FtpSecureConnectionException);
            }
            // A refused certificate must not be remembered as accepted, and Close() has to cope
            // with an engine whose opening failed.
            EXPECT_FALSE(ftp->AcceptedCertificate());
            ftp->Close();
            continue;
        }
        ftp->OpenConnection();
        t::Login(*ftp, t::kUser, t::kPassword);
        LocalMemoryStream local;
        ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"a.txt"}), local);
        EXPECT_EQ(local.Text(), "secret data");
        ASSERT_TRUE(ftp->AcceptedCertificate());
        // The data connection shows the same certificate: accepted without asking again.
        EXPECT_EQ(asked, c.handler == 1 ? 1 : 0);
        ftp->Close();
    }
}

// ---- proftpd ----

class FtpEngineProftpdPeerTest : public ::testing::Test {
protected:
    t::EngineTestEnvironment environment_;
};

TEST_F(FtpEngineProftpdPeerTest, ModeZTransfersAreByteIdentical) {
    HALVEX_REQUIRE_PROGRAM(proftpd, "proftpd");
    auto server = t::StartProftpd(proftpd);
    std::vector<std::uint8_t> text;
    for (int i = 0; text.size() < 300000; ++i) {
        const std::string line = "line " + std::to_string(i) + " of a business data file\n";
        text.insert(text.end(), line.begin(), line.end());
    }
    t::WriteFile(server->root / "text.dat", text);
    auto ftp = Engine(server->Port(), FtpSecurityProtocol::None);
    ftp->OpenConnection();
    t::Login(*ftp, t::kUser, t::kPassword);
    ftp->SetIsCompressionEnabled(true);
    EXPECT_TRUE(ftp->IsCompressionEnabled());

    // Well compressible text downloads whole.
    std::int64_t progress = 0;
    // This handler stays registered to the end. The later round trips also add to this sum, so it
    // must be compared before they start.
    ftp->AddTransferProgress(
        [&](FtpBase&, TransferProgressEventArgs& e) { progress += e.BytesTransferred(); });
    LocalMemoryStream download;
    ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"text.dat"}), download);
    EXPECT_EQ(download.Contents(), text);
    EXPECT_EQ(progress, static_cast<std::int64_t>(text.size()));
    // Uploads go both ways with data of ordinary compressibility. (proftpd 1.3.8 cuts the end off
    // an upload whose last compressed block inflates past its own buffer, as highly compressible
    // text does; the upload's wire form is checked against the scripted server.)
    RoundTrip(*ftp, server->root, t::RandomBytes(150000));
    ftp->SetIsCompressionEnabled(false);
    // Other content and a much shorter size than before: if the 150000 bytes of the earlier up.bin
    // were left in place, the comparison would fail.
    RoundTrip(*ftp, server->root, t::RandomBytes(1000, 3));
    ftp->Close();
}

TEST_F(FtpEngineProftpdPeerTest, IntegrityHashesMatchTheFile) {
    HALVEX_REQUIRE_PROGRAM(proftpd, "proftpd");
    auto server = t::StartProftpd(proftpd);
    const auto content = t::RandomBytes(70000, 11);
    t::WriteFile(server->root / "data.bin", content);
    auto ftp = Engine(server->Port(), FtpSecurityProtocol::None);
    ftp->OpenConnection();
    t::Login(*ftp, t::kUser, t::kPassword);
    for (const auto algorithm : {HashingAlgorithm::Crc32, HashingAlgorithm::Md5, HashingAlgorithm::Sha1}) {
        SCOPED_TRACE(static_cast<int>(algorithm));
        LocalMemoryStream whole(content);
        std::string serverHash = ftp->GetServerHash(algorithm, "data.bin");
        // The server may write its hex digits in lower case, while ComputeHash() is compared in
        // upper case.
        std::transform(serverHash.begin(), serverHash.end(), serverHash.begin(), ::toupper);
        EXPECT_EQ(serverHash, TestEngine::ComputeHash(algorithm, whole));
        // From here on the transfers run with the engine's own integrity check for this algorithm,
        // after the direct comparison above has shown that both sides agree.
        ftp->SetHashAlgorithm(algorithm);
        LocalMemoryStream download;
        ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"data.bin"}), download);
        EXPECT_EQ(download.Contents(), content);
        // A restarted download checks the part it fetched.
        LocalMemoryStream partial(std::vector<std::uint8_t>(content.begin(), content.begin() + 30000));
        // The stream already holds the first 30000 bytes and the restart offset says the same, so
        // the server sends the remaining 40000 and the stream must end up with all 70000.
        ftp->TransferData(TransferDirection::ToClient, Request(FtpCommand::Retr, {"data.bin"}), partial,
                          30000);
        EXPECT_EQ(partial.Contents(), content);
        LocalMemoryStream upload(content);
        ftp->TransferData(TransferDirection::ToServer, Request(FtpCommand::Stor, {"copy.bin"}), upload);
        EXPECT_EQ(t::ReadBytes(server->root / "copy.bin"), content);
    }
    ftp->SetHashAlgorithm(HashingAlgorithm::None);
    ftp->Close();
}

TEST_F(FtpEngineProftpdPeerTest, TlsSessionsRoundTripExplicitAndImplicit) {
    HALVEX_REQUIRE_PROGRAM(proftpd, "proftpd");
    // Server and client must name the same kind of TLS: with implicit the handshake comes before
    // the greeting, with explicit only after a command on the plain connection.
    struct Case {
        const char* name;
        t::ProftpdTls server;
        FtpSecurityProtocol client;
        TransferMode mode;
    };
    const std::vector<Case> cases = {
        {"explicit, passive", t::ProftpdTls::Explicit, FtpSecurityProtocol::Tls1Explicit,
         TransferMode::Passive},
        {"explicit, active", t::ProftpdTls::Explicit, FtpSecurityProtocol::Tls1Explicit,
         TransferMode::Active},
        {"implicit, passive", t::ProftpdTls::Implicit, FtpSecurityProtocol::Tls1Implicit,
         TransferMode::Passive},
        {"implicit, active", t::ProftpdTls::Implicit, FtpSecurityProtocol::Tls1OrSsl3Implicit,
         TransferMode::Active},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto server = t::StartProftpd(proftpd, c.server);
        auto ftp = Engine(server->Port(), c.client);
        ftp->SetDataTransferMode(c.mode);
        const int port = t::FreePortRange(8);
        t::SetActivePortRange(*ftp, port, port + 7);
        ftp->OpenConnection();
        t::Login(*ftp, t::kUser, t::kPassword);
        // proftpd refuses a data connection that does not resume the control session.
        RoundTrip(*ftp, server->root, t::RandomBytes(200000, 5));
        ftp->Close();
        // The same object opens a second session.
        ftp->OpenConnection();
        // Logging in again needs a fresh TLS handshake and a fresh reply state, so leftovers of
        // the closed session would show here.
        t::Login(*ftp, t::kUser, t::kPassword);
        ftp->Close();
    }
}

// ---- Through a proxy ----

class FtpEngineProxyPeerTest : public ::testing::Test {
protected:
    t::EngineTestEnvironment environment_;
};

TEST_F(FtpEngineProxyPeerTest, ControlAndPassiveDataGoThroughSocks5) {
    HALVEX_REQUIRE_PROGRAM(proftpd, "proftpd");
    HALVEX_REQUIRE_PROGRAM(microsocks, "microsocks");
    auto server = t::StartProftpd(proftpd);
    // Declared before the proxy, so it is destroyed after it and the folder with the log outlasts
    // the process.
    platform::TempFolder folder;
    auto proxy = testpeer::StartListeningPeer(
        microsocks,
        [](int port) {
            return std::vector<std::string>{"-i", "127.0.0.1", "-p", std::to_string(port)};
        },
        folder.Path() / "microsocks.log");
    auto ftp = Engine(server->Port(), FtpSecurityProtocol::None);
    // Set before OpenConnection(), since the control connection has to go through the proxy too.
    // The engine keeps the FTP server's address as its target.
    ftp->SetProxy(proxy::ProxyFactory().CreateProxy(proxy::ProxyKind::Socks5, "127.0.0.1", proxy.port));
    ftp->OpenConnection();
    t::Login(*ftp, t::kUser, t::kPassword);
    // The server sees the proxy as its client.
    RoundTrip(*ftp, server->root, t::RandomBytes(100000, 9));
    ftp->Close();
}

}  // namespace
}  // namespace kavrin::net::ftp
