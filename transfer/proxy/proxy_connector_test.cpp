/*
 * Checks the HTTP CONNECT, SOCKS4, SOCKS4a and SOCKS5 connectors from the outside: construction,
 * argument errors, wrapping of failures, ownership of the connection, and background connects.
 * Where a proxy has to answer, a ScriptedPeer is given its byte exchange first, then started, and
 * the connector is pointed at its port. Blocking connects are judged by the returned connection or
 * the exception, background ones through Completions, which a test waits on before it reads the
 * results. Tests that need no answer use a missing host, a bad argument or a port nobody listens
 * on.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>

#include "foundation/common/errors.h"
#include "platform/base/console.h"
#include "testsupport/test_ports.h"
#include "transfer/proxy/http_connect_proxy.h"
#include "transfer/proxy/proxy_exception.h"
#include "transfer/proxy/proxy_factory.h"
#include "transfer/proxy/proxy_test_peers.h"
#include "transfer/proxy/proxy_util.h"
#include "transfer/proxy/socks4_proxy.h"
#include "transfer/proxy/socks5_proxy.h"
#include "transfer/proxy/texts.h"
#include "transfer/stream/stream_errors.h"
#include "transfer/testpeer/echo_server.h"
#include "transfer/testpeer/scripted_peer.h"

using namespace kavrin::net::proxy;
using namespace kavrin::net::proxy::testing;
using kavrin::net::stream::TcpConnection;
using kavrin::net::testpeer::EchoServer;
using kavrin::net::testpeer::ScriptedPeer;
using namespace std::chrono_literals;

namespace {

// Collects background completions and lets the test wait for the first.
struct Completions {
    // Guards both lists, since a handler may run on another thread than the test. Tests index the
    // lists without it only after WaitFor has returned, when no further completion is due.
    std::mutex mutex;
    std::condition_variable changed;
    // Error and cancelled flag of a completion, in order of arrival; the same index in connections
    // belongs to the same completion.
    std::vector<std::pair<std::exception_ptr, bool>> seen;
    // Holding the pointer keeps the tunnel usable after the event arguments are gone. The entry is
    // null when the connect failed.
    std::vector<TcpConnectionPtr> connections;

    // The handler captures this object, which must therefore outlive the last completion.
    CreateConnectionAsyncCompletedHandler Handler() {
        return [this](IProxyConnector&, const CreateConnectionAsyncCompletedEventArgs& arguments) {
            std::lock_guard lock(mutex);
            seen.emplace_back(arguments.Error(), arguments.Cancelled());
            connections.push_back(arguments.ProxyConnection());
            // Notified with the mutex still held, so a woken test cannot go on before both lists
            // have their entry.
            changed.notify_all();
        };
    }
    bool WaitFor(std::size_t count, std::chrono::milliseconds timeout = 10s) {
        std::unique_lock lock(mutex);
        // The predicate also covers a completion that came before the wait, and spurious wake-ups.
        // It accepts more than count entries, so a test for exactly one report must check Count as
        // well.
        return changed.wait_for(lock, timeout, [&] { return seen.size() >= count; });
    }
    std::size_t Count() {
        std::lock_guard lock(mutex);
        return seen.size();
    }
};

// The error must not be null, because rethrowing a null pointer is undefined. ProxyException is
// caught first: it is a std::exception too, and the second branch would lose the messages of its
// inner errors.
std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ProxyException& proxy) {
        return proxy.FullMessage();
    } catch (const std::exception& other) {
        return other.what();
    }
}

// A SOCKS5 peer that grants one connect without authentication and then echoes.
void GrantSocks5(ScriptedPeer& peer) {
    peer.Expect(4).Send(Bytes({5, 0})).Expect(10).Send(Bytes({5, 0, 0, 1, 127, 0, 0, 1, 0, 21})).Echo();
}

// A SOCKS5 peer that holds its answer to the greeting until the test releases it: the connect
// runs until then.
void GrantSocks5WhenReleased(ScriptedPeer& peer) {
    // Hold stands between reading the greeting and answering it, so the connector is already
    // waiting for a reply when the test acts. There is no echo step: these tests look at the
    // completion, not at tunnel data.
    peer.Expect(4).Hold().Send(Bytes({5, 0})).Expect(10).Send(Bytes({5, 0, 0, 1, 127, 0, 0, 1, 0, 21}));
}

}  // namespace

TEST(ProxyConnectorTest, ConstructorsSetWhatTheyAreGivenWithTheProtocolsDefaults) {
    const auto connection = std::make_shared<TcpConnection>();
    HttpConnectProxy http("proxy.test");
    Socks4Proxy socks4("proxy.test", "alice");
    Socks4aProxy socks4a("proxy.test", 3128, "bob");
    Socks5Proxy socks5("proxy.test", "carol", "secret");
    Socks5Proxy bare;
    Socks4Proxy overConnection(connection);

    EXPECT_EQ(http.ProxyPort(), 8080);
    EXPECT_EQ(socks4.ProxyPort(), 1080);
    EXPECT_EQ(socks4.ProxyUserId(), "alice");
    EXPECT_EQ(socks4a.ProxyPort(), 3128);
    EXPECT_EQ(socks4a.ProxyUserId(), "bob");
    EXPECT_EQ(socks5.ProxyPort(), 1080);
    EXPECT_EQ(socks5.ProxyUserName(), "carol");
    EXPECT_EQ(socks5.ProxyPassword(), "secret");
    EXPECT_EQ(bare.ProxyHost(), "");
    // Without a host the port stays 0; the protocol's default of 1080 comes only with the
    // constructors that take a host.
    EXPECT_EQ(bare.ProxyPort(), 0);
    // An absent user name is distinct from an empty one, hence the optional.
    EXPECT_FALSE(bare.ProxyUserName().has_value());
    EXPECT_EQ(overConnection.TcpConnection(), connection);
    EXPECT_EQ(overConnection.ProxyHost(), "");

    // Display names: 4, 6, 7 and 6 characters.
    EXPECT_EQ(http.ProxyName(), "HTTP");
    EXPECT_EQ(socks4.ProxyName(), "SOCKS4");
    EXPECT_EQ(socks4a.ProxyName(), "SOCKS4a");
    EXPECT_EQ(socks5.ProxyName(), "SOCKS5");

    // Setters store without checks.
    bare.SetProxyPort(99999);
    // The range is checked when connecting, not here; the test with port 70000 below relies on
    // that.
    EXPECT_EQ(bare.ProxyPort(), 99999);
    EXPECT_EQ(bare.ReplyTimeout(), 15000ms);
}

// Constructors check at once, unlike the setters. An empty host counts as a missing argument and
// gives the same exception type as a null connection.
TEST(ProxyConnectorTest, ConstructorArgumentErrors) {
    EXPECT_THROW(HttpConnectProxy{TcpConnectionPtr()}, kavrin::ArgumentNullException);
    EXPECT_THROW(Socks5Proxy(""), kavrin::ArgumentNullException);
    EXPECT_THROW(Socks4Proxy("", "user"), kavrin::ArgumentNullException);
    // The values lie just outside the valid range 1 to 65535, whose upper end is accepted below.
    for (const int port : {0, -1, 65536}) {
        SCOPED_TRACE(port);
        EXPECT_THROW(HttpConnectProxy("proxy.test", port), kavrin::ArgumentOutOfRangeException);
        EXPECT_THROW(Socks4aProxy("proxy.test", port, ""), kavrin::ArgumentOutOfRangeException);
        EXPECT_THROW(Socks5Proxy("proxy.test", port, "u", "p"), kavrin::ArgumentOutOfRangeException);
    }
    EXPECT_NO_THROW(Socks5Proxy("proxy.test", 65535, "", ""));  // empty credentials are accepted
}

TEST(ProxyConnectorTest, FactoryPicksTheClassAndPassesCredentialsAsEachProtocolTakesThem) {
    const ProxyFactory factory;
    struct Case {
        ProxyKind kind;
        std::string name;
    };
    for (const auto& c : {Case{ProxyKind::Http, "HTTP"}, Case{ProxyKind::Socks4, "SOCKS4"},
                          Case{ProxyKind::Socks4a, "SOCKS4a"}, Case{ProxyKind::Socks5, "SOCKS5"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(factory.CreateProxy(c.kind)->ProxyName(), c.name);
        // The factory adds no default port either: a connector made from the kind alone reports 0,
        // not 8080 or 1080.
        EXPECT_EQ(factory.CreateProxy(c.kind)->ProxyPort(), 0);
        // An unconnected connection is enough, as only the identity of the pointer is compared.
        const auto connection = std::make_shared<TcpConnection>();
        EXPECT_EQ(factory.CreateProxy(c.kind, connection)->TcpConnection(), connection);
        const auto withPort = factory.CreateProxy(c.kind, "proxy.test", 3128);
        EXPECT_EQ(withPort->ProxyHost(), "proxy.test");
        EXPECT_EQ(withPort->ProxyPort(), 3128);
        const auto full = factory.CreateProxy(c.kind, connection, "proxy.test", 3128, "user", "pass");
        EXPECT_EQ(full->TcpConnection(), connection);
        EXPECT_EQ(full->ProxyName(), c.name);
    }
    // The cast to Socks4Proxy succeeds for kind Socks4a because Socks4aProxy derives from it, so
    // one check of the user id covers the shared part.
    const auto socks4 = std::dynamic_pointer_cast<Socks4Proxy>(
        factory.CreateProxy(ProxyKind::Socks4a, "p", 1, "user", "pass"));
    ASSERT_NE(socks4, nullptr);
    EXPECT_EQ(socks4->ProxyUserId(), "user");
    const auto socks5 = std::dynamic_pointer_cast<Socks5Proxy>(
        factory.CreateProxy(ProxyKind::Socks5, "p", 1, "user", "pass"));
    EXPECT_EQ(socks5->ProxyUserName(), "user");
    EXPECT_EQ(socks5->ProxyPassword(), "pass");

    EXPECT_THROW(factory.CreateProxy(ProxyKind::None), kavrin::ArgumentOutOfRangeException);
    try {
        // The cast makes a value no enumerator has. It must fail differently from None: with a
        // ProxyException whose text contains the number.
        factory.CreateProxy(static_cast<ProxyKind>(7), "p", 1);
        FAIL() << "kind 7 accepted";
    } catch (const ProxyException& error) {
        EXPECT_NE(std::string(error.what()).find('7'), std::string::npos);
    }
}

TEST(ProxyConnectorTest, ProxyUtilNamesTheRemoteEndOrNothing) {
    EchoServer server;
    const auto connection = std::make_shared<TcpConnection>();
    // Never connected, null and closed all give an empty text instead of an exception, so the
    // helpers can be used while an error message is being built.
    EXPECT_EQ(ProxyUtil::RemoteHostText(connection), "");
    EXPECT_EQ(ProxyUtil::RemotePortText(TcpConnectionPtr()), "");
    connection->Connect("127.0.0.1", server.Port());
    EXPECT_EQ(ProxyUtil::RemoteHostText(connection), "127.0.0.1");
    EXPECT_EQ(ProxyUtil::RemotePortText(connection), std::to_string(server.Port()));
    connection->Close();
    EXPECT_EQ(ProxyUtil::RemotePortText(connection), "");
}

TEST(ProxyConnectorTest, MissingProxyHostOrPortIsWrappedBySocksAndNotByHttp) {
    Socks5Proxy socks;
    try {
        socks.CreateConnection("ftp.example", 21);
        FAIL();
    } catch (const ProxyException& error) {
        // Both sides of the colon are blank, even though the port property holds 0.
        EXPECT_EQ(error.Message(), "Connecting through the proxy : failed.");
        ASSERT_TRUE(error.InnerException());
        EXPECT_EQ(MessageOf(error.InnerException()), texts::kProxyHostMissing);
    }
    socks.SetProxyHost("127.0.0.1");
    // With the host now set, the host check passes and the port check is reached; 70000 is above
    // 65535.
    socks.SetProxyPort(70000);
    try {
        socks.CreateConnection("ftp.example", 21);
        FAIL();
    } catch (const ProxyException& error) {
        EXPECT_EQ(MessageOf(error.InnerException()), texts::kProxyPortRange);
    }

    HttpConnectProxy http;
    try {
        http.CreateConnection("ftp.example", 21);
        FAIL();
    } catch (const ProxyException& error) {
        // HTTP reports the same text as the outer message, with no inner error, so callers cannot
        // rely on one shape for all protocols.
        EXPECT_EQ(error.Message(), texts::kProxyHostMissing);
        EXPECT_FALSE(error.InnerException());
    }
}

// A bad destination is the caller's mistake and must arrive as the plain argument exception; a
// ProxyException around it would fail these checks.
TEST(ProxyConnectorTest, SocksDestinationArgumentsAreCheckedFirstAndNotWrapped) {
    Socks4Proxy socks4("127.0.0.1", 9);  // nothing listens there: the checks must come first
    Socks5Proxy socks5("127.0.0.1", 9);
    for (IProxyConnector* proxy : std::initializer_list<IProxyConnector*>{&socks4, &socks5}) {
        SCOPED_TRACE(proxy->ProxyName());
        EXPECT_THROW(proxy->CreateConnection("", 21), kavrin::ArgumentNullException);
        EXPECT_THROW(proxy->CreateConnection("ftp.example", 0), kavrin::ArgumentOutOfRangeException);
        EXPECT_THROW(proxy->CreateConnection("ftp.example", 65536), kavrin::ArgumentOutOfRangeException);
    }
}

TEST(ProxyConnectorTest, NetworkFailureReachingTheProxyIsTheInnerError) {
    int closedPort;
    {
        // Listening briefly and closing again yields a port number on which a connect is refused.
        // The number is read before the listener goes out of scope.
        kavrin::net::stream::TcpListener gone("127.0.0.1", testsupport::TestListenPort());
        closedPort = gone.Port();
    }
    HttpConnectProxy http("127.0.0.1", closedPort);
    Socks4Proxy socks4("127.0.0.1", closedPort);
    // Here HTTP and SOCKS agree: both wrap the socket error, although they differ on a missing
    // proxy host.
    for (IProxyConnector* proxy : std::initializer_list<IProxyConnector*>{&http, &socks4}) {
        SCOPED_TRACE(proxy->ProxyName());
        try {
            proxy->CreateConnection("127.0.0.1", 21);
            FAIL();
        } catch (const ProxyException& error) {
            // Must be an ASSERT, since the next statement rethrows the pointer and needs it to be
            // set.
            ASSERT_TRUE(error.InnerException());
            EXPECT_THROW(std::rethrow_exception(error.InnerException()),
                         kavrin::net::stream::SocketException);
        }
    }
}

TEST(ProxyConnectorTest, SuppliedConnectionIsUsedWithoutHostAndLeftOpenOnFailure) {
    {
        ScriptedPeer peer;
        GrantSocks5(peer);
        peer.Start();
        auto supplied = std::make_shared<TcpConnection>();
        supplied->Connect("127.0.0.1", peer.Port());
        Socks5Proxy proxy(supplied);
        // No proxy host or port was given, yet the connect works: the supplied connection takes
        // their place.
        const auto tunnel = proxy.CreateConnection("127.0.0.1", 21);
        EXPECT_EQ(tunnel, supplied);
        EXPECT_EQ(proxy.TcpConnection(), supplied);  // stays set
        tunnel->Write("ping");
        EXPECT_EQ(ReadText(*tunnel, 4), "ping");
    }
    {
        ScriptedPeer peer;
        // Method 0xff means that none of the offered methods is acceptable, so the handshake fails
        // after the connection is up.
        peer.Expect(4).Send(Bytes({5, 0xff})).WaitForClose();
        peer.Start();
        auto supplied = std::make_shared<TcpConnection>();
        supplied->Connect("127.0.0.1", peer.Port());
        Socks5Proxy proxy(supplied);
        EXPECT_THROW(proxy.CreateConnection("127.0.0.1", 21), ProxyException);
        // The supplied connection belongs to the caller, so a failed handshake must neither close
        // nor disconnect it.
        EXPECT_TRUE(supplied->IsOpen());
        EXPECT_TRUE(supplied->IsConnected());
        // The test closes it itself, which is what the peer's WaitForClose step waits for; Finish
        // comes after that.
        supplied->Close();
        EXPECT_EQ(peer.Finish(), "");
    }
}

// Counterpart of the refused case above: here the connector opened the connection, so it must
// close it. The proxy object is still alive when the peer finishes, so the close comes from the
// failed connect and not from a destructor.
TEST(ProxyConnectorTest, FailedConnectClosesTheConnectionItOpened) {
    ScriptedPeer peer;
    peer.Expect(4).Send(Bytes({5, 0xff})).WaitForClose();
    peer.Start();
    Socks5Proxy proxy("127.0.0.1", peer.Port());
    EXPECT_THROW(proxy.CreateConnection("127.0.0.1", 21), ProxyException);
    // The peer sees the close at once, not when its step time-out runs out.
    EXPECT_EQ(peer.Finish(), "");
    EXPECT_TRUE(peer.SawClientClose());
}

TEST(ProxyConnectorTest, BackgroundConnectReportsOnceOnSuccessAndOnFailure) {
    ScriptedPeer good;
    GrantSocks5(good);
    good.Start();
    Socks5Proxy proxy("127.0.0.1", good.Port());
    Completions completions;
    proxy.AddCreateConnectionAsyncCompleted(completions.Handler());

    proxy.CreateConnectionAsync("127.0.0.1", 21);
    ASSERT_TRUE(completions.WaitFor(1));
    EXPECT_FALSE(completions.seen[0].first);
    EXPECT_FALSE(completions.seen[0].second);
    ASSERT_NE(completions.connections[0], nullptr);
    // The tunnel must still be open after the completion, as the handler's side now owns its use.
    completions.connections[0]->Write("ping");
    EXPECT_EQ(ReadText(*completions.connections[0], 4), "ping");

    // After the completion a new one is accepted; this one fails and still reports exactly once.
    while (proxy.IsBusy()) std::this_thread::sleep_for(5ms);
    // An empty host fails before any network traffic, so the peer, whose script serves a single
    // connect, is not needed again.
    proxy.SetProxyHost("");
    proxy.CreateConnectionAsync("127.0.0.1", 21);
    ASSERT_TRUE(completions.WaitFor(2));
    // WaitFor(2) would be content with three reports; the pause gives a duplicate time to show up
    // before the exact count is checked.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(completions.Count(), 2u);
    ASSERT_TRUE(completions.seen[1].first);
    EXPECT_EQ(completions.connections[1], nullptr);
    // Searched for, not compared, because SOCKS wraps the missing host and the text holds the
    // outer message too.
    EXPECT_NE(MessageOf(completions.seen[1].first).find(texts::kProxyHostMissing), std::string::npos);
}

TEST(ProxyConnectorTest, SecondBackgroundConnectWhileOneRunsIsRefused) {
    ScriptedPeer slow;
    GrantSocks5WhenReleased(slow);
    slow.Start();
    Socks5Proxy proxy("127.0.0.1", slow.Port());
    Completions completions;
    proxy.AddCreateConnectionAsyncCompleted(completions.Handler());
    proxy.CreateConnectionAsync("127.0.0.1", 21);
    // Certain, not a matter of timing: the peer withholds its answer until Release, so the first
    // connect cannot have ended.
    EXPECT_TRUE(proxy.IsBusy());
    // The refusal is thrown to the caller directly and must not appear as a completion, which the
    // final count of 1 confirms.
    EXPECT_THROW(proxy.CreateConnectionAsync("127.0.0.1", 21), kavrin::InvalidOperationException);
    slow.Release();
    ASSERT_TRUE(completions.WaitFor(1));
    // Once the first has reported and ended, nothing more can come.
    while (proxy.IsBusy()) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(completions.Count(), 1u);
    EXPECT_FALSE(completions.seen[0].first);
}

TEST(ProxyConnectorTest, CancelledConnectStillCompletesWithItsConnection) {
    ScriptedPeer slow;
    GrantSocks5WhenReleased(slow);
    slow.Start();
    Socks5Proxy proxy("127.0.0.1", slow.Port());
    Completions completions;
    proxy.AddCreateConnectionAsyncCompleted(completions.Handler());
    proxy.CancelAsync();  // nothing runs: no effect
    EXPECT_FALSE(proxy.IsAsyncCancelled());
    proxy.CreateConnectionAsync("127.0.0.1", 21);
    // Cancelling marks the operation but does not break off the handshake. It runs to its end once
    // the peer is released, and the completion carries the flag, no error and an open result that
    // the receiver has to deal with.
    proxy.CancelAsync();
    EXPECT_TRUE(proxy.IsAsyncCancelled());
    slow.Release();
    ASSERT_TRUE(completions.WaitFor(1));
    EXPECT_TRUE(completions.seen[0].second);
    EXPECT_FALSE(completions.seen[0].first);
    EXPECT_NE(completions.connections[0], nullptr);
}

TEST(ProxyConnectorTest, WithoutHandlersTheBackgroundConnectionIsClosed) {
    ScriptedPeer peer;
    GrantSocks5(peer);
    peer.Start();
    Socks5Proxy proxy("127.0.0.1", peer.Port());
    Completions removed;
    // Adding and removing a handler, instead of adding none, also proves that removal by id takes
    // effect.
    const HandlerId id = proxy.AddCreateConnectionAsyncCompleted(removed.Handler());
    proxy.RemoveCreateConnectionAsyncCompleted(id);
    proxy.CreateConnectionAsync("127.0.0.1", 21);
    // The echo step ends when the client closes: proof that the unwanted connection was closed.
    EXPECT_EQ(peer.Finish(), "");
    while (proxy.IsBusy()) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(removed.Count(), 0u);
}

TEST(ProxyConnectorTest, AFailingHandlerDoesNotStopTheOthers) {
    ScriptedPeer peer;
    GrantSocks5(peer);
    peer.Start();
    // The peer chooses no authentication, so the password is given only to check that reporting
    // the broken handler does not print it.
    Socks5Proxy proxy("127.0.0.1", peer.Port(), "user", "hunter2-secret");
    Completions completions;
    // Added first, so that with handlers called in the order of adding, an exception that ended
    // the loop would keep the second one from reporting.
    proxy.AddCreateConnectionAsyncCompleted(
        [](IProxyConnector&, const CreateConnectionAsyncCompletedEventArgs&) {
            throw std::runtime_error("handler broke");
        });
    proxy.AddCreateConnectionAsyncCompleted(completions.Handler());
    // Capturing starts before the connect, so the report of the failing handler cannot be missed.
    platform::ConsoleCapture console;
    proxy.CreateConnectionAsync("127.0.0.1", 21);
    ASSERT_TRUE(completions.WaitFor(1));
    while (proxy.IsBusy()) std::this_thread::sleep_for(5ms);
    EXPECT_NE(console.Text().find("handler broke"), std::string::npos);
    EXPECT_EQ(console.Text().find("hunter2"), std::string::npos);
}

TEST(ProxyConnectorTest, HandlersAddedFromManyThreadsAreAllKept) {
    Socks5Proxy proxy;
    // Declared after the proxy and so destroyed before it: the wait for IsBusy also keeps late
    // handlers from touching a dead counter.
    std::atomic<int> calls{0};
    std::vector<std::thread> adders;
    for (int i = 0; i < 8; ++i) {
        adders.emplace_back([&] {
            for (int j = 0; j < 25; ++j) {
                proxy.AddCreateConnectionAsyncCompleted(
                    [&](IProxyConnector&, const CreateConnectionAsyncCompletedEventArgs&) { ++calls; });
            }
        });
    }
    // All registrations must be finished before the connect starts, or the total would depend on
    // timing.
    for (auto& adder : adders) adder.join();
    proxy.CreateConnectionAsync("127.0.0.1", 21);  // fails at once: no proxy host
    while (proxy.IsBusy()) std::this_thread::sleep_for(5ms);
    // 8 threads times 25 handlers, each called once by the single completion, make 200; a
    // registration lost in a race would lower the sum.
    EXPECT_EQ(calls.load(), 200);
}

TEST(ProxyConnectorTest, CredentialsNeverReachMessagesOrTheConsole) {
    platform::ConsoleCapture console;
    const std::string password = "pa55-word-never-shown";
    std::vector<std::string> messages;
    // Starts the peer only after its script is complete. A connect that succeeds adds no message,
    // which the count of 3 below would reveal.
    auto attempt = [&](ScriptedPeer& peer, IProxyConnector& proxy) {
        peer.Start();
        try {
            proxy.CreateConnection("ftp.example", 21);
        } catch (const ProxyException& error) {
            messages.push_back(error.FullMessage());
        }
    };
    {
        ScriptedPeer refused;
        // {5, 2} asks for user name and password. The answer is a version byte, two length bytes,
        // 4 for "user" and 21 for the password: 28 bytes. Status 1 in the reply refuses them.
        refused.Expect(4).Send(Bytes({5, 2})).Expect(3 + 4 + password.size()).Send(Bytes({1, 1}));
        // Port 1 only satisfies the constructor's range check; the real one is set next.
        Socks5Proxy proxy("127.0.0.1", 1, "user", password);
        proxy.SetProxyPort(refused.Port());
        attempt(refused, proxy);
    }
    {
        ScriptedPeer denied;
        denied.ExpectUntil("\r\n\r\n").Send("HTTP/1.0 407 Proxy Authentication Required\r\n\r\n");
        ProxyFactory factory;
        // The factory drops the credentials for HTTP, so the 407 answer simply makes the connect
        // fail.
        auto proxy = factory.CreateProxy(ProxyKind::Http, "127.0.0.1", denied.Port(), "user", password);
        attempt(denied, *proxy);
    }
    {
        ScriptedPeer rejected;
        // 8 fixed bytes, the 21-character user id and its NUL, then "ftp.example" with its NUL (11
        // + 1): 42 bytes. Code 93 refuses, where 90 would grant.
        rejected.Expect(8 + password.size() + 1 + 12).Send(Bytes({0, 93, 0, 0, 0, 0, 0, 0}));
        Socks4aProxy proxy("127.0.0.1", 1, password);  // a user id is no secret, but check it anyway
        proxy.SetProxyPort(rejected.Port());
        attempt(rejected, proxy);
    }
    // Without this, the loop below would pass on an empty list and prove nothing.
    ASSERT_EQ(messages.size(), 3u);
    for (const auto& message : messages) {
        SCOPED_TRACE(message);
        EXPECT_EQ(message.find(password), std::string::npos);
    }
    EXPECT_EQ(console.Text().find(password), std::string::npos);
}
