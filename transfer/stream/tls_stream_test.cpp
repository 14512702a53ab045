/*
 * Runs the client TlsStream against a real OpenSSL server in the same process, over loopback TCP.
 * Apart from the plain-text case, a test starts a TlsTestServer, opens a TcpConnection to it
 * through the fixture and builds a TlsStream on top, whose constructor does the whole handshake
 * and certificate check. The server then sends a 12-byte greeting and echoes until it reads
 * "bye\r\n", which is how a test makes the server end the session first. Trust comes from the test
 * CA that the fixture puts into SSL_CERT_FILE, so that has to happen before a TlsStream is built.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include "testsupport/test_ports.h"
#include "transfer/stream/stream_errors.h"
#include "transfer/stream/tcp_connection.h"
#include "transfer/stream/tcp_listener.h"
#include "transfer/stream/tls_stream.h"
#include "transfer/testpeer/echo_server.h"

using namespace kavrin::net::stream;
using namespace std::chrono_literals;

namespace {

std::string TestData(const std::string& name) {
    return std::string(HALVEX_SOURCE_DIR) + "/transfer/stream/testdata/" + name;
}

struct ServerOptions {
    std::string certificate = "localhost";  // testdata/<name>.pem and .key
    // A value other than 0 also lifts the server's lower version limit and its security level, see
    // the constructor.
    int maxVersion = 0;                     // 0: the library's newest
    bool closeNotify = true;                // send close_notify before closing
    bool silent = false;                    // no greeting, no echo: just hold the line
};

// A TLS server of the test's own: greets every client with one line and echoes what it reads.
// Built on OpenSSL's server side, so the client meets a real TLS implementation.
class TlsTestServer {
public:
    // The listener is a member and already listens here, so Port() is valid at once. The accepting
    // thread starts last because its sessions use the context.
    explicit TlsTestServer(ServerOptions options = {}) : options_(std::move(options)) {
        // A write to a client that has already left would otherwise end the whole test process.
        // The setting is process-wide and outlives this server.
        signal(SIGPIPE, SIG_IGN);  // the server side writes with OpenSSL's plain send()
        context_ = SSL_CTX_new(TLS_server_method());
        const std::string base = TestData(options_.certificate);
        EXPECT_EQ(SSL_CTX_use_certificate_chain_file(context_, (base + ".pem").c_str()), 1);
        EXPECT_EQ(SSL_CTX_use_PrivateKey_file(context_, (base + ".key").c_str(), SSL_FILETYPE_PEM), 1);
        if (options_.maxVersion != 0) {
            // OpenSSL's higher security levels can rule out the old protocol versions, so the
            // level drops to 0 and the minimum to the lowest the library has. A TLS 1.1 server
            // then really offers TLS 1.1.
            SSL_CTX_set_security_level(context_, 0);
            SSL_CTX_set_min_proto_version(context_, 0);
            SSL_CTX_set_max_proto_version(context_, options_.maxVersion);
        }
        // OpenSSL resumes a session only under the id context it was made in. 6 is the length of
        // the name without its terminating zero.
        SSL_CTX_set_session_id_context(context_, reinterpret_cast<const unsigned char*>("halvex"), 6);
        thread_ = std::thread([this] { Serve(); });
    }
    // Stopping the listener ends the accept loop, and joining it first means that no session is
    // added afterwards. Shutting the connections down then wakes sessions blocked in SSL_read, so
    // their joins return. The context goes last because the sessions create their SSL objects from
    // it.
    ~TlsTestServer() {
        listener_.Stop();
        thread_.join();
        std::vector<std::thread> sessions;
        {
            std::lock_guard lock(mutex_);
            for (auto& connection : open_) connection->Shutdown();
            sessions.swap(sessions_);
        }
        for (auto& session : sessions) session.join();
        SSL_CTX_free(context_);
    }
    int Port() const { return listener_.Port(); }

private:
    void Serve() {
        for (;;) {
            TcpConnectionPtr connection;
            try {
                connection = listener_.Accept();
            } catch (const std::exception&) {
                return;
            }
            std::lock_guard lock(mutex_);
            // Kept until the server is destroyed, even when the session has long ended, so that
            // the destructor can reach every connection.
            open_.push_back(connection);
            sessions_.emplace_back([this, connection] { Session(*connection); });
        }
    }

    void Session(TcpConnection& connection) {
        const int fd = connection.NativeHandle();
        // The calls below expect a blocking socket: on a non-blocking one SSL_accept and SSL_read
        // would return early with "want read", which this code takes for a failure or the end.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        SSL* ssl = SSL_new(context_);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) == 1) {
            if (!options_.silent) {
                SSL_write(ssl, "220 secure\r\n", 12);
                char block[4096];
                int n;
                while ((n = SSL_read(ssl, block, sizeof block)) > 0) {
                    // Compares everything one SSL_read returned, so the line ends the session only
                    // when it arrives as a record of its own. Sent in one write together with
                    // other text it would just be echoed.
                    if (std::string(block, n) == "bye\r\n") break;
                    SSL_write(ssl, block, n);
                }
            } else {
                char block[16];
                // Whatever arrives is dropped; the loop ends when the client closes or the
                // destructor shuts the connection down.
                while (SSL_read(ssl, block, sizeof block) > 0) {
                }
            }
            if (options_.closeNotify) SSL_shutdown(ssl);
        }
        ERR_clear_error();
        SSL_free(ssl);
        // open_ still holds the connection, so without this the client would not see the end of
        // the stream before the server is destroyed.
        connection.Shutdown();
    }

    ServerOptions options_;
    SSL_CTX* context_ = nullptr;
    TcpListener listener_{"127.0.0.1", testsupport::TestListenPort()};
    // Guards open_ and sessions_, which the accepting thread fills and the destructor empties or
    // walks through.
    std::mutex mutex_;
    std::vector<TcpConnectionPtr> open_;
    std::vector<std::thread> sessions_;
    std::thread thread_;
};

// The count must match the expected text to the byte, line ends included: "USER one\r\n" is 10. A
// larger one would wait for bytes that the server does not send.
std::string ReadTlsText(Stream& stream, std::size_t bytes) {
    std::string text(bytes, '\0');
    ReadExactly(stream, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(text.data()), bytes));
    return text;
}

// Goes through the same Certificate class as the stream under test, so equal fingerprints show
// that it is the same certificate, not that the digest itself is right. The Certificate is a copy,
// so the X509 is still released here.
std::string FileFingerprint(const std::string& name) {
    FILE* file = std::fopen(TestData(name + ".pem").c_str(), "r");
    X509* certificate = PEM_read_X509(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    std::string fingerprint = Certificate(certificate).Fingerprint();
    X509_free(certificate);
    return fingerprint;
}

class TlsStreamTest : public ::testing::Test {
protected:
    // The last argument replaces a value that the environment already has. The variable stays set
    // after the test.
    void SetUp() override { setenv("SSL_CERT_FILE", TestData("ca.pem").c_str(), 1); }

    std::shared_ptr<TcpConnection> Connect(int port) {
        auto connection = std::make_shared<TcpConnection>();
        // The handshake waits for the inner stream within this timeout too, so a server that hangs
        // fails the test instead of blocking it.
        connection->SetReceiveTimeout(5000ms);
        connection->Connect("127.0.0.1", port);
        return connection;
    }
    static TlsClientOptions For(std::string host) {
        TlsClientOptions options;
        options.host = std::move(host);
        return options;
    }
};

}  // namespace

TEST_F(TlsStreamTest, TrustedServerCarriesDataBothWays) {
    TlsTestServer server;
    auto connection = Connect(server.Port());
    TlsStream tls(connection, For("localhost"));
    EXPECT_TRUE(tls.ProtocolVersion() == "TLSv1.2" || tls.ProtocolVersion() == "TLSv1.3");
    EXPECT_EQ(tls.ServerCertificate().policyErrors, CertificateOk);
    ASSERT_TRUE(tls.ServerCertificate().certificate.has_value());
    EXPECT_EQ(tls.ServerCertificate().certificate->Fingerprint(), FileFingerprint("localhost"));
    EXPECT_EQ(tls.ServerCertificate().certificate->Subject(), "CN=localhost");

    // The greeting may still be on its way when the constructor returns; once this wait succeeds,
    // DataAvailable has to agree.
    ASSERT_TRUE(tls.WaitReadable(5s));
    EXPECT_TRUE(tls.DataAvailable());
    EXPECT_EQ(ReadTlsText(tls, 12), "220 secure\r\n");
    // The server speaks again only after the client does, so nothing can be pending here.
    EXPECT_FALSE(tls.DataAvailable());
    tls.Write("USER one\r\n");
    EXPECT_EQ(ReadTlsText(tls, 10), "USER one\r\n");
    tls.Write("bye\r\n");
    std::uint8_t byte;
    EXPECT_EQ(tls.Read(std::span<std::uint8_t>(&byte, 1)), 0u);  // close_notify from the server
}

// Each row connects twice to the same server: first under the default rule, which accepts only a
// certificate without errors, then with a hook that records what it is shown and accepts
// everything.
TEST_F(TlsStreamTest, CertificateProblemsReachTheDecisionAndRejectByDefault) {
    struct Case {
        const char* certificate;
        const char* host;
        unsigned errors;
    };
    const Case cases[] = {
        {"localhost", "localhost", CertificateOk},
        {"localhost", "127.0.0.1", CertificateOk},  // matched against the IP address entry
        {"other", "localhost", CertificateNameMismatch},
        {"selfsigned", "localhost", CertificateChainErrors},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.certificate) + " as " + c.host);
        ServerOptions options;
        options.certificate = c.certificate;
        TlsTestServer server(options);

        auto plain = Connect(server.Port());
        if (c.errors == CertificateOk) {
            EXPECT_NO_THROW(TlsStream(plain, For(c.host)));
        } else {
            EXPECT_THROW(TlsStream(plain, For(c.host)), TlsHandshakeException);
        }

        // No combination of the flags gives 99 (1 + 2 + 4 = 7 at most), so a hook that never ran
        // is noticed below.
        unsigned seen = 99;
        std::string subject;
        auto options2 = For(c.host);
        options2.decide = [&](const CertificateCheck& check) {
            seen = check.policyErrors;
            subject = check.certificate ? check.certificate->Subject() : "";
            EXPECT_FALSE(check.chain.empty());
            EXPECT_EQ(check.host, c.host);
            return true;  // the caller's hook may accept what the default rule would not
        };
        TlsStream accepted(Connect(server.Port()), options2);
        EXPECT_EQ(seen, c.errors);
        EXPECT_FALSE(subject.empty());
        // Acceptance by the hook has to leave a working session, not just a constructor that
        // returns.
        EXPECT_EQ(ReadTlsText(accepted, 12), "220 secure\r\n");
    }
}

TEST_F(TlsStreamTest, HookCanRejectAndItsOwnExceptionPassesThrough) {
    TlsTestServer server;
    auto refuse = For("localhost");
    // The certificate has no errors here, so the rejection can come only from the hook.
    refuse.decide = [](const CertificateCheck&) { return false; };
    EXPECT_THROW(TlsStream(Connect(server.Port()), refuse), TlsHandshakeException);

    // A type that the library cannot know: catching it shows that the exception was neither
    // wrapped nor translated.
    struct OwnError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    auto raise = For("localhost");
    raise.decide = [](const CertificateCheck&) -> bool { throw OwnError("not this one"); };
    EXPECT_THROW(TlsStream(Connect(server.Port()), raise), OwnError);
}

// The parameter is the server's highest protocol version. Both are tried because TLS 1.2 hands
// over its session during the handshake and TLS 1.3 after it.
class TlsResumeTest : public TlsStreamTest, public ::testing::WithParamInterface<int> {};

TEST_P(TlsResumeTest, ALaterConnectionResumesTheFirstOnesSession) {
    ServerOptions options;
    options.maxVersion = GetParam();
    TlsTestServer server(options);

    TlsStream control(Connect(server.Port()), For("localhost"));
    EXPECT_EQ(ReadTlsText(control, 12), "220 secure\r\n");  // TLS 1.3 tickets come with the first data
    const auto session = control.Session();
    ASSERT_NE(session, nullptr);
    EXPECT_FALSE(control.SessionReused());

    auto resume = For("localhost");
    resume.resume = session;
    // The first connection is still open while this one resumes its session, as with an FTP
    // control and data connection.
    TlsStream data(Connect(server.Port()), resume);
    EXPECT_TRUE(data.SessionReused());
    EXPECT_EQ(ReadTlsText(data, 12), "220 secure\r\n");

    // Without the option the same server gives a full handshake, so resumption does not happen
    // behind the caller's back.
    TlsStream fresh(Connect(server.Port()), For("localhost"));
    EXPECT_FALSE(fresh.SessionReused());
    control.Write("bye\r\n");
    data.Write("bye\r\n");
    fresh.Write("bye\r\n");
}

INSTANTIATE_TEST_SUITE_P(Versions, TlsResumeTest, ::testing::Values(TLS1_2_VERSION, TLS1_3_VERSION),
                         [](const auto& info) {
                             // Gives the test names a readable suffix; by default it would be the
                             // index, 0 or 1.
                             return info.param == TLS1_2_VERSION ? std::string("Tls12")
                                                                 : std::string("Tls13");
                         });

// Checks the limit at both settings: a TLS 1.1 server against the default minimum of 1.2, then a
// 1.2 server against a minimum of 1.3.
TEST_F(TlsStreamTest, RefusesServersBelowTheMinimumVersion) {
    ServerOptions old;
    old.maxVersion = TLS1_1_VERSION;
    TlsTestServer server(old);
    EXPECT_THROW(TlsStream(Connect(server.Port()), For("localhost")), TlsHandshakeException);

    ServerOptions twelve;
    twelve.maxVersion = TLS1_2_VERSION;
    TlsTestServer server12(twelve);
    auto strict = For("localhost");
    strict.minimumVersion = TlsVersion::Tls13;
    EXPECT_THROW(TlsStream(Connect(server12.Port()), strict), TlsHandshakeException);
}

TEST_F(TlsStreamTest, HandshakeWithAPlainServerFails) {
    // The greeting arrives where the client expects the server's first handshake record.
    kavrin::net::testpeer::EchoServer plain("220 plain text server\r\n");
    EXPECT_THROW(TlsStream(Connect(plain.Port()), For("localhost")), TlsHandshakeException);
}

TEST_F(TlsStreamTest, OneThreadReadsWhileAnotherWrites) {
    TlsTestServer server;
    TlsStream tls(Connect(server.Port()), For("localhost"));
    EXPECT_EQ(ReadTlsText(tls, 12), "220 secure\r\n");
    constexpr int kLines = 200;
    std::string expected;
    for (int i = 0; i < kLines; ++i) expected += "line " + std::to_string(1000 + i) + "\r\n";

    std::string echoed;
    std::thread reader([&] {
        // Polls the way an FTP reply reader does, then reads what is there.
        while (echoed.size() < expected.size()) {
            // Giving up after a timeout lets the thread end, and the comparison after the join
            // then reports the missing text.
            if (!tls.WaitReadable(5s)) break;
            std::uint8_t block[512];
            const std::size_t n = tls.Read(block);
            if (n == 0) break;
            echoed.append(reinterpret_cast<char*>(block), n);
        }
    });
    for (int i = 0; i < kLines; ++i) {
        tls.Write("line " + std::to_string(1000 + i) + "\r\n");
        (void)tls.DataAvailable();
    }
    // echoed is not locked, so this thread may look at it only after the join.
    reader.join();
    EXPECT_EQ(echoed, expected);
    tls.Write("bye\r\n");
}

// A server that just drops the connection must look the same to the reader as one that sends
// close_notify first: readable, then 0 bytes.
TEST_F(TlsStreamTest, EndOfStreamWithAndWithoutCloseNotify) {
    for (const bool notify : {true, false}) {
        SCOPED_TRACE(notify ? "close_notify" : "plain close");
        ServerOptions options;
        options.closeNotify = notify;
        TlsTestServer server(options);
        TlsStream tls(Connect(server.Port()), For("localhost"));
        EXPECT_EQ(ReadTlsText(tls, 12), "220 secure\r\n");
        tls.Write("bye\r\n");
        EXPECT_TRUE(tls.WaitReadable(5s));  // the end counts as readable
        std::uint8_t byte;
        EXPECT_EQ(tls.Read(std::span<std::uint8_t>(&byte, 1)), 0u);
    }
}

TEST_F(TlsStreamTest, ReadTimeOutComesFromTheInnerStream) {
    ServerOptions options;
    options.silent = true;
    TlsTestServer server(options);
    auto connection = Connect(server.Port());
    TlsStream tls(connection, For("localhost"));
    // Shortened only after the handshake, which ran under the fixture's 5 seconds. The TlsStream
    // takes the new value over without being told.
    connection->SetReceiveTimeout(150ms);
    std::uint8_t byte;
    EXPECT_THROW(tls.Read(std::span<std::uint8_t>(&byte, 1)), SocketTimeoutException);
    // A wait that runs out returns false instead of throwing, and the timed-out read before it has
    // not broken the stream.
    EXPECT_FALSE(tls.WaitReadable(50ms));
    tls.Close();
    tls.Close();  // once only
}
