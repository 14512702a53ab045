/*
 * Drives the connector against scripted peers on the loopback address that play the proxy, and in
 * the last two tests against real ncat and tinyproxy processes. A scripted test queues the peer's
 * steps, starts it, points the connector at its port and then compares the tunnel, the bytes
 * received or the exception with what the script should cause. Expected messages are built from
 * the same text patterns the connector uses, so these tests check which message is chosen and its
 * arguments, not its wording.
 */
#include <gtest/gtest.h>

#include "testsupport/test_ports.h"
#include "transfer/proxy/http_connect_proxy.h"
#include "transfer/proxy/proxy_exception.h"
#include "transfer/proxy/proxy_test_peers.h"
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

// The views may point into temporaries such as std::to_string(...): those live until the calling
// expression ends, and the result is a string of its own.
std::string Expected(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    return texts::Format(pattern, arguments);
}

}  // namespace

// If the connector read even one byte past the empty line, the greeting sent in the same piece
// would reach the tunnel's user damaged.
TEST(HttpConnectProxyTest, SendsTheConnectRequestAndKeepsTunnelBytesAfterTheReply) {
    ScriptedPeer peer;
    // The reply's header block and the server's greeting arrive in one piece.
    peer.ExpectUntil("\r\n\r\n")
        .Send("HTTP/1.1 200 Connection established\r\nProxy-Agent: scripted\r\n\r\n" + std::string(kGreeting))
        .Echo();
    peer.Start();
    HttpConnectProxy proxy("127.0.0.1", peer.Port());
    const auto tunnel = proxy.CreateConnection("ftp.example", 2121);
    ExpectWorkingTunnel(*tunnel);
    tunnel->Close();
    EXPECT_EQ(peer.Finish(), "");
    const std::string request = "CONNECT ftp.example:2121 HTTP/1.0\r\nHost: ftp.example:2121\r\n\r\n";
    // The test itself writes nothing to the tunnel; the NOOP line comes from ExpectWorkingTunnel.
    EXPECT_EQ(peer.Received(), request + "NOOP\r\n");
    // Measures the unfilled pattern, not the request above, which has 61 characters with this host
    // and port filled in.
    EXPECT_EQ(texts::kHttpConnectRequest.size(), 43u);
    EXPECT_EQ(proxy.ReplyCode(), 200);
    EXPECT_EQ(proxy.ReplyText(), "Connection established");
}

TEST(HttpConnectProxyTest, ReplyArrivingOneByteAtATimeIsReadWhole) {
    ScriptedPeer peer;
    // The 19 bytes arrive one by one, so the end of the block has to be found across many reads.
    // The pause before the greeting shows that the reply alone completes the connect, with no
    // tunnel byte there yet.
    peer.ExpectUntil("\r\n\r\n")
        .SendPieces("HTTP/1.0 200 OK\r\n\r\n", 1, 5ms)
        .Pause(50ms)
        .Send(kGreeting)
        .Echo();
    peer.Start();
    HttpConnectProxy proxy("127.0.0.1", peer.Port());
    ExpectWorkingTunnel(*proxy.CreateConnection("127.0.0.1", 21));
}

TEST(HttpConnectProxyTest, LineFeedOnlyRepliesAndAMissingReasonPhraseAreAccepted) {
    // The first reply takes the LF-only ending and has no CR to cut the status line at; in the
    // second the code runs to the end of its line.
    for (const std::string reply : {"HTTP/1.0 200 OK\n\n", "HTTP/1.1 200\r\n\r\n"}) {
        SCOPED_TRACE(reply);
        ScriptedPeer peer;
        peer.ExpectUntil("\r\n\r\n").Send(reply + std::string(kGreeting)).Echo();
        peer.Start();
        HttpConnectProxy proxy("127.0.0.1", peer.Port());
        ExpectWorkingTunnel(*proxy.CreateConnection("127.0.0.1", 21));
    }
}

TEST(HttpConnectProxyTest, RefusalsAndUnreadableReplies) {
    struct Case {
        std::string reply;
        // A function, because the port that goes into the message is known only once the case's
        // peer exists.
        std::function<std::string(const std::string& host, const std::string& port)> message;
        // The reply code expected afterwards, or -1 to skip that check where no status was parsed.
        // The cut-off 200 still expects 200, since the code is stored before the missing empty
        // line is noticed.
        int code;
    };
    const std::string lineRefused = "HTTP/1.1 407 Proxy Authentication Required";
    const Case cases[] = {
        {lineRefused + "\r\nProxy-Authenticate: Basic\r\n\r\n",
         [](auto& h, auto& p) {
             return Expected(texts::kHttpRefused, {h, p, "407", "Proxy Authentication Required"});
         },
         407},
        {"HTTP/1.0 502 Bad Gateway\r\n\r\n",
         [](auto& h, auto& p) {
             // The 502 message takes no code argument, unlike the general refusal.
             return Expected(texts::kHttpBadGateway, {h, p, "Bad Gateway"});
         },
         502},
        {"HTTP/1.0 0 Nothing\r\n\r\n",
         [](auto& h, auto& p) {
             // A literal 0 parses as a valid number and selects the message without a code.
             return Expected(texts::kHttpRefusedNoCode, {h, p, "Nothing"});
         },
         0},
        // A refusal is reported even when the proxy closes before ending its header block.
        {"HTTP/1.0 403 Forbidden\r\n",
         [](auto& h, auto& p) {
             return Expected(texts::kHttpRefused, {h, p, "403", "Forbidden"});
         },
         403},
        {"HTTP/1.0 abc Weird\r\n\r\n",
         [](auto&, auto&) { return Expected(texts::kHttpBadStatusCode, {"HTTP/1.0 abc Weird"}); }, -1},
        {"SSH-2.0-OpenSSH\r\n\r\n",
         [](auto&, auto&) { return Expected(texts::kHttpBadStatusLine, {"SSH-2.0-OpenSSH"}); }, -1},
        // The proxy's bytes in a message cannot forge a log line or steer a terminal.
        {std::string("HTTP/1.0 403 No\x1B[2J\0 entry\r\n\r\n", 30),
         [](auto& h, auto& p) {
             // The reply is built with an explicit length of 30, because the NUL inside it would
             // otherwise end the string after 19 characters. The message must show both control
             // characters in escaped form.
             return Expected(texts::kHttpRefused, {h, p, "403", "No\\x1B[2J\\0 entry"});
         },
         403},
        {"HTTP/1.0 200 OK\r\n", [](auto&, auto&) { return std::string(texts::kClosedMidReply); }, 200},
        {"", [](auto&, auto&) { return std::string(texts::kClosedMidReply); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        ScriptedPeer peer;
        peer.ExpectUntil("\r\n\r\n").Send(c.reply);
        peer.Start();
        // A new connector for each case, so no reply code is carried over from the one before.
        HttpConnectProxy proxy("127.0.0.1", peer.Port());
        try {
            proxy.CreateConnection("127.0.0.1", 21);
            // FAIL returns from the test function, so one unexpected success also skips the
            // remaining cases.
            FAIL() << "connected";
        } catch (const ProxyException& error) {
            // The connector's own refusals are not wrapped; the texts name the proxy.
            EXPECT_EQ(error.Message(), c.message("127.0.0.1", std::to_string(peer.Port())));
            EXPECT_FALSE(error.InnerException());
        }
        if (c.code >= 0) {
            EXPECT_EQ(proxy.ReplyCode(), c.code);
        }
    }
}

TEST(HttpConnectProxyTest, SilentProxyTimesOutAndAStallMidReplyToo) {
    // In the second round a 200 has already arrived, but the time-out strikes while the header
    // block is still open, so the status line is never parsed and the message is the same.
    for (const std::string partial : {"", "HTTP/1.0 200 OK\r\n"}) {
        SCOPED_TRACE(partial);
        ScriptedPeer peer;
        peer.ExpectUntil("\r\n\r\n").Send(partial).WaitForClose();
        peer.Start();
        HttpConnectProxy proxy("127.0.0.1", peer.Port());
        proxy.SetReplyTimeout(300ms);
        // Taken before the connect, hence earlier than the start of the reader's deadline; the
        // measured span can only be longer than the wait itself.
        const auto start = std::chrono::steady_clock::now();
        try {
            proxy.CreateConnection("127.0.0.1", 21);
            FAIL() << "connected";
        } catch (const ProxyException& error) {
            EXPECT_EQ(error.Message(),
                      Expected(texts::kHttpTimeout, {"127.0.0.1", std::to_string(peer.Port())}));
        }
        // Slightly below 300 ms, because the reader cuts the remaining time down to whole
        // milliseconds and may give up a little early.
        EXPECT_GE(std::chrono::steady_clock::now() - start, 290ms);
        EXPECT_EQ(peer.Finish(), "");  // and the connection was closed
    }
}

TEST(HttpConnectProxyTest, DestinationIsNotCheckedButCannotInjectRequestLines) {
    ScriptedPeer empty;
    empty.ExpectUntil("\r\n\r\n").Send("HTTP/1.0 200 OK\r\n\r\n");
    empty.Start();
    // One connector serves all three peers: no connection was supplied, so each connect opens a
    // new one to the port set at that moment.
    HttpConnectProxy proxy("127.0.0.1", empty.Port());
    proxy.CreateConnection("", 21);
    EXPECT_EQ(empty.Finish(), "");
    // The empty host goes out as it is, since this connector's CheckDestination accepts
    // everything.
    EXPECT_EQ(empty.Received(), "CONNECT :21 HTTP/1.0\r\nHost: :21\r\n\r\n");

    ScriptedPeer v6;
    v6.ExpectUntil("\r\n\r\n").Send("HTTP/1.0 200 OK\r\n\r\n");
    v6.Start();
    proxy.SetProxyPort(v6.Port());
    proxy.CreateConnection("::1", 21);
    EXPECT_EQ(v6.Finish(), "");
    EXPECT_EQ(v6.Received(), "CONNECT [::1]:21 HTTP/1.0\r\nHost: [::1]:21\r\n\r\n");

    ScriptedPeer injected;
    // The peer only waits for the close: the TCP connection is opened before Exchange looks at the
    // host, so the refusal has to show as a connection that carried no bytes.
    injected.WaitForClose();
    injected.Start();
    proxy.SetProxyPort(injected.Port());
    EXPECT_THROW(proxy.CreateConnection("ftp.example:21 HTTP/1.0\r\nX-Evil: 1\r\n", 21), ProxyException);
    EXPECT_EQ(injected.Finish(), "");
    EXPECT_EQ(injected.Received(), "");
}

TEST(HttpConnectProxyTest, PeerNcatTunnelsToTheGreetingServer) {
    HALVEX_REQUIRE_PROGRAM(ncat, "ncat");
    EchoServer server{std::string(kGreeting)};
    const auto proxy = StartNcat(ncat);
    HttpConnectProxy connector("127.0.0.1", proxy->Port());
    // ncat sends its 200 and the server's greeting may follow in the same segment.
    ExpectWorkingTunnel(*connector.CreateConnection("127.0.0.1", server.Port()));
    EXPECT_EQ(connector.ReplyCode(), 200);

    int closedPort;
    {
        // Takes a port and gives it up at the end of the scope, so that the connect below should
        // find nobody listening there.
        kavrin::net::stream::TcpListener gone("127.0.0.1", testsupport::TestListenPort());
        closedPort = gone.Port();
    }
    try {
        connector.CreateConnection("127.0.0.1", closedPort);
        FAIL() << "tunnel to a closed port";
    } catch (const ProxyException& error) {
        // The second reply has replaced the 200 of the first tunnel. Any code from 500 up will do,
        // as the exact one is ncat's choice.
        EXPECT_GE(connector.ReplyCode(), 500);
        // The message names the proxy's port, not the destination's.
        EXPECT_NE(error.Message().find(std::to_string(proxy->Port())), std::string::npos);
    }
}

TEST(HttpConnectProxyTest, PeerTinyproxyTunnelsAllowedPortsAndRefusesOthers) {
    HALVEX_REQUIRE_PROGRAM(tinyproxy, "tinyproxy");
    EchoServer server{std::string(kGreeting)};
    EchoServer forbidden{std::string(kGreeting)};
    const auto proxy = StartTinyproxy(tinyproxy, server.Port());
    HttpConnectProxy connector("localhost", proxy->Port());
    ExpectWorkingTunnel(*connector.CreateConnection("127.0.0.1", server.Port()));
    EXPECT_EQ(connector.ReplyCode(), 200);

    try {
        connector.CreateConnection("127.0.0.1", forbidden.Port());
        FAIL() << "tinyproxy let a forbidden port through";
    } catch (const ProxyException& error) {
        EXPECT_EQ(connector.ReplyCode(), 403);
        // The reason phrase is tinyproxy's own, so it is taken from the connector instead of being
        // spelled out.
        EXPECT_EQ(error.Message(), Expected(texts::kHttpRefused, {"127.0.0.1", std::to_string(proxy->Port()),
                                                                  "403", connector.ReplyText()}));
    }
    // Shows that the refusal came from the proxy before it contacted the destination.
    EXPECT_EQ(forbidden.Connections(), 0);
}
