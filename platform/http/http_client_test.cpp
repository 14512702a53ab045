/*
 * Drives HttpClient against a real HTTP server on the loopback interface and checks what each kind
 * of exchange reports back. A test starts a Server, hooks an Outcome to a client, starts the
 * exchange and blocks in Wait() until the network worker has delivered a completion. Three sides
 * therefore run at once: the test thread, the worker and the server's handler threads. Server and
 * Outcome guard what they share with a mutex and signal changes through condition variables. The
 * network switch and the test addresses are process-wide, so tests that change them put them back
 * through small guard objects.
 */
#include "platform/http/http_client.h"
#include "testsupport/loopback_ports.h"
#include "testsupport/test_files.h"
#include "testsupport/test_ports.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>

namespace platform {
namespace {

using namespace std::chrono_literals;

using testsupport::AsString;
using testsupport::BytesOf;

// A loopback server on an ephemeral port, recording the last request it was sent.
class Server {
public:
    Server() {
        server_.Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            Record(request);
            response.set_content("echo:" + request.body, "text/plain");
        });
        // The echo without a length: the reply's size shows only as it comes.
        server_.Post("/stream", [](const httplib::Request& request, httplib::Response& response) {
            // With the 3000-byte body of the limit test the reply is 3005 bytes, and the provider
            // is called at offsets 0, 1000, 2000 and 3000, sending 1000, 1000, 1000 and finally 5
            // bytes.
            response.set_chunked_content_provider(
                "text/plain", [reply = "echo:" + request.body](std::size_t offset, httplib::DataSink& sink) {
                    const std::size_t chunk = std::min<std::size_t>(1000, reply.size() - offset);
                    sink.write(reply.data() + offset, chunk);
                    // Chunked replies have no announced length, so the end has to be signalled
                    // here; otherwise the provider would be asked for more.
                    if (offset + chunk == reply.size()) sink.done();
                    return true;
                });
        });
        server_.Post("/missing", [this](const httplib::Request& request, httplib::Response& response) {
            Record(request);
            response.status = 404;
            response.set_content("not here", "text/plain");
        });
        // This route and /stream do not call Record, so their requests show up neither in
        // Requests() nor in Last().
        server_.Post("/empty",
                     [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
        server_.Post("/moved", [this](const httplib::Request& request, httplib::Response& response) {
            Record(request);
            response.set_redirect("/echo", 302);
        });
        server_.Post("/hold", [this](const httplib::Request& request, httplib::Response& response) {
            // Record takes mutex_ itself, so it has to run before the lock below; the mutex is not
            // recursive. It also tells WaitForRequests that the exchange is now waiting for its
            // answer.
            Record(request);
            std::unique_lock lock(mutex_);
            // The wait gives mutex_ up while it sleeps, so the test thread can still read the
            // counters. The answer goes out when the destructor sets release_, or after 5 seconds
            // at the latest.
            released_.wait_for(lock, 5s, [this] { return release_; });
            response.set_content("late", "text/plain");
        });
        // As the tests' other listeners: the port again at once for the next test's server.
        server_.set_socket_options([](socket_t socket) {
            const int on = 1;
            ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        });
        const int port = testsupport::TestListenPort();
        // A port of 0, or one that cannot be bound, falls back to a port the system picks; port_
        // holds whichever was bound.
        port_ = port != 0 && server_.bind_to_port("127.0.0.1", port) ? port
                                                                     : server_.bind_to_any_port("127.0.0.1");
        // The socket is bound before the thread starts, so port_ is already final. Waiting for
        // is_running() below keeps the destructor's stop() from coming before the loop it has to
        // end.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    // Held handlers are released before the server is stopped and joined; otherwise a pending
    // /hold would delay the join until its 5-second bound ran out.
    ~Server() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }

    int Port() const { return port_; }
    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }
    int Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // False when fewer requests than that have arrived within the bound.
    bool WaitForRequests(int count, std::chrono::seconds bound = 10s) {
        std::unique_lock lock(mutex_);
        // The count is the total since construction, so a request that arrived before this call
        // satisfies the wait at once.
        return arrived_.wait_for(lock, bound, [&] { return requests_ >= count; });
    }
    // Returns a copy made under the lock, as a handler thread may overwrite last_ at any time.
    httplib::Request Last() const {
        std::lock_guard lock(mutex_);
        return last_;
    }

private:
    void Record(const httplib::Request& request) {
        {
            std::lock_guard lock(mutex_);
            ++requests_;
            last_ = request;
        }
        arrived_.notify_all();
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::condition_variable arrived_;
    bool release_ = false;
    int requests_ = 0;
    httplib::Request last_;
};

// Collects the completions of one client, and the threads they came on.
struct Outcome {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<HttpCompletion> completions;
    // Overwritten by each completion, so it names the thread of the latest one. Read it after
    // Wait(), which passes through the same mutex.
    std::thread::id thread;

    void Attach(HttpClient& client) {
        client.UploadCompleted().Connect([this](const HttpCompletion& completion) {
            std::lock_guard lock(mutex);
            completions.push_back(completion);
            thread = std::this_thread::get_id();
            arrived.notify_all();
        });
    }
    // Attaches to the client and starts its exchange.
    void Start(HttpClient& client, const std::string& url, std::string_view body) {
        // The handler is connected before the start because the exchange may end on the worker
        // before UploadDataAsync even returns, and a completion raised without a handler would be
        // lost to the test.
        Attach(client);
        client.UploadDataAsync(url, BytesOf(body));
    }
    // Returns the first completion and leaves it in the list, so later checks can still count them
    // all. On a timeout it records a test failure and returns a default completion (no body,
    // status 0, not cancelled) instead of stopping the test.
    HttpCompletion Wait() {
        std::unique_lock lock(mutex);
        EXPECT_TRUE(arrived.wait_for(lock, 10s, [this] { return !completions.empty(); })) << "no completion";
        return completions.empty() ? HttpCompletion{} : completions.front();
    }
};

// Runs an exchange to its end. The worker, which alone raises completions, picks it up on a
// later turn than anything it raised before and ends it on a later one still: what an earlier
// exchange had left to raise has been raised once this returns.
void RunAnotherExchange(Server& server) {
    HttpClient client;
    Outcome outcome;
    outcome.Start(client, server.Url("/echo"), "after");
    EXPECT_TRUE(outcome.Wait().body.has_value());
}

TEST(HttpClient, PostsTheBytesAsTheyAreAndReturnsTheReplyOnAWorkerThread) {
    Server server;
    // Large enough that curl would otherwise ask for 100-continue.
    std::string body(2 * 1024 * 1024, 'x');
    // Puts markup at the front in place of nine filler bytes. The markup has ten characters, so
    // the body becomes 2,097,153 bytes long; the checks below use body.size() rather than the
    // first figure.
    body.replace(0, 9, "<a>b=c</a>");
    HttpClient client;
    Outcome outcome;
    outcome.Attach(client);
    client.UploadDataAsync(server.Url("/echo"), BytesOf(body));
    HttpCompletion completion = outcome.Wait();

    ASSERT_TRUE(completion.body.has_value()) << completion.error;
    EXPECT_EQ(AsString(*completion.body), "echo:" + body);
    EXPECT_EQ(completion.status, 200);
    EXPECT_FALSE(completion.cancelled);
    EXPECT_NE(outcome.thread, std::this_thread::get_id());

    // The handler records the request before it answers, so once the completion is here Last()
    // holds this exchange's request.
    httplib::Request received = server.Last();
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.body, body);
    // libcurl by itself gives a POST an Accept header and a form Content-Type, so their absence
    // shows that the client suppresses them. No Transfer-Encoding, together with the exact
    // Content-Length, shows that the body was sent whole and not chunked.
    for (const char* absent : {"Content-Type", "Expect", "Accept", "User-Agent", "Transfer-Encoding"})
        EXPECT_FALSE(received.has_header(absent)) << absent << ": " << received.get_header_value(absent);
    EXPECT_EQ(received.get_header_value("Content-Length"), std::to_string(body.size()));
}

TEST(HttpClient, AnythingButA2xxAnswerEndsWithoutBody) {
    Server server;
    struct Case {
        std::string url;
        long status;
    };
    const Case cases[] = {
        {server.Url("/missing"), 404},
        {server.Url("/moved"), 302},  // not followed
        {"http://127.0.0.1:1/refused", 0},
    };
    for (const Case& c : cases) {
        HttpClient client;
        Outcome outcome;
        outcome.Attach(client);
        client.UploadDataAsync(c.url, BytesOf("a=b\n"));
        HttpCompletion completion = outcome.Wait();
        EXPECT_FALSE(completion.body.has_value()) << c.url;
        // Status 0 is what tells a connection that got no answer from one the server answered with
        // an error.
        EXPECT_EQ(completion.status, c.status) << c.url;
        EXPECT_FALSE(completion.cancelled) << c.url;
    }
    // One request for /missing and one for /moved; the third address is not this server's.
    EXPECT_EQ(server.Requests(), 2) << "the redirect target was requested";

    HttpClient client;
    Outcome outcome;
    outcome.Attach(client);
    // The 204 reply has no content, yet the optional must hold a value: callers tell success from
    // failure by its presence, not by its size.
    client.UploadDataAsync(server.Url("/empty"), {});
    HttpCompletion completion = outcome.Wait();
    ASSERT_TRUE(completion.body.has_value()) << "a 2xx answer without content has an empty body";
    EXPECT_TRUE(completion.body->empty());
}

// A connect has its bound, and a name's next address is tried within it: libcurl gives the first
// of a family's two addresses half the bound, so a dead then a live address answers at half of
// it, driven in time; every address dead ends the exchange at the bound as a failed connection.
TEST(HttpClient, TheConnectEndsAtItsBoundAndReachesTheNamesNextAddressWithinIt) {
    Server server;
    // The dead addresses use the server's own port number, because the URL carries one port for
    // every address the name stands for.
    const testsupport::UnansweredPort dead("127.0.0.2", server.Port());
    const testsupport::UnansweredPort deadToo("127.0.0.3", server.Port());
    // Clears the test addresses when the test is left, including by an early return.
    struct Restored {
        ~Restored() { HttpClient::SetTestAddresses({}); }
    } restored;
    const std::string name = "http.dual.test:" + std::to_string(server.Port());
    struct Case {
        const char* addresses;
        bool answered;
        std::chrono::milliseconds atLeast;
        std::chrono::milliseconds below;
    };
    // libcurl's timers fire to the millisecond, a little before the bound as this clock sees it.
    const Case cases[] = {
        {"127.0.0.2,127.0.0.1", true, 300ms, 600ms},
        {"127.0.0.2,127.0.0.3", false, 690ms, 1000ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.addresses);
        HttpClient::SetTestAddresses({name + ":" + c.addresses});
        HttpClient client;
        // With a bound of 700 ms the first of two addresses gets 350 ms. A live second address
        // then answers shortly after that, inside the 300 to 600 ms window, while two dead ones
        // run to about 700 ms, inside the 690 to 1000 ms window.
        client.SetConnectTimeout(700ms);
        Outcome outcome;
        // Taken before the start, so the measured time covers the whole connect and the lower
        // bounds hold.
        const auto start = std::chrono::steady_clock::now();
        outcome.Start(client, "http://" + name + "/echo", "a=b");
        const HttpCompletion completion = outcome.Wait();
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(completion.body.has_value(), c.answered) << completion.error;
        EXPECT_FALSE(completion.cancelled);
        EXPECT_GE(took, c.atLeast);
        EXPECT_LT(took, c.below);
    }
}

TEST(HttpClient, AReplyOverTheLimitEndsWithoutBodyAndIsNeverCut) {
    Server server;
    const std::string body(3000, 'r');  // the reply is "echo:" and these 3000 bytes
    struct Case {
        const char* path;
        std::size_t limit;
        bool taken;
    };
    const Case cases[] = {
        {"/echo", 3005, true},
        {"/echo", 3004, false},  // refused by its announced length
        {"/stream", 3005, true},
        {"/stream", 3004, false},  // refused as it outgrows the limit
    };
    // The reply is 3005 bytes, so a limit of 3005 is just enough and 3004 is one byte short. Both
    // limits run against a reply with a Content-Length and one without, since the client can
    // refuse the first early but has to count the second as it comes.
    for (const Case& c : cases) {
        HttpClient client;
        client.SetReplyLimit(c.limit);
        Outcome outcome;
        outcome.Start(client, server.Url(c.path), body);
        HttpCompletion completion = outcome.Wait();
        if (c.taken) {
            ASSERT_TRUE(completion.body.has_value()) << c.path << ": " << completion.error;
            EXPECT_EQ(AsString(*completion.body), "echo:" + body) << c.path;
        } else {
            EXPECT_FALSE(completion.body.has_value()) << c.path << " " << c.limit;
            // The literal 3004 fits because both refused cases use that limit.
            EXPECT_EQ(completion.error, "the reply is larger than 3004 bytes") << c.path;
            EXPECT_FALSE(completion.cancelled) << c.path;
        }
        EXPECT_EQ(completion.replyTooLarge, !c.taken) << c.path << " " << c.limit;
    }
    EXPECT_EQ(HttpClient().ReplyLimit(), 16u * 1024 * 1024);
}

TEST(HttpClient, WithTheNetworkOffEveryExchangeEndsOnceAsAFailedConnection) {
    // Declared first and so destroyed last: the network comes back on after the clients and the
    // server are gone, even when an ASSERT leaves the test early.
    struct NetworkBack {
        ~NetworkBack() { HttpClient::SetNetworkAvailable(true); }
    } networkBack;
    Server server;
    HttpClient running;
    Outcome runningOutcome;
    runningOutcome.Start(running, server.Url("/hold"), "a=b\n");
    // Only once the request has reached the server is this exchange surely running; switching off
    // sooner could test the refusal of a new exchange twice.
    ASSERT_TRUE(server.WaitForRequests(1));

    HttpClient::SetNetworkAvailable(false);
    EXPECT_FALSE(HttpClient::NetworkAvailable());
    HttpClient refused;
    Outcome refusedOutcome;
    refusedOutcome.Start(refused, server.Url("/echo"), "a=b\n");
    for (Outcome* outcome : {&runningOutcome, &refusedOutcome}) {
        HttpCompletion completion = outcome->Wait();
        EXPECT_FALSE(completion.body.has_value());
        EXPECT_FALSE(completion.cancelled);
        EXPECT_EQ(completion.status, 0);
        EXPECT_EQ(completion.error, "the network is off");
        EXPECT_NE(outcome->thread, std::this_thread::get_id()) << "on the worker";
    }
    // The one request is the /hold from before the switch; the /echo started afterwards must not
    // have arrived.
    EXPECT_EQ(server.Requests(), 1) << "nothing reached the server";

    HttpClient::SetNetworkAvailable(true);
    HttpClient back;
    Outcome backOutcome;
    backOutcome.Start(back, server.Url("/echo"), "x");
    HttpCompletion completion = backOutcome.Wait();
    ASSERT_TRUE(completion.body.has_value()) << completion.error;
    EXPECT_EQ(AsString(*completion.body), "echo:x");
    // The worker, which alone raises completions, has taken further turns since it raised the
    // two above: a second completion of either would have come by now.
    for (Outcome* outcome : {&runningOutcome, &refusedOutcome}) {
        std::lock_guard lock(outcome->mutex);
        EXPECT_EQ(outcome->completions.size(), 1u) << "once";
    }
}

TEST(HttpClient, CancelEndsAWaitingExchangeAtOnceAndReportsItOnce) {
    Server server;
    HttpClient client;
    Outcome outcome;
    outcome.Attach(client);
    client.UploadDataAsync(server.Url("/hold"), BytesOf("a=b\n"));
    ASSERT_TRUE(server.WaitForRequests(1));

    auto start = std::chrono::steady_clock::now();
    client.CancelAsync();
    HttpCompletion completion = outcome.Wait();
    // The server would hold its answer for up to 5 seconds, so an end within 900 ms can only come
    // from the cancellation.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 900ms) << "the worker was not woken";
    EXPECT_TRUE(completion.cancelled);
    EXPECT_FALSE(completion.body.has_value());

    client.CancelAsync();  // after the end: nothing more happens
    // Gives the worker further turns, in which a wrongly repeated completion would surface before
    // the count is checked.
    RunAnotherExchange(server);
    std::lock_guard lock(outcome.mutex);
    EXPECT_EQ(outcome.completions.size(), 1u);
}

TEST(HttpClient, DestroyingARunningClientStopsItWithoutCallingBack) {
    Server server;
    // The inner scope destroys the client while its request is still held, and the Outcome
    // outlives it. No wait is needed before the check, as no handler may run once the destructor
    // has returned.
    Outcome outcome;
    {
        HttpClient client;
        outcome.Attach(client);
        client.UploadDataAsync(server.Url("/hold"), BytesOf("a=b\n"));
        ASSERT_TRUE(server.WaitForRequests(1));
    }
    std::lock_guard lock(outcome.mutex);
    EXPECT_TRUE(outcome.completions.empty());
}

TEST(HttpClient, RefusesAddressesThatAreNotAbsoluteHttp) {
    // These fail for a missing scheme, a scheme other than http and https, a missing host, or a
    // space in the host.
    for (const char* url : {"", "service/endpoint", "/service", "127.0.0.1:8080/x", "ftp://127.0.0.1/x",
                            "file:///etc/passwd", "http://", "http://exa mple/x"}) {
        EXPECT_FALSE(HttpClient::IsAbsoluteHttpUrl(url)) << url;
        HttpClient client;
        EXPECT_THROW(client.UploadDataAsync(url, {}), std::invalid_argument) << url;
    }
    // The last address shows that the scheme is matched without regard to case.
    for (const char* url : {"http://127.0.0.1:8080/x", "https://service.example/a?b=c", "HTTP://host/"})
        EXPECT_TRUE(HttpClient::IsAbsoluteHttpUrl(url)) << url;

    Server server;
    HttpClient client;
    // Whether this first exchange is still running or has already ended makes no difference: a
    // client may be started once in its life.
    client.UploadDataAsync(server.Url("/echo"), {});
    EXPECT_THROW(client.UploadDataAsync(server.Url("/echo"), {}), std::logic_error);
}

}  // namespace
}  // namespace platform
