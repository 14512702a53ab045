/*
 * Runs the SOCKS5 connector against scripted peers that answer with fixed bytes and against real
 * proxy programs started for the test. A scripted case lays down its steps, starts the peer,
 * connects to its port and then takes an empty text from Finish as the sign that the script ran
 * through. Failures are judged by the message of the exception inside the ProxyException, because
 * the SOCKS5 reason stands there and not in the wrapper. The tunnel tests use the returned
 * connection, which also shows whether the connector kept bytes meant for its caller.
 */
#include <gtest/gtest.h>

#include "testsupport/test_ports.h"
#include "transfer/proxy/proxy_exception.h"
#include "transfer/proxy/proxy_test_peers.h"
#include "transfer/proxy/socks5_proxy.h"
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

// Version 5, a count of two, then the methods: 0 for no authentication and 2 for user name and
// password. These four bytes are why the scripts begin with Expect(4).
const std::string kOffer = Bytes({5, 2, 0, 2});
// The proxy picks method 0, so the request comes next with no authentication in between.
const std::string kNoAuth = Bytes({5, 0});
const std::string kSucceeded = Bytes({5, 0, 0, 1, 127, 0, 0, 1, 0x04, 0x00});

// Gives the cause wrapped in the ProxyException. An exception of another type is not caught here
// and fails the test by itself.
std::exception_ptr InnerOf(const std::function<void()>& connect) {
    try {
        connect();
    } catch (const ProxyException& error) {
        return error.InnerException();
    }
    // This failure does not stop the test, so the null returned below turns into an empty message
    // and the caller's comparison fails as well.
    ADD_FAILURE() << "the connect succeeded";
    return nullptr;
}

// Rethrowing is the way to get at the text of an exception_ptr; a null pointer must be sorted out
// first, as it cannot be rethrown.
std::string Socks5MessageOf(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& inner) {
        return inner.what();
    }
    return {};
}

std::string Refused(std::string_view reason, std::string_view bound, std::string_view boundPort) {
    return texts::Format(texts::kSocksRefused, {reason, "127.0.0.9", "21", bound, boundPort});
}

}  // namespace

TEST(Socks5ProxyTest, RequestCarriesEachKindOfDestination) {
    struct Case {
        std::string destination;
        std::string addressPart;
    };
    // Kind 1 is followed by 4 address bytes and kind 4 by 16. Kind 3 has a length byte before the
    // name, here 11 for "ftp.example".
    const Case cases[] = {
        {"127.0.0.9", Bytes({1, 127, 0, 0, 9})},
        {"::1", Bytes({4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})},
        {"ftp.example", Bytes({3, 11}) + "ftp.example"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination);
        // The port goes high byte first: 0x08AE is 8 * 256 + 174 = 2222. The whole request is 10
        // bytes for the IPv4 case, 22 for IPv6 and 18 for the name.
        const std::string request = Bytes({5, 1, 0}) + c.addressPart + Bytes({0x08, 0xAE});
        ScriptedPeer peer;
        peer.Expect(4).Send(kNoAuth).Expect(request.size()).Send(kSucceeded);
        peer.Start();
        Socks5Proxy proxy("127.0.0.1", peer.Port());
        proxy.CreateConnection(c.destination, 2222);
        EXPECT_EQ(peer.Finish(), "");
        // Both methods are offered even without credentials.
        EXPECT_EQ(peer.Received(), kOffer + request);
        EXPECT_EQ(proxy.AuthMethod(), Socks5AuthMethod::None);
    }
}

TEST(Socks5ProxyTest, UserNameAuthenticationSendsTheSubNegotiation) {
    ScriptedPeer peer;
    // Sub-negotiation version 1, then both texts with a length byte before them: 1 + 1 + 5 + 1 + 6
    // = 14 bytes.
    const std::string auth = Bytes({1, 5}) + "alice" + Bytes({6}) + "s3cret";
    // The choice of method 2 asks for the password step, and {1, 0} grants it with status 0. The
    // request may follow only after that.
    peer.Expect(4).Send(Bytes({5, 2})).Expect(auth.size()).Send(Bytes({1, 0})).Expect(10).Send(kSucceeded);
    peer.Start();
    Socks5Proxy proxy("127.0.0.1", peer.Port(), "alice", "s3cret");
    proxy.CreateConnection("127.0.0.9", 21);
    EXPECT_EQ(peer.Finish(), "");
    // Offset 4 skips the method offer that was sent first.
    EXPECT_EQ(peer.Received().substr(4, auth.size()), auth);
    EXPECT_EQ(proxy.AuthMethod(), Socks5AuthMethod::UserNamePassword);

    // Empty texts count as set and go as zero lengths.
    ScriptedPeer empty;
    // Three bytes are left of the sub-negotiation when both texts are empty: the version and two
    // zero lengths.
    empty.Expect(4).Send(Bytes({5, 2})).Expect(3).Send(Bytes({1, 0})).Expect(10).Send(kSucceeded);
    empty.Start();
    Socks5Proxy blank("127.0.0.1", empty.Port(), "", "");
    blank.CreateConnection("127.0.0.9", 21);
    EXPECT_EQ(empty.Finish(), "");
    EXPECT_EQ(empty.Received().substr(4, 3), Bytes({1, 0, 0}));
}

TEST(Socks5ProxyTest, MethodAndAuthenticationRefusals) {
    struct Case {
        const char* name;
        bool credentials;
        std::function<void(ScriptedPeer&)> script;
        std::string_view inner;
    };
    // The method byte 0xff means that the proxy takes none of the offered methods. The second case
    // is different: the proxy picks method 2, which was offered, but the connector has nothing to
    // send. In the third, 7 bytes are the version, a length and "ab", a length and "cd"; the
    // status 1 is a refusal because it is not 0.
    const Case cases[] = {
        {"no acceptable method", false,
         [](ScriptedPeer& p) {
             p.Expect(4).Send(Bytes({5, 0xff})).WaitForClose();
         },
         texts::kSocks5NoMethod},
        {"password asked, none set", false,
         [](ScriptedPeer& p) {
             p.Expect(4).Send(Bytes({5, 2})).WaitForClose();
         },
         texts::kSocks5NeedsCredentials},
        {"password refused", true,
         [](ScriptedPeer& p) {
             p.Expect(4).Send(Bytes({5, 2})).Expect(7).Send(Bytes({1, 1})).WaitForClose();
         },
         texts::kSocks5AuthRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer;
        c.script(peer);
        peer.Start();
        Socks5Proxy proxy("127.0.0.1", peer.Port());
        // Set after construction, which shows that a connect uses the values present when it
        // starts.
        if (c.credentials) {
            proxy.SetProxyUserName("ab");
            proxy.SetProxyPassword("cd");
        }
        EXPECT_EQ(Socks5MessageOf(InnerOf([&] { proxy.CreateConnection("127.0.0.9", 21); })), c.inner);
        EXPECT_EQ(peer.Finish(), "");  // closed: the WaitForClose step saw the end
        EXPECT_TRUE(peer.SawClientClose());
    }
}

TEST(Socks5ProxyTest, ReplyCodesAndBoundAddressesInRefusals) {
    struct Case {
        std::string reply;
        std::string inner;
    };
    // Codes 1 to 8 have a text in kSocks5Reasons, and 9 is the first without one. The text for
    // code 5 is written out here, so a shifted table would be noticed. Ports are high byte first:
    // 0x1F90 is 8080 and 0x0050 is 80. The last two cases have no readable address, yet the
    // refusal keeps its reason and shows an empty address and port 0.
    const Case cases[] = {
        {Bytes({5, 1, 0, 1, 127, 0, 0, 7, 0x1F, 0x90}),
         Refused(texts::kSocks5Reasons[1], "127.0.0.7", "8080")},
        {Bytes({5, 5, 0, 1, 0, 0, 0, 0, 0, 0}), Refused("connection refused", "0.0.0.0", "0")},
        {Bytes({5, 8, 0, 1, 0, 0, 0, 0, 0, 0}), Refused(texts::kSocks5Reasons[8], "0.0.0.0", "0")},
        {Bytes({5, 9, 0, 1, 0, 0, 0, 0, 0, 0}),
         Refused(texts::Format(texts::kSocksUnknownCode, {"9"}), "0.0.0.0", "0")},
        {Bytes({5, 4, 0, 3, 9}) + "gw.remote" + Bytes({0x00, 0x50}),
         Refused(texts::kSocks5Reasons[4], "gw.remote", "80")},
        {Bytes({5, 3, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 21}),
         Refused(texts::kSocks5Reasons[3], "::1", "21")},
        {Bytes({5, 2, 0, 7}),
         Refused(texts::kSocks5Reasons[2], "", "0")},                 // unknown kind: nothing more is read
        {Bytes({5, 2}), Refused(texts::kSocks5Reasons[2], "", "0")},  // closed right after the code
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reply[1]));
        ScriptedPeer peer;
        peer.Expect(4).Send(kNoAuth).Expect(10).Send(c.reply);
        peer.Start();
        Socks5Proxy proxy("127.0.0.1", peer.Port());
        proxy.SetReplyTimeout(300ms);
        const auto inner = InnerOf([&] { proxy.CreateConnection("127.0.0.9", 21); });
        EXPECT_EQ(Socks5MessageOf(inner), c.inner);
        EXPECT_EQ(peer.Finish(), "");
    }
}

TEST(Socks5ProxyTest, RepliesAreReadByTheirDeclaredLengthsOnly) {
    struct Case {
        const char* name;
        std::string reply;
        std::size_t piece;
    };
    // The piece sizes put the cuts in awkward places. With 3, the name's length byte comes in the
    // second piece; with 5, the first piece ends after one byte of the IPv6 address; with 1, no
    // field longer than a byte arrives whole.
    const Case cases[] = {
        {"IPv4 in one piece", kSucceeded, 64},
        {"IPv4 byte by byte", kSucceeded, 1},
        {"name", Bytes({5, 0, 0, 3, 7}) + "gateway" + Bytes({0, 21}), 3},
        {"IPv6", Bytes({5, 0, 0, 4, 0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 21}), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer;
        // The method choice and the reply each arrive glued to what follows them.
        peer.Expect(4)
            .Send(kNoAuth)
            .Expect(10)
            .SendPieces(c.reply + std::string(kGreeting), c.piece, 2ms)
            .Echo();
        peer.Start();
        Socks5Proxy proxy("127.0.0.1", peer.Port());
        // The greeting was sent right behind the reply. A connector that read past the reply's
        // declared end would have taken part of it, and the tunnel check would miss those bytes.
        ExpectWorkingTunnel(*proxy.CreateConnection("127.0.0.9", 21));
    }
}

TEST(Socks5ProxyTest, UnreadableSilentAndCutShortReplies) {
    struct Case {
        const char* name;
        std::function<void(ScriptedPeer&)> script;
        std::string inner;
    };
    // Scripts that fall silent end with WaitForClose, which keeps the connection open until the
    // connector gives up, so they lead to the timeout text. Scripts that end after a partial Send
    // close the connection and lead to kClosedMidReply. An unknown kind is an error on success,
    // unlike in a refusal, since the length of the address and thus the start of the tunnel's data
    // cannot be told. The refusal with version 4 shows that the version is judged before the code.
    const Case cases[] = {
        {"unknown kind on success",
         [](ScriptedPeer& p) {
             p.Expect(4).Send(kNoAuth).Expect(10).Send(Bytes({5, 0, 0, 9, 1, 2}));
         },
         texts::Format(texts::kSocks5BadAddressKind, {"9"})},
        {"silent after the offer", [](ScriptedPeer& p) { p.Expect(4).WaitForClose(); },
         std::string(texts::kSocks5Timeout)},
        {"silent after the request",
         [](ScriptedPeer& p) { p.Expect(4).Send(kNoAuth).Expect(10).WaitForClose(); },
         std::string(texts::kSocks5Timeout)},
        {"stall inside the address",
         [](ScriptedPeer& p) {
             p.Expect(4).Send(kNoAuth).Expect(10).Send(Bytes({5, 0, 0, 1, 127})).WaitForClose();
         },
         std::string(texts::kSocks5Timeout)},
        {"closed inside the address",
         [](ScriptedPeer& p) {
             p.Expect(4).Send(kNoAuth).Expect(10).Send(Bytes({5, 0, 0, 1, 127}));
         },
         std::string(texts::kClosedMidReply)},
        {"closed inside the method choice", [](ScriptedPeer& p) { p.Expect(4).Send(Bytes({5})); },
         std::string(texts::kClosedMidReply)},
        // Another version byte is not a SOCKS5 reply, whatever the rest of it says.
        {"method choice of another version",
         [](ScriptedPeer& p) {
             p.Expect(4).Send(Bytes({4, 0})).WaitForClose();
         },
         texts::Format(texts::kSocks5BadVersion, {"4"})},
        {"success of another version",
         [](ScriptedPeer& p) {
             p.Expect(4).Send(kNoAuth).Expect(10).Send(Bytes({0, 0, 0, 1, 127, 0, 0, 1, 0x04, 0x00}));
         },
         texts::Format(texts::kSocks5BadVersion, {"0"})},
        {"refusal of another version",
         [](ScriptedPeer& p) {
             p.Expect(4).Send(kNoAuth).Expect(10).Send(Bytes({4, 5, 0, 1, 0, 0, 0, 0, 0, 0}));
         },
         texts::Format(texts::kSocks5BadVersion, {"4"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer;
        c.script(peer);
        peer.Start();
        Socks5Proxy proxy("127.0.0.1", peer.Port());
        // The silent cases last as long as this timeout, so it is kept short.
        proxy.SetReplyTimeout(300ms);
        EXPECT_EQ(Socks5MessageOf(InnerOf([&] { proxy.CreateConnection("127.0.0.9", 21); })), c.inner);
        EXPECT_EQ(peer.Finish(), "");
    }
}

TEST(Socks5ProxyTest, OverlongFieldsAreRefusedNotCut) {
    struct Case {
        const char* name;
        std::string user;
        std::string password;
        std::string destination;
        std::string inner;
    };
    // One byte more than a length byte can express.
    const std::string longText(256, 'x');
    const Case cases[] = {
        {"user name", longText, "pw", "127.0.0.9",
         texts::Format(texts::kSocks5CredentialTooLong, {"user name"})},
        {"password", "user", longText, "127.0.0.9",
         texts::Format(texts::kSocks5CredentialTooLong, {"password"})},
        {"destination name", "user", "pw", longText + ".example", std::string(texts::kSocks5HostTooLong)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // True for the destination case alone, whose name has 256 + 8 = 264 bytes. The other two
        // cases stop at the credentials.
        const bool reachesTheRequest = c.destination.size() > 255;
        ScriptedPeer peer;
        // The sub-negotiation is three bytes of version and lengths, 4 for "user" and 2 for "pw".
        if (reachesTheRequest) peer.Expect(4).Send(Bytes({5, 2})).Expect(3 + 4 + 2).Send(Bytes({1, 0}));
        peer.WaitForClose();
        peer.Start();
        Socks5Proxy proxy("127.0.0.1", peer.Port(), c.user, c.password);
        const auto inner = InnerOf([&] { proxy.CreateConnection(c.destination, 21); });
        EXPECT_EQ(Socks5MessageOf(inner), c.inner);
        EXPECT_EQ(peer.Finish(), "");
        // Credentials are checked before the first byte; the destination before the request.
        EXPECT_EQ(peer.Received(),
                  reachesTheRequest ? kOffer + Bytes({1, 4}) + "user" + Bytes({2}) + "pw" : "");
    }
    // 255 is the largest length that fits. The sub-negotiation then has 3 + 2 * 255 = 513 bytes
    // and must be accepted.
    const std::string longest(255, 'y');
    ScriptedPeer edge;
    edge.Expect(4).Send(Bytes({5, 2})).Expect(3 + 2 * 255).Send(Bytes({1, 0})).Expect(10).Send(kSucceeded);
    edge.Start();
    Socks5Proxy fits("127.0.0.1", edge.Port(), longest, longest);
    EXPECT_NO_THROW(fits.CreateConnection("127.0.0.9", 21));
    EXPECT_EQ(edge.Finish(), "");
}

TEST(Socks5ProxyTest, PeerMicrosocksWithoutAuthentication) {
    HALVEX_REQUIRE_PROGRAM(microsocks, "microsocks");
    EchoServer server{std::string(kGreeting)};
    const auto proxy = StartMicrosocks(microsocks);
    Socks5Proxy connector("127.0.0.1", proxy->Port());
    ExpectWorkingTunnel(*connector.CreateConnection("127.0.0.1", server.Port()));
    ExpectWorkingTunnel(*connector.CreateConnection("localhost", server.Port()));  // resolved by the proxy

    // The listener picks out a port and gives it up at the end of the block, so that nothing
    // listens there when the proxy tries to connect.
    int closedPort;
    {
        kavrin::net::stream::TcpListener gone("127.0.0.1", testsupport::TestListenPort());
        closedPort = gone.Port();
    }
    const auto inner = InnerOf([&] { connector.CreateConnection("127.0.0.1", closedPort); });
    // The text is searched for the reason and not compared whole, because it also holds the
    // address and port that the real proxy reports.
    EXPECT_NE(Socks5MessageOf(inner).find(texts::kSocks5Reasons[5]), std::string::npos);
}

TEST(Socks5ProxyTest, PeerMicrosocksWithUserNameAuthentication) {
    HALVEX_REQUIRE_PROGRAM(microsocks, "microsocks");
    EchoServer server{std::string(kGreeting)};
    const auto proxy = StartMicrosocks(microsocks, "halvex", "tunnel-pass");
    Socks5Proxy connector("127.0.0.1", proxy->Port(), "halvex", "tunnel-pass");
    ExpectWorkingTunnel(*connector.CreateConnection("127.0.0.1", server.Port()));

    // The same connector is used again, so the new password must take effect on the next connect.
    connector.SetProxyPassword("wrong-pass");
    EXPECT_EQ(Socks5MessageOf(InnerOf([&] { connector.CreateConnection("127.0.0.1", server.Port()); })),
              texts::kSocks5AuthRefused);

    Socks5Proxy anonymous("127.0.0.1", proxy->Port());
    const auto inner =
        Socks5MessageOf(InnerOf([&] { anonymous.CreateConnection("127.0.0.1", server.Port()); }));
    // Both methods are offered even without credentials, so the proxy may pick method 2 or refuse
    // the offer. Either message is a right outcome.
    EXPECT_TRUE(inner == texts::kSocks5NeedsCredentials || inner == texts::kSocks5NoMethod) << inner;
}

TEST(Socks5ProxyTest, PeerDanteGrantsSocks5AndRefusesByRule) {
    HALVEX_REQUIRE_PROGRAM(danted, "danted");
    HALVEX_SKIP_WHERE_DANTE_CANNOT_START();
    EchoServer server{std::string(kGreeting)};
    // This server is really listening, so a failed connect to it comes from the proxy's rule and
    // not from a closed port.
    EchoServer blocked{std::string(kGreeting)};
    const auto proxy = StartDante(danted, blocked.Port());
    Socks5Proxy connector("127.0.0.1", proxy->Port());
    ExpectWorkingTunnel(*connector.CreateConnection("127.0.0.1", server.Port()));

    const auto inner =
        Socks5MessageOf(InnerOf([&] { connector.CreateConnection("127.0.0.1", blocked.Port()); }));
    EXPECT_NE(inner.find(texts::kSocks5Reasons[2]), std::string::npos) << inner;
    // The refusal must come before the proxy reaches out to the destination.
    EXPECT_EQ(blocked.Connections(), 0);
}
