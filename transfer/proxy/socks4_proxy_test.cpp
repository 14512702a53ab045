/*
 * Checks the SOCKS4 and SOCKS4a connectors from the proxy's side of the wire. Most tests script a
 * peer on the loopback address: it awaits a request of known length, answers with chosen bytes,
 * and afterwards Finish() must return an empty string and Received() may be compared with the
 * expected request. Failures are checked through InnerMessage, because the connector wraps the
 * specific error into a general one. The last two tests tunnel to echo servers through a running
 * dante and through a SOCKS4a server of the test's own.
 */
#include <gtest/gtest.h>

#include "foundation/common/errors.h"
#include "transfer/proxy/proxy_exception.h"
#include "transfer/proxy/proxy_test_peers.h"
#include "transfer/proxy/socks4_proxy.h"
#include "transfer/proxy/texts.h"
#include "transfer/testpeer/echo_server.h"
#include "transfer/testpeer/gtest_peer.h"
#include "transfer/testpeer/scripted_peer.h"

using namespace kavrin::net::proxy;
using namespace kavrin::net::proxy::testing;
using kavrin::net::testpeer::EchoServer;
using kavrin::net::testpeer::ScriptedPeer;
using namespace std::chrono_literals;

namespace {

// Only the second byte, 90, decides; the port and address of a grant are not looked at, so zeros
// will do.
const std::string kGranted = Bytes({0, 90, 0, 0, 0, 0, 0, 0});

// The frame's message outside, the specific failure inside.
std::string InnerMessage(const ProxyException& error) {
    try {
        std::rethrow_exception(error.InnerException());
    } catch (const std::exception& inner) {
        return inner.what();
    }
    return {};
}

}  // namespace

// Compares whole requests for both versions. Port 2222 appears as 0x08 0xAE, since 8 * 256 + 174 =
// 2222. A user id of none and an empty one must give the same bytes, and 4a must send even a
// literal address as text behind the marker.
TEST(Socks4ProxyTest, RequestsAreByteExact) {
    struct Case {
        const char* name;
        bool socks4a;
        std::optional<std::string> userId;
        std::string destination;
        std::string request;
    };
    const Case cases[] = {
        {"address, empty user id", false, "", "127.0.0.9", Bytes({4, 1, 0x08, 0xAE, 127, 0, 0, 9, 0})},
        {"user id none", false, std::nullopt, "127.0.0.9", Bytes({4, 1, 0x08, 0xAE, 127, 0, 0, 9, 0})},
        {"with user id", false, "fred", "127.0.0.9",
         Bytes({4, 1, 0x08, 0xAE, 127, 0, 0, 9}) + "fred" + Bytes({0})},
        {"name resolved here", false, "", "localhost", Bytes({4, 1, 0x08, 0xAE, 127, 0, 0, 1, 0})},
        {"4a sends the name", true, "fred", "ftp.example",
         Bytes({4, 1, 0x08, 0xAE, 0, 0, 0, 1}) + "fred" + Bytes({0}) + "ftp.example" + Bytes({0})},
        {"4a sends an address as text", true, std::nullopt, "127.0.0.9",
         Bytes({4, 1, 0x08, 0xAE, 0, 0, 0, 1, 0}) + "127.0.0.9" + Bytes({0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer;
        // The peer answers once it has as many bytes as the expected request, so a request that is
        // too short gets no reply.
        peer.Expect(c.request.size()).Send(kGranted);
        peer.Start();
        std::unique_ptr<Socks4Proxy> proxy = c.socks4a
                                                 ? std::make_unique<Socks4aProxy>("127.0.0.1", peer.Port())
                                                 : std::make_unique<Socks4Proxy>("127.0.0.1", peer.Port());
        proxy->SetProxyUserId(c.userId);
        proxy->CreateConnection(c.destination, 2222);
        EXPECT_EQ(peer.Finish(), "");
        // Comparing everything received also catches bytes sent beyond the request.
        EXPECT_EQ(peer.Received(), c.request);
    }
}

// The connector must stop after eight bytes whether the reply comes in pieces or together with the
// greeting. Reading less would leave reply bytes in front of the greeting, reading more would
// swallow part of it.
TEST(Socks4ProxyTest, SplitReplyFollowedAtOnceByTunnelDataIsReadToItsEightBytes) {
    ScriptedPeer peer;
    // Nine bytes are the whole request: eight fixed ones and the zero that ends the empty user id.
    peer.Expect(9).SendPieces(kGranted, 1, 5ms).Send(kGreeting).Echo();
    peer.Start();
    Socks4Proxy proxy("127.0.0.1", peer.Port());
    ExpectWorkingTunnel(*proxy.CreateConnection("127.0.0.9", 21));

    ScriptedPeer together;  // reply and greeting in one segment
    together.Expect(9).Send(kGranted + std::string(kGreeting)).Echo();
    together.Start();
    proxy.SetProxyPort(together.Port());
    ExpectWorkingTunnel(*proxy.CreateConnection("127.0.0.9", 21));
}

// Each refusal must name the reason, the destination asked for and the address in the reply. Codes
// 0 and 200 stand for those without a text of their own, which are reported by number.
TEST(Socks4ProxyTest, RefusalsCarryTheReasonDestinationAndReplyAddress) {
    struct Case {
        int code;
        std::string reason;
    };
    const Case cases[] = {
        {91, "request rejected or failed"},
        {92, "request rejected because the proxy cannot reach the identification service on the client"},
        {93, "request rejected because the identification service reports a different user id"},
        {0, "unknown reply code 0"},
        {200, "unknown reply code 200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ScriptedPeer peer;
        // The reply has its port before its address: 0x1F 0x90 is 31 * 256 + 144 = 8080, then
        // 127.0.0.7.
        peer.Expect(9).Send(Bytes({0, c.code, 0x1F, 0x90, 127, 0, 0, 7})).WaitForClose();
        peer.Start();
        Socks4Proxy proxy("127.0.0.1", peer.Port());
        try {
            proxy.CreateConnection("127.0.0.9", 21);
            FAIL() << "granted";
        } catch (const ProxyException& error) {
            // The outer message names the proxy, the inner one the destination and the reason.
            EXPECT_EQ(error.Message(),
                      "Connecting through the proxy 127.0.0.1:" + std::to_string(peer.Port()) + " failed.");
            EXPECT_EQ(InnerMessage(error), "The proxy refused the connection to 127.0.0.9:21: " + c.reason +
                                               " (proxy address 127.0.0.7:8080).");
        }
        EXPECT_EQ(peer.Finish(), "");  // closed by the connector
    }
}

// Separates a proxy that closes early from one that stays silent: the first gives the closed or
// refused message, the second the timeout message.
TEST(Socks4ProxyTest, CutShortSilentAndUnreachableProxies) {
    struct Case {
        const char* name;
        std::function<void(ScriptedPeer&)> script;
        std::string inner;
    };
    const Case cases[] = {
        {"closed mid-reply",
         [](ScriptedPeer& p) {
             // The code grants, yet four of eight bytes are no complete reply, so this must fail.
             p.Expect(9).Send(Bytes({0, 90, 0, 0}));
         },
         std::string(texts::kClosedMidReply)},
        {"refusal cut short",
         [](ScriptedPeer& p) {
             p.Expect(9).Send(Bytes({0, 91}));
         },
         texts::Format(texts::kSocksRefused, {texts::kSocks4Rejected, "127.0.0.9", "21", "0.0.0.0", "0"})},
        {"silence", [](ScriptedPeer& p) { p.Expect(9).WaitForClose(); }, std::string(texts::kSocks4Timeout)},
        {"stall mid-reply",
         [](ScriptedPeer& p) {
             // The same kind of short reply, but the connection stays open, so the timeout has to
             // end the wait.
             p.Expect(9).Send(Bytes({0, 90, 0})).WaitForClose();
         },
         std::string(texts::kSocks4Timeout)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer;
        c.script(peer);
        peer.Start();
        Socks4Proxy proxy("127.0.0.1", peer.Port());
        // Keeps the two cases that run into the timeout short.
        proxy.SetReplyTimeout(300ms);
        try {
            proxy.CreateConnection("127.0.0.9", 21);
            FAIL() << "granted";
        } catch (const ProxyException& error) {
            EXPECT_EQ(InnerMessage(error), c.inner);
        }
        EXPECT_EQ(peer.Finish(), "");
    }
}

// Covers a name that does not resolve, an IPv6 literal and a user id with a zero byte. All three
// fail while the request is being built, after the connection to the proxy is open.
TEST(Socks4ProxyTest, DestinationsSocks4CannotCarryFailBeforeAnythingIsSent) {
    struct Case {
        const char* destination;
        std::string userId;
        std::string inner;
    };
    const Case cases[] = {
        {"bad..name", "", texts::Format(texts::kSocks4ResolveFailed, {"bad..name"})},
        {"::1", "", texts::Format(texts::kSocks4OnlyIpv4, {"::1"})},
        {"127.0.0.9", std::string("a\0b", 3), texts::Format(texts::kSocks4Nul, {"user id"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination);
        ScriptedPeer peer;
        // The script expects no bytes, just the connector closing the connection after its
        // failure.
        peer.WaitForClose();
        peer.Start();
        Socks4Proxy proxy("127.0.0.1", peer.Port(), c.userId);
        try {
            proxy.CreateConnection(c.destination, 21);
            FAIL() << "sent";
        } catch (const ProxyException& error) {
            EXPECT_EQ(InnerMessage(error), c.inner);
        }
        EXPECT_EQ(peer.Finish(), "");
        // Shows that the check came before the write and not merely before the reply.
        EXPECT_EQ(peer.Received(), "");
    }
    Socks4aProxy named("127.0.0.1", 9);
    // The length 12 counts the embedded zero, 3 + 1 + 8; without it the string would end at "ftp".
    EXPECT_THROW(named.CreateConnection(std::string("ftp\0.example", 12), 21), ProxyException);
}

// Runs both outcomes against a real server: one echo server is reachable through it, the port of
// the other is refused.
TEST(Socks4ProxyTest, PeerDanteGrantsSocks4AndRefusesByRule) {
    HALVEX_REQUIRE_PROGRAM(danted, "danted");
    HALVEX_SKIP_WHERE_DANTE_CANNOT_START();
    EchoServer server{std::string(kGreeting)};
    EchoServer blocked{std::string(kGreeting)};
    const auto proxy = StartDante(danted, blocked.Port());
    Socks4Proxy connector("127.0.0.1", proxy->Port(), "halvex");
    ExpectWorkingTunnel(*connector.CreateConnection("127.0.0.1", server.Port()));
    ExpectWorkingTunnel(*connector.CreateConnection("localhost", server.Port()));  // resolved here

    try {
        connector.CreateConnection("127.0.0.1", blocked.Port());
        FAIL() << "dante let a blocked port through";
    } catch (const ProxyException& error) {
        // Only the reason is looked for, since the full message also holds the address dante chose
        // to report.
        EXPECT_NE(InnerMessage(error).find(texts::kSocks4Rejected), std::string::npos);
    }
    // No connection reached the echo server, so the refusal came from the proxy itself.
    EXPECT_EQ(blocked.Connections(), 0);
}

TEST(Socks4ProxyTest, PeerSocks4aServerResolvesTheNameItIsSent) {
    // No packaged server speaks SOCKS4a (dante refuses it), so this one is the test's own.
    EchoServer server{std::string(kGreeting)};
    Socks4aServer proxy;
    Socks4aProxy connector("127.0.0.1", proxy.Port());
    ExpectWorkingTunnel(*connector.CreateConnection("localhost", server.Port()));
    // The empty user id is the zero right after the marker 0 0 0 1. The name follows unresolved,
    // with its own closing zero.
    EXPECT_EQ(proxy.LastRequest(),
              Bytes({4, 1}) + PortBytes(server.Port()) + Bytes({0, 0, 0, 1, 0}) + "localhost" + Bytes({0}));
}
