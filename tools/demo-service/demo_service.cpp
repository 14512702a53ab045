/*
 * Answers POSTed protocol messages over HTTP on the loopback address, from a world kept in a file.
 * State::Exchange carries each body through: a generic reading gives the command, a script may
 * delay or replace the answer, and otherwise the operation of that name answers from the world,
 * with changes saved before the reply is encoded. Replies go back in the form the request came in,
 * text or XML, except for scripted raw bodies. Handlers can run at the same time, so one mutex
 * guards the world and its files and another the scripts, the received commands and the stop flag.
 */
#include "tools/demo-service/demo_service.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "foundation/common/date_time.h"
#include "protocol/pelcor_codec.h"
#include "protocol/pelcor_message.h"
#include "tools/demo-service/answers.h"
#include "tools/demo-service/demo_subscribers.h"
#include "tools/demo-service/demo_world.h"
#include "tools/demo-service/exchange_log.h"
#include "tools/demo-service/suggestion_book.h"
#include "tools/demo-service/world_file.h"

namespace halvex::demo {

namespace pelcor = kavrin::pova::pelcor;

namespace {

constexpr std::string_view kLoopback = "127.0.0.1";
constexpr std::string_view kTextType = "text/plain; charset=utf-8";
constexpr std::string_view kXmlType = "text/xml; charset=utf-8";
constexpr std::size_t kMaxRequestBytes = 1 << 20;

// `times` is the number of uses left; kEveryTime is exempt from the countdown and stays until
// replaced or unscripted.
struct ScriptEntry {
    ScriptedReply reply;
    int times;
};

// One '<' anywhere makes a body XML. The handler applies this to the reply's bytes, so a scripted
// raw body gets its content type the same way.
bool IsXml(const std::vector<std::uint8_t>& body) {
    return std::find(body.begin(), body.end(), static_cast<std::uint8_t>('<')) != body.end();
}

// What one exchange sends back and writes to the log.
struct Outcome {
    // Protocol failures keep 200, because the failure is in the reply's result; only a scripted
    // raw answer sets another status.
    int status = 200;
    std::vector<std::uint8_t> body;
    std::string command;
    std::string result;
    std::string description;
    std::string note;
};

}  // namespace

struct DemoService::State {
    // The parameter shadows the member and is moved from by the first initialiser, so the later
    // ones must read this->options.
    explicit State(DemoServiceOptions options)
        : options(std::move(options)),
          log(this->options.logFile),
          worldFile(this->options.dataFolder),
          world(worldFile.Load()),
          suggestions(this->options.dataFolder) {}

    // Runs the exchange of one body; never raises.
    Outcome Exchange(const std::string& body);
    std::optional<ScriptedReply> TakeScript(const std::string& command);
    // Waits up to `delay`, less when the service stops.
    void Wait(std::chrono::milliseconds delay);
    static void Encode(pelcor::PelcorResponse& reply, bool asXml, Outcome& outcome);

    // Members are initialised in the order declared here: options must come before all that read
    // it, and worldFile before world, which is loaded from it.
    DemoServiceOptions options;
    ExchangeLog log;
    httplib::Server server;
    std::thread listener;
    // Set before the listener thread starts and only read after that, so it needs no lock.
    int port = 0;

    std::mutex worldMutex;  // the world, its file and the suggestion book
    WorldFile worldFile;
    DemoWorld world;
    SuggestionBook suggestions;

    // Exchange lets go of this mutex before it takes worldMutex, so the two are not held together;
    // keep it so to avoid a lock order between them.
    mutable std::mutex mutex;  // everything below
    std::condition_variable stopped;
    bool stopping = false;
    // The transparent std::less<> lets Unscript search with a string_view without building a
    // string.
    std::map<std::string, ScriptEntry, std::less<>> scripts;
    std::vector<std::string> received;
};

// Throws when the port cannot be bound. The state is on the heap, so the references that the
// handler and the listener thread capture stay valid until the destructor has joined that thread.
DemoService::DemoService(DemoServiceOptions options) : state_(std::make_unique<State>(std::move(options))) {
    State& state = *state_;
    if (!state.options.logFile.empty() && state.options.logFile.has_parent_path())
        std::filesystem::create_directories(state.options.logFile.parent_path());
    // Requests are a few hundred bytes; a peer may not make the service hold more than this.
    state.server.set_payload_max_length(kMaxRequestBytes);
    // Takes POSTs on any path: the operation is named in the body, not in the URL.
    state.server.Post(".*", [&state](const httplib::Request& request, httplib::Response& response) {
        Outcome outcome = state.Exchange(request.body);
        response.status = outcome.status;
        response.set_content(reinterpret_cast<const char*>(outcome.body.data()), outcome.body.size(),
                             std::string(IsXml(outcome.body) ? kXmlType : kTextType));
        // Written before the handler returns, and so before the response goes out: a client that
        // has its reply can expect the log line to have been written.
        state.log.Write(outcome.command, outcome.result, outcome.description, outcome.note);
    });
    // SO_REUSEADDR alone (the library's default here is SO_REUSEPORT, which would let a second
    // service listen on the same port and take half of its connections): a service started
    // again on its port has it while the connections it closed wait out TIME_WAIT.
    state.server.set_socket_options([](socket_t socket) {
        const int on = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    });
    // Port 0 lets the system choose a free port, which Port() and Url() then report.
    if (state.options.port == 0) {
        state.port = state.server.bind_to_any_port(std::string(kLoopback));
    } else if (state.server.bind_to_port(std::string(kLoopback), state.options.port)) {
        state.port = state.options.port;
    }
    // Covers both failures: bind_to_any_port returns a negative number, and a failed bind_to_port
    // leaves the port at its initial 0.
    if (state.port <= 0)
        throw std::runtime_error("cannot listen on port " + std::to_string(state.options.port));
    // listen_after_bind blocks until the server is stopped, hence a thread of its own.
    state.listener = std::thread([&state] { state.server.listen_after_bind(); });
    while (!state.server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The order matters. The flag is set under the mutex so that a Wait about to sleep cannot miss the
// notification; delayed exchanges are woken before the server stops, or the join would last until
// their delays ran out.
DemoService::~DemoService() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->stopped.notify_all();
    state_->server.stop();
    if (state_->listener.joinable()) state_->listener.join();
}

int DemoService::Port() const {
    return state_->port;
}

std::string DemoService::Url() const {
    return "http://" + std::string(kLoopback) + ":" + std::to_string(state_->port) +
           std::string(kServicePath);
}

// Replaces an earlier script for the same command together with its remaining count.
void DemoService::Script(std::string_view command, ScriptedReply reply, int times) {
    std::lock_guard lock(state_->mutex);
    state_->scripts.insert_or_assign(std::string(command), ScriptEntry{std::move(reply), times});
}

void DemoService::Unscript(std::string_view command) {
    std::lock_guard lock(state_->mutex);
    if (auto found = state_->scripts.find(command); found != state_->scripts.end())
        state_->scripts.erase(found);
}

// Returns a copy made under the lock, since handlers may be appending. A body that could not be
// read appears as an empty command.
std::vector<std::string> DemoService::ReceivedCommands() const {
    std::lock_guard lock(state_->mutex);
    return state_->received;
}

// Also records the command, so each exchange must call it exactly once. With times at 2, the first
// use leaves 1 and the second brings it to 0 and erases the script.
std::optional<ScriptedReply> DemoService::State::TakeScript(const std::string& command) {
    std::lock_guard lock(mutex);
    received.push_back(command);
    auto found = scripts.find(command);
    if (found == scripts.end()) return std::nullopt;
    // Copied, because the erase below may destroy the entry.
    ScriptedReply reply = found->second.reply;
    if (found->second.times != kEveryTime && --found->second.times <= 0) scripts.erase(found);
    return reply;
}

// wait_for releases the mutex while it sleeps, so other exchanges can go on. The predicate ignores
// spurious wake-ups and returns at once if the service is already stopping.
void DemoService::State::Wait(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex);
    stopped.wait_for(lock, delay, [this] { return stopping; });
}

void DemoService::State::Encode(pelcor::PelcorResponse& reply, bool asXml, Outcome& outcome) {
    outcome.result = pelcor::MemberName(reply.Result());
    // The qualified call picks the XML encoding of the base class; the plain call gives the text
    // form.
    outcome.body = asXml ? reply.NetXmlMessage::ToBytes() : reply.ToBytes();
}

Outcome DemoService::State::Exchange(const std::string& body) {
    Outcome outcome;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()),
                                              body.size());
    const bool asXml = body.find('<') != std::string::npos;

    // The generic reading names the operation; the body itself is never logged, it may hold a password.
    pelcor::PelcorRequest generic;
    try {
        generic.FromBytes(bytes);
    } catch (const std::exception&) {
        // Only records that something arrived; the returned script is dropped, so a malformed body
        // is always answered with the failure below.
        TakeScript({});
        pelcor::PelcorResponse reply;
        reply.SetResult(failures::kMalformedRequest);
        reply.SetMessageText(std::string(texts::kMalformedRequest));
        outcome.note = std::to_string(body.size()) + " bytes";
        Encode(reply, asXml, outcome);
        return outcome;
    }
    outcome.command = generic.CommandName();

    std::optional<ScriptedReply> script = TakeScript(outcome.command);
    // The delay applies to every kind of script, and a World script then goes on to the normal
    // answer. No world lock is held yet, so a slow reply does not hold up others.
    if (script && script->Delay().count() > 0) Wait(script->Delay());
    if (script && script->GetKind() != ScriptedReply::Kind::World) {
        outcome.note = "scripted";
        if (script->GetKind() == ScriptedReply::Kind::Refusal) {
            Reply reply =
                FailureReply(outcome.command, script->Result(),
                             script->Message().empty() ? texts::kScriptedRefusal : script->Message());
            Encode(*reply, asXml, outcome);
        } else {
            // Sent as it stands, without Encode, so the logged result stays empty.
            outcome.status = script->Status();
            outcome.body = script->Body();
        }
        outcome.description = generic.Describe();
        return outcome;
    }

    try {
        const Operation* operation = FindOperation(outcome.command);
        if (operation == nullptr) {
            outcome.description = generic.Describe();
            Reply reply =
                FailureReply(outcome.command, failures::kUnknownOperation, texts::kUnknownOperation);
            Encode(*reply, asXml, outcome);
            return outcome;
        }
        std::unique_ptr<Request> request = operation->newRequest();
        try {
            // Reads the same bytes again as the operation's own type. This can fail even though
            // the generic reading succeeded.
            request->FromBytes(bytes);
        } catch (const std::exception&) {
            outcome.description = generic.Describe();
            Reply reply =
                FailureReply(outcome.command, failures::kMalformedRequest, texts::kMalformedRequest);
            Encode(*reply, asXml, outcome);
            return outcome;
        }
        outcome.description = request->Describe();

        Reply reply;
        {
            // Held from the answer through the save, so no other exchange sees a change that may
            // yet be undone.
            std::lock_guard lock(worldMutex);
            AnswerContext context{
                world, suggestions, kavrin::DateTime::Now(), {}, options.ftpServer, options.ftpRoot, {}};
            context.serviceUrl =
                "http://" + std::string(kLoopback) + ":" + std::to_string(port) + std::string(kServicePath);
            // A change that cannot be kept is not made: the client is told it failed.
            DemoWorld before = world;
            reply = operation->answer(*request, context);
            outcome.note = std::move(context.note);
            // Answers that only read, such as the subscribed lists, skip the file write.
            if (context.worldChanged) {
                try {
                    worldFile.Save(world);
                } catch (const std::exception& error) {
                    // If an order was granted but the save fails, the subscription disappears
                    // again, and both the note and the Granted reply are replaced by the failure.
                    world = std::move(before);
                    outcome.note = error.what();
                    reply = FailureReply(outcome.command, failures::kNotKept, texts::kNotKept);
                }
            }
        }
        Encode(*reply, asXml, outcome);
    } catch (const std::exception& error) {
        // Nothing the world does may take the service down: the client gets a failure instead.
        outcome.note = error.what();
        Reply reply = FailureReply(outcome.command, failures::kMalformedRequest, texts::kMalformedRequest);
        Encode(*reply, asXml, outcome);
    }
    return outcome;
}

}  // namespace halvex::demo
