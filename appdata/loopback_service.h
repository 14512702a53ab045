#pragma once

// A scripted stand-in for the carrier's service on a loopback port, for the request sender's
// tests and benchmark: each path answers with the next step of its script (the last step
// repeats) and every request it received is recorded.

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kavrin::pova::orlen::testing {

struct ServiceStep {
    enum class Kind { Reply, Status, Close, Hold };
    Kind kind = Kind::Reply;
    std::string body;
    int status = 200;
    // Reply after this long (Hold waits until the server goes, or this long at most).
    std::chrono::milliseconds delay{0};
    std::string contentType = "text/plain; charset=utf-8";

    static ServiceStep Reply(std::string body) { return {Kind::Reply, std::move(body), 200, {}}; }
    static ServiceStep Reply(std::string body, std::string contentType) {
        return {Kind::Reply, std::move(body), 200, {}, std::move(contentType)};
    }
    static ServiceStep Status(int status) { return {Kind::Status, "server error", status, {}}; }
    // Headers of a 200 go out, then the connection ends before the body.
    static ServiceStep Close() { return {Kind::Close, {}, 200, {}}; }
    // No answer within `at most`.
    static ServiceStep Hold(std::chrono::milliseconds atMost = std::chrono::seconds(5)) {
        return {Kind::Hold, {}, 200, atMost};
    }
};

struct ReceivedRequest {
    std::string path;
    std::string body;
    std::multimap<std::string, std::string, httplib::detail::ci> headers;
};

// Which side of a connection closes it first, and so holds it in TIME_WAIT for a minute after.
enum class FirstToClose {
    // The client, whenever it is done: on a port of the system's ephemeral range it took.
    Client,
    // The service, after each reply: on the service's own port, so that many short exchanges
    // (a benchmark's) leave the ephemeral ports free for the other programs of the machine.
    Service,
};

class LoopbackService {
public:
    explicit LoopbackService(FirstToClose firstToClose = FirstToClose::Client)
        : LoopbackService(0, firstToClose) {}
    // On the port given (a test's own, say), or one the system picks when it is 0 or taken.
    explicit LoopbackService(int port, FirstToClose firstToClose = FirstToClose::Client) {
        if (firstToClose == FirstToClose::Service) server_.set_keep_alive_max_count(1);
        server_.Post(R"(/[a-z0-9]+)", [this](const httplib::Request& request, httplib::Response& response) {
            Answer(request, response);
        });
        // The port again at once for the next service, though its closed connections wait
        // out TIME_WAIT on it; never for two listeners at the same time.
        server_.set_socket_options([](socket_t socket) {
            const int on = 1;
            ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        });
        port_ = port != 0 && server_.bind_to_port("127.0.0.1", port) ? port
                                                                     : server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackService() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    LoopbackService(const LoopbackService&) = delete;
    LoopbackService& operator=(const LoopbackService&) = delete;

    int Port() const { return port_; }
    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }
    void Script(const std::string& path, std::vector<ServiceStep> steps) {
        std::lock_guard lock(mutex_);
        scripts_[path] = std::deque<ServiceStep>(steps.begin(), steps.end());
    }
    std::vector<ReceivedRequest> Received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const auto& request : Received()) paths.push_back(request.path);
        return paths;
    }

private:
    void Answer(const httplib::Request& request, httplib::Response& response) {
        ServiceStep step;
        {
            std::lock_guard lock(mutex_);
            received_.push_back(
                {request.path, request.body, {request.headers.begin(), request.headers.end()}});
            auto& script = scripts_[request.path];
            if (script.empty()) {
                response.status = 404;
                return;
            }
            step = script.front();
            if (script.size() > 1) script.pop_front();
        }
        if (step.kind == ServiceStep::Kind::Hold || step.delay.count() > 0) {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, step.delay, [this] { return stopping_; });
            if (step.kind == ServiceStep::Kind::Hold) {
                response.status = 503;
                return;
            }
        }
        switch (step.kind) {
            case ServiceStep::Kind::Reply:
                response.set_content(step.body, step.contentType);
                break;
            case ServiceStep::Kind::Status:
                response.status = step.status;
                response.set_content(step.body, "text/plain");
                break;
            case ServiceStep::Kind::Close:
                response.set_content_provider(
                    64, "text/plain", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
                break;
            case ServiceStep::Kind::Hold:
                break;
        }
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::map<std::string, std::deque<ServiceStep>> scripts_;
    std::vector<ReceivedRequest> received_;
};

}  // namespace kavrin::pova::orlen::testing
