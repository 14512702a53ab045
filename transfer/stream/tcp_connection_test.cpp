#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "testsupport/loopback_ports.h"
#include "testsupport/test_ports.h"
#include "transfer/stream/ip_address.h"
#include "transfer/stream/stream_errors.h"
#include "transfer/stream/tcp_connection.h"
#include "transfer/stream/tcp_listener.h"
#include "transfer/testpeer/echo_server.h"
#include "transfer/testpeer/fixed_resolver.h"
#include "transfer/testpeer/peer_process.h"
#include "transfer/testpeer/slow_resolver.h"

using namespace kavrin::net::stream;
using namespace std::chrono_literals;
using kavrin::net::testpeer::ConnectsTo;
using kavrin::net::testpeer::ConnectsUnderWay;
using kavrin::net::testpeer::EchoServer;
using kavrin::net::testpeer::FixedResolver;
using kavrin::net::testpeer::FreeLoopbackPort;
using kavrin::net::testpeer::SlowResolver;
using testsupport::RefusingPort;
using testsupport::UnansweredPort;

namespace {

std::string ReadText(Stream& stream, std::size_t bytes) {
    std::string text(bytes, '\0');
    ReadExactly(stream, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(text.data()), bytes));
    return text;
}

// A connected pair over loopback: the client side and the server's accepted side.
struct Pair {
    TcpListener listener{"127.0.0.1", testsupport::TestListenPort()};
    TcpConnection client;
    TcpConnectionPtr server;
    Pair() {
        client.Connect("127.0.0.1", listener.Port());
        server = listener.Accept(5s);
    }
};

// Waits (5 s at most) until the peer's FIN or reset has reached the connection's socket.
bool EndOfPeerArrived(TcpConnection& connection) {
    pollfd entry{connection.NativeHandle(), POLLRDHUP, 0};
    return poll(&entry, 1, 5000) > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// Whether the thread sleeps in poll(2) now, as a blocked read, accept or connect does.
bool SleepsInPoll(pid_t thread) {
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    if (!(in >> number)) return false;
#ifdef SYS_poll
    if (number == SYS_poll) return true;
#endif
    return number == SYS_ppoll;
}

// Waits (5 s at most) until the thread sleeps in poll(2).
bool BlockedInPoll(pid_t thread) {
    for (int i = 0; i < 1000; ++i) {
        if (SleepsInPoll(thread)) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// A connect that a shutdown cut short failed as cancelled, not by its time-out.
void ExpectCancelled(const std::exception_ptr& failure) {
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const SocketTimeoutException&) {
        ADD_FAILURE() << "the connect ran into its time-out";
    } catch (const SocketException& error) {
        EXPECT_EQ(error.ErrorCode(), ECANCELED) << error.what();
    }
}

}  // namespace

TEST(IpAddressTest, ParsesOnlyStrictLiterals) {
    struct Case {
        const char* text;
        bool valid;
        IpAddress::Family family;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"127.0.0.1", true, IpAddress::Family::V4, {127, 0, 0, 1}},
        {"192.168.1.20", true, IpAddress::Family::V4, {192, 168, 1, 20}},
        {"::1", true, IpAddress::Family::V6, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"::ffff:1.2.3.4",
         true,
         IpAddress::Family::V6,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 1, 2, 3, 4}},
        {"1.2.3", false, {}, {}},
        {"256.1.1.1", false, {}, {}},
        {"127.0.0.1 ", false, {}, {}},
        {"localhost", false, {}, {}},
        {"", false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = IpAddress::Parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(parsed->AddressFamily(), c.family);
        EXPECT_EQ(std::vector<std::uint8_t>(parsed->Bytes().begin(), parsed->Bytes().end()), c.bytes);
        EXPECT_EQ(IpAddress::Parse(parsed->ToString()), parsed);
    }
}

TEST(IpAddressTest, ResolvesNamesAndFailsOnMalformedOnes) {
    const auto addresses = ResolveHost("localhost", IpAddress::Family::V4);
    ASSERT_FALSE(addresses.empty());
    EXPECT_EQ(addresses.front().ToString(), "127.0.0.1");
    // An empty label is refused by the resolver itself, without asking a name server.
    EXPECT_THROW(ResolveHost("bad..name"), HostResolutionException);
}

TEST(TcpConnectionTest, CarriesGreetingAndEchoBothWays) {
    EchoServer server("220 ready\r\n");
    TcpConnection connection;
    connection.Connect("localhost", server.Port());
    ASSERT_TRUE(connection.WaitReadable(5s));
    EXPECT_EQ(ReadText(connection, 11), "220 ready\r\n");
    EXPECT_FALSE(connection.DataAvailable());

    std::string big(200000, 'x');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    std::thread writer([&] { connection.Write(big); });
    EXPECT_EQ(ReadText(connection, big.size()), big);
    writer.join();

    const auto remote = connection.RemoteEndpoint();
    ASSERT_TRUE(remote.has_value());
    EXPECT_EQ(remote->address, "127.0.0.1");
    EXPECT_EQ(remote->port, server.Port());
    EXPECT_TRUE(connection.LocalEndpoint().has_value());
}

TEST(TcpConnectionTest, HalfCloseLetsThePeerFinishItsAnswer) {
    EchoServer server;
    TcpConnection connection;
    connection.Connect("127.0.0.1", server.Port());
    connection.Write("last words");
    connection.ShutdownSend();
    // The echo server reads to our end of stream, echoes and half-closes in turn.
    EXPECT_EQ(ReadText(connection, 10), "last words");
    std::uint8_t byte;
    EXPECT_EQ(connection.Read(std::span<std::uint8_t>(&byte, 1)), 0u);
    EXPECT_THROW(connection.Write("more"), SocketException);
}

TEST(TcpConnectionTest, ClosedPeerTestSeesEveryWayAPeerCanGo) {
    struct Case {
        const char* name;
        std::function<void(TcpConnection& server)> act;
        bool connectedBeforeDraining;
        std::size_t pending;
    };
    const Case cases[] = {
        {"idle peer", [](TcpConnection&) {}, true, 0},
        {"peer closed", [](TcpConnection& s) { s.Close(); }, false, 0},
        {"peer half-closed", [](TcpConnection& s) { s.ShutdownSend(); }, false, 0},
        {"peer sent and closed",
         [](TcpConnection& s) {
             s.Write("221 bye\r\n");
             s.Close();
         },
         true, 9},
        {"peer reset",
         [](TcpConnection& s) {
             linger hard{1, 0};
             setsockopt(s.NativeHandle(), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
             s.Close();
         },
         false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pair pair;
        c.act(*pair.server);
        const bool peerEnded = !c.connectedBeforeDraining || c.pending > 0;
        if (peerEnded) {
            ASSERT_TRUE(EndOfPeerArrived(pair.client));
        }
        EXPECT_EQ(pair.client.IsConnected(), c.connectedBeforeDraining);
        if (c.pending > 0) {
            // Unread data keeps the connection "connected" so a reader gets it; then it ends.
            EXPECT_EQ(pair.client.Available(), c.pending);
            ReadText(pair.client, c.pending);
            EXPECT_FALSE(pair.client.IsConnected());
        }
        EXPECT_EQ(pair.client.Available(), 0u);
    }
    TcpConnection never;
    EXPECT_FALSE(never.IsConnected());
    EXPECT_FALSE(never.IsOpen());
}

TEST(TcpConnectionTest, ReadTimeOutLeavesTheConnectionUsable) {
    Pair pair;
    pair.client.SetReceiveTimeout(150ms);
    std::uint8_t buffer[16];
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(pair.client.Read(buffer), SocketTimeoutException);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 140ms);
    EXPECT_FALSE(pair.client.WaitReadable(50ms));

    pair.server->Write("late");
    EXPECT_EQ(ReadText(pair.client, 4), "late");
}

TEST(TcpConnectionTest, WriteTimeOutWhenThePeerStopsReading) {
    Pair pair;
    pair.client.SetSendBufferSize(4096);
    pair.server->SetReceiveBufferSize(4096);
    pair.client.SetSendTimeout(200ms);
    const std::string block(64 * 1024, 'z');
    EXPECT_THROW(
        {
            for (int i = 0; i < 1000; ++i) pair.client.Write(block);
        },
        SocketTimeoutException);
}

TEST(TcpConnectionTest, ConnectFailuresAreSocketErrors) {
    int closedPort;
    {
        TcpListener gone("127.0.0.1", testsupport::TestListenPort());
        closedPort = gone.Port();
    }
    TcpConnection refused;
    try {
        refused.Connect("127.0.0.1", closedPort);
        FAIL() << "connected to a closed port";
    } catch (const SocketTimeoutException&) {
        FAIL() << "a refusal is not a time-out";
    } catch (const SocketException& error) {
        EXPECT_EQ(error.ErrorCode(), ECONNREFUSED);
        EXPECT_NE(std::string(error.what()).find(std::to_string(closedPort)), std::string::npos);
    }
    EXPECT_FALSE(refused.IsOpen());

    TcpConnection unnamed;
    EXPECT_THROW(unnamed.Connect("bad..name", 21), HostResolutionException);
    EXPECT_THROW(unnamed.Connect("127.0.0.1", 0), kavrin::ArgumentException);
    EXPECT_THROW(unnamed.Connect("127.0.0.1", 65536), kavrin::ArgumentException);
}

TEST(TcpConnectionTest, ShutdownFromAnotherThreadWakesABlockedReader) {
    Pair pair;
    std::atomic<std::size_t> result{99};
    std::atomic<pid_t> readerId{0};
    std::thread reader([&] {
        readerId = gettid();
        std::uint8_t buffer[8];
        result = pair.client.Read(buffer);
    });
    while (readerId == 0) std::this_thread::yield();
    EXPECT_TRUE(BlockedInPoll(readerId)) << "the reader never blocked";
    pair.client.Shutdown();
    reader.join();
    EXPECT_EQ(result.load(), 0u);
}

TEST(TcpConnectionTest, ShutdownCutsAConnectShortWhileItWaitsOrBeforeItStarts) {
    UnansweredPort quiet;
    TcpConnection waiting;
    waiting.SetConnectTimeout(20s);
    std::exception_ptr failure;
    std::atomic<pid_t> connectorId{0};
    std::atomic<bool> returned{false};
    std::thread connecting([&] {
        connectorId = gettid();
        try {
            waiting.Connect("127.0.0.1", quiet.Port());
        } catch (...) {
            failure = std::current_exception();
        }
        returned = true;
    });
    // The shutdown is to come while the connect waits for its answer: its request is out and its
    // thread sleeps in poll. A connect that returned first was not waiting.
    bool wasWaiting = false;
    while (!wasWaiting && !returned) {
        wasWaiting = connectorId != 0 && SleepsInPoll(connectorId) && ConnectsTo(quiet.Port());
        if (!wasWaiting) std::this_thread::sleep_for(5ms);
    }
    const auto cut = std::chrono::steady_clock::now();
    waiting.Shutdown();
    connecting.join();
    ASSERT_TRUE(wasWaiting) << "the connect was not waiting when the shutdown came";
    // A bound for a wait that nothing woke, far below the connect's time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - cut, 10s);
    ExpectCancelled(failure);
    EXPECT_FALSE(waiting.IsOpen());
    EXPECT_FALSE(ConnectsTo(quiet.Port()));

    // A shutdown that comes first fails the connect at once, without a try; after Close the
    // object connects again.
    TcpListener open("127.0.0.1", testsupport::TestListenPort());
    TcpConnection early;
    early.Shutdown();
    try {
        early.Connect("127.0.0.1", open.Port());
        ADD_FAILURE() << "connected after a shutdown";
    } catch (const SocketException& error) {
        EXPECT_EQ(error.ErrorCode(), ECANCELED) << error.what();
    }
    EXPECT_THROW(open.Accept(100ms), SocketTimeoutException) << "nothing reached the listener";
    early.Close();
    early.Connect("127.0.0.1", open.Port());
    EXPECT_TRUE(early.IsConnected());
}

// A host name whose resolution takes long (the system's resolver cannot be woken): the connect
// waits for it within its time-out, the resolution counted in, and a shutdown from another
// thread ends the wait at once. A resolution given up on is left to its thread, which holds what
// it needs itself: the connection is gone before it answers, and its answer is released alone.
TEST(TcpConnectionTest, ASlowNameIsResolvedWithinTheConnectTimeOutAndShutdownsReachIt) {
    EchoServer server("hello");
    using Clock = std::chrono::steady_clock;
    {
        SlowResolver resolver(200ms);
        TcpConnection connection;
        connection.SetConnectTimeout(10s);
        connection.Connect("ftp.slow.test", server.Port());
        EXPECT_EQ(ReadText(connection, 5), "hello") << "the name answered in time";
        EXPECT_EQ(SlowResolver::Calls(), 1);
    }
    {
        SlowResolver resolver;
        const auto start = Clock::now();
        auto connection = std::make_unique<TcpConnection>();
        connection->SetConnectTimeout(300ms);
        EXPECT_THROW(connection->Connect("ftp.slow.test", server.Port()), SocketTimeoutException);
        const auto took = Clock::now() - start;
        EXPECT_GE(took, 300ms);
        EXPECT_LT(took, 5s) << "the resolution itself would take two minutes";
        EXPECT_FALSE(connection->IsOpen());
        EXPECT_EQ(HostResolution::Running(), 1) << "the one resolution given up on";
        connection.reset();
        resolver.Release();  // it answers after its connection has gone
    }
    EXPECT_EQ(HostResolution::Running(), 0);

    SlowResolver resolver;
    TcpConnection waiting;
    waiting.SetConnectTimeout(60s);
    std::exception_ptr failure;
    std::thread connecting([&] {
        try {
            waiting.Connect("ftp.slow.test", server.Port());
        } catch (...) {
            failure = std::current_exception();
        }
    });
    ASSERT_TRUE(SlowResolver::WaitForCalls(1, 10s));
    const auto cut = Clock::now();
    waiting.Shutdown();
    connecting.join();
    EXPECT_LT(Clock::now() - cut, 10s) << "far below the connect's time-out";
    ExpectCancelled(failure);
    EXPECT_FALSE(waiting.IsOpen());

    // A shutdown that comes first starts no resolution; an address needs none.
    TcpConnection early;
    early.Shutdown();
    EXPECT_THROW(early.Connect("ftp.slow.test", server.Port()), SocketException);
    EXPECT_EQ(SlowResolver::Calls(), 1);
    TcpConnection numeric;
    numeric.SetConnectTimeout(5s);
    numeric.Connect("127.0.0.1", server.Port());
    EXPECT_EQ(ReadText(numeric, 5), "hello");
    EXPECT_EQ(SlowResolver::Calls(), 1);
}

// One name's addresses, all on the port of a working server on 127.0.0.1: one that never answers
// (127.0.0.2 and 127.0.0.4: a full queue of connections not yet accepted drops every request),
// one that refuses (127.0.0.3) and one that cannot be reached (a multicast address, to which the
// system routes no TCP: the connect fails before a packet goes out).
struct Addresses {
    static constexpr const char* kWorking = "127.0.0.1";
    static constexpr const char* kDead = "127.0.0.2";
    static constexpr const char* kRefusing = "127.0.0.3";
    static constexpr const char* kDeadToo = "127.0.0.4";
    static constexpr const char* kUnreachable = "224.0.0.1";
    EchoServer server{"hello"};
    UnansweredPort dead{kDead, server.Port()};
    RefusingPort refusing{kRefusing, server.Port()};
    UnansweredPort deadToo{kDeadToo, server.Port()};
};

// Every address is tried within the connect's time-out: the next address's attempt starts
// 250 ms after the one before it unless that one has connected, and at once when it has failed;
// the first to connect wins, and the attempts still waiting are closed. A connect that fails
// says what each address met.
TEST(TcpConnectionTest, EveryAddressOfANameIsTriedWithinTheConnectTimeOut) {
    using A = Addresses;
    Addresses addresses;
    struct Case {
        const char* name;
        std::vector<std::string> order;
        std::chrono::milliseconds timeout;
        int error;         // 0: connects
        std::string told;  // what the failure says each address met
        std::chrono::milliseconds atLeast;
        std::chrono::milliseconds below;
    };
    const Case cases[] = {
        {"a dead first address, a working second", {A::kDead, A::kWorking}, 10s, 0, "", 240ms, 2s},
        {"a working first address, a dead second", {A::kWorking, A::kDead}, 10s, 0, "", 0ms, 240ms},
        {"a refusing first address, a working second", {A::kRefusing, A::kWorking}, 10s, 0, "", 0ms, 240ms},
        {"two dead addresses",
         {A::kDead, A::kDeadToo},
         1s,
         ETIMEDOUT,
         "timed out after 1000 ms: 127.0.0.2 gave no answer in time; 127.0.0.4 gave no answer in time",
         1s,
         5s},
        {"dead, refusing and unreachable",
         {A::kDead, A::kRefusing, A::kUnreachable},
         1s,
         ETIMEDOUT,
         "127.0.0.2 gave no answer in time; 127.0.0.3 refused the connection; 224.0.0.1 is unreachable",
         1s,
         5s},
        {"refusing and unreachable",
         {A::kRefusing, A::kUnreachable},
         10s,
         ENETUNREACH,
         "failed: 127.0.0.3 refused the connection; 224.0.0.1 is unreachable (Network is unreachable)",
         0ms,
         240ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FixedResolver resolver(c.order);
        TcpConnection connection;
        connection.SetConnectTimeout(c.timeout);
        const auto start = std::chrono::steady_clock::now();
        try {
            connection.Connect("ftp.dual.test", addresses.server.Port());
            EXPECT_EQ(c.error, 0) << "connected";
            EXPECT_EQ(ReadText(connection, 5), "hello");
        } catch (const SocketException& error) {
            EXPECT_EQ(error.ErrorCode() == 0 ? ETIMEDOUT : error.ErrorCode(), c.error) << error.what();
            EXPECT_EQ(dynamic_cast<const SocketTimeoutException*>(&error) != nullptr, c.error == ETIMEDOUT);
            EXPECT_NE(std::string(error.what()).find("connecting to ftp.dual.test:"), std::string::npos);
            EXPECT_NE(std::string(error.what()).find(c.told), std::string::npos) << error.what();
            EXPECT_FALSE(connection.IsOpen());
        }
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GE(took, c.atLeast);
        EXPECT_LT(took, c.below);
        EXPECT_EQ(ConnectsUnderWay(addresses.server.Port()), 0) << "an attempt was left waiting";
    }
    // A name the resolver does not know is no address tried.
    const FixedResolver none({});
    TcpConnection unnamed;
    EXPECT_THROW(unnamed.Connect("ftp.dual.test", addresses.server.Port()), HostResolutionException);
}

// A shutdown ends every attempt still waiting, and starts no more: while the first address
// waits alone (the working second is never tried), and while two wait side by side.
TEST(TcpConnectionTest, AShutdownEndsEveryAttemptStillWaiting) {
    using A = Addresses;
    TcpListener working(A::kWorking, testsupport::TestListenPort());
    UnansweredPort dead(A::kDead, working.Port());
    UnansweredPort deadToo(A::kDeadToo, working.Port());
    struct Case {
        const char* name;
        std::vector<std::string> order;
        int waiting;  // attempts under way when the shutdown comes
    };
    const Case cases[] = {
        {"a dead first address, a working second", {A::kDead, A::kWorking}, 1},
        {"two dead addresses", {A::kDead, A::kDeadToo}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FixedResolver resolver(c.order);
        TcpConnection connection;
        connection.SetConnectTimeout(20s);
        std::exception_ptr failure;
        std::atomic<bool> returned{false};
        std::thread connecting([&] {
            try {
                connection.Connect("ftp.dual.test", working.Port());
            } catch (...) {
                failure = std::current_exception();
            }
            returned = true;
        });
        // The first attempt alone lasts 250 ms: the shutdown comes as soon as it is seen.
        while (!returned && ConnectsUnderWay(working.Port()) < c.waiting) std::this_thread::sleep_for(1ms);
        const auto cut = std::chrono::steady_clock::now();
        connection.Shutdown();
        connecting.join();
        EXPECT_LT(std::chrono::steady_clock::now() - cut, 5s) << "far below the connect's time-out";
        ExpectCancelled(failure);
        EXPECT_FALSE(connection.IsOpen());
        EXPECT_EQ(ConnectsUnderWay(working.Port()), 0) << "an attempt was left waiting";
        EXPECT_THROW(working.Accept(400ms), SocketTimeoutException)
            << "an attempt started after the shutdown";
    }
}

// One row's addresses of both families, each a socket of its own at the row's own port: live
// (a listener), dead (never answers) or refusing.
class MixedAddresses {
public:
    enum class Kind { Live, Dead, Refusing };
    struct Address {
        std::string text;
        Kind kind;
    };

    explicit MixedAddresses(const std::vector<Address>& addresses) {
        // Another program may hold the port on one of the addresses: a few ports are tried.
        for (int attempt = 0;; ++attempt) {
            try {
                Bind(addresses, FreeLoopbackPort());
                return;
            } catch (const std::exception&) {
                live_.reset();
                dead_.clear();
                refusing_.clear();
                if (attempt == 4) throw;
            }
        }
    }
    int Port() const { return port_; }
    TcpListener& Live() { return *live_; }

private:
    void Bind(const std::vector<Address>& addresses, int port) {
        port_ = port;
        for (const Address& address : addresses) {
            switch (address.kind) {
                case Kind::Live:
                    live_.emplace(address.text, port);
                    break;
                case Kind::Dead:
                    dead_.push_back(std::make_unique<testsupport::UnansweredPort>(address.text, port));
                    break;
                case Kind::Refusing:
                    refusing_.push_back(std::make_unique<testsupport::RefusingPort>(address.text, port));
                    break;
            }
        }
    }

    int port_ = 0;
    std::optional<TcpListener> live_;
    std::vector<std::unique_ptr<testsupport::UnansweredPort>> dead_;
    std::vector<std::unique_ptr<testsupport::RefusingPort>> refusing_;
};

// The addresses are tried with the first address's family first, then the families in turn: the
// live address connects when its turn in that order comes, 250 ms after the attempt before it
// unless an attempt before it was refused, which hands over at once. A shutdown while the first
// attempts wait ends the connect at once, with the live address never tried.
TEST(TcpConnectionTest, AddressesOfBothFamiliesAreTriedInTurn) {
    using Kind = MixedAddresses::Kind;
    const MixedAddresses::Address live4{"127.0.0.1", Kind::Live}, dead4{"127.0.0.2", Kind::Dead},
        deadToo4{"127.0.0.3", Kind::Dead}, refusing4{"127.0.0.4", Kind::Refusing}, live6{"::1", Kind::Live},
        dead6{"::1", Kind::Dead}, refusing6{"::1", Kind::Refusing};
    struct Case {
        const char* name;
        std::vector<MixedAddresses::Address> resolved;  // the resolver's order
        int turn;                                       // the live address's in the order of trying
        int refusalsBefore;
    };
    const Case cases[] = {
        {"live IPv4 alone", {live4}, 1, 0},
        {"live IPv6, then dead IPv4", {live6, dead4}, 1, 0},
        {"dead IPv4, then live IPv4", {dead4, live4}, 2, 0},
        {"refusing IPv4, then live IPv4", {refusing4, live4}, 2, 1},
        {"dead IPv6, then live IPv4", {dead6, live4}, 2, 0},
        {"two dead IPv4, then live IPv6: the IPv6 goes second", {dead4, deadToo4, live6}, 2, 0},
        {"dead IPv4, refusing IPv6, dead and live IPv4", {dead4, refusing6, deadToo4, live4}, 4, 1},
        {"refusing IPv6, two dead and a live IPv4", {refusing6, dead4, deadToo4, live4}, 4, 1},
    };
    const bool ipv6 = testsupport::Ipv6LoopbackAvailable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> order;
        bool needsIpv6 = false;
        for (const auto& address : c.resolved) {
            order.push_back(address.text);
            needsIpv6 = needsIpv6 || address.text == "::1";
        }
        if (needsIpv6 && !ipv6) {
            std::printf("skipped (::1 cannot be bound here): %s\n", c.name);
            continue;
        }
        MixedAddresses addresses(c.resolved);
        const FixedResolver resolver(order);
        const auto expected = (c.turn - 1) * 240ms - c.refusalsBefore * 250ms;
        {
            TcpConnection connection;
            connection.SetConnectTimeout(10s);
            const auto start = std::chrono::steady_clock::now();
            connection.Connect("ftp.dual.test", addresses.Port());
            const auto took = std::chrono::steady_clock::now() - start;
            ASSERT_TRUE(connection.RemoteEndpoint());
            EXPECT_EQ(connection.RemoteEndpoint()->address, addresses.Live().Address());
            EXPECT_GE(took, expected);
            // At once when it is the first attempt; otherwise at its turn, give or take a
            // scheduling margin (the resolver's order would come a turn of 250 ms later or more).
            EXPECT_LT(took, expected > 0ms ? expected + 200ms : 200ms);
            EXPECT_EQ(ConnectsUnderWay(addresses.Port()), 0) << "an attempt was left waiting";
            std::printf(
                "%s: connected after %lld ms\n", c.name,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
            addresses.Live().Accept(1s);  // out of the way of the quit's check below
        }
        if (expected <= 0ms) continue;  // nothing to cut short

        TcpConnection connection;
        connection.SetConnectTimeout(20s);
        std::exception_ptr failure;
        std::thread connecting([&] {
            try {
                connection.Connect("ftp.dual.test", addresses.Port());
            } catch (...) {
                failure = std::current_exception();
            }
        });
        std::this_thread::sleep_for(100ms);
        const auto cut = std::chrono::steady_clock::now();
        connection.Shutdown();
        connecting.join();
        EXPECT_LT(std::chrono::steady_clock::now() - cut, 500ms);
        ExpectCancelled(failure);
        EXPECT_EQ(ConnectsUnderWay(addresses.Port()), 0) << "an attempt was left waiting";
        EXPECT_THROW(addresses.Live().Accept(400ms), SocketTimeoutException) << "the live address was tried";
    }
}

TEST(TcpConnectionTest, AdoptsAConnectedSocket) {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    TcpConnection left(ends[0]);
    TcpConnection right(ends[1]);
    left.Write("ping");
    EXPECT_EQ(ReadText(right, 4), "ping");
    EXPECT_FALSE(left.RemoteEndpoint().has_value());  // not an IP socket
    EXPECT_THROW(TcpConnection(-1), kavrin::ArgumentException);
}

TEST(TcpListenerTest, AcceptTimesOutAndStopWakesAWaiter) {
    TcpListener listener("127.0.0.1", testsupport::TestListenPort());
    EXPECT_GT(listener.Port(), 0);
    EXPECT_THROW(listener.Accept(100ms), SocketTimeoutException);

    std::atomic<bool> woke{false};
    std::atomic<pid_t> waiterId{0};
    std::thread waiter([&] {
        waiterId = gettid();
        try {
            listener.Accept();
        } catch (const SocketException&) {
            woke = true;
        }
    });
    while (waiterId == 0) std::this_thread::yield();
    EXPECT_TRUE(BlockedInPoll(waiterId)) << "the acceptor never blocked";
    listener.Stop();
    waiter.join();
    EXPECT_TRUE(woke.load());
}

TEST(TcpListenerTest, APortInUseIsReportedAsSuch) {
    TcpListener first("127.0.0.1", testsupport::TestListenPort());
    try {
        TcpListener second("127.0.0.1", first.Port());
        FAIL() << "two listeners on one port";
    } catch (const SocketException& error) {
        EXPECT_EQ(error.ErrorCode(), EADDRINUSE);
    }
}
