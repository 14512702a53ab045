#include "transfer/stream/host_resolution.h"

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "transfer/stream/stream_errors.h"

namespace kavrin::net::stream {

namespace {

// Plain values, so that a thread still resolving when the program ends finds them intact.
std::atomic<HostResolution::Resolver> configuredResolver{nullptr};
std::atomic<int> running{0};

}  // namespace

// Shared by the waiter and the thread: whichever lets go last releases the name and the answer.
struct HostResolution::State {
    std::string host;
    std::string service;
    addrinfo hints{};
    std::mutex mutex;
    std::condition_variable changed;
    bool answered = false;
    bool cancelled = false;
    int error = 0;
    AddressList addresses;
};

void HostResolution::SetResolver(Resolver resolver) {
    configuredResolver = resolver;
}

int HostResolution::Running() {
    return running.load();
}

HostResolution::HostResolution(std::string host, std::string service, const addrinfo& hints)
    : state_(std::make_shared<State>()) {
    state_->host = std::move(host);
    state_->service = std::move(service);
    state_->hints.ai_flags = hints.ai_flags;
    state_->hints.ai_family = hints.ai_family;
    state_->hints.ai_socktype = hints.ai_socktype;
    state_->hints.ai_protocol = hints.ai_protocol;
    Resolver resolver = configuredResolver.load();
    if (resolver == nullptr) resolver = &getaddrinfo;
    ++running;
    try {
        std::thread([state = state_, resolver] { Resolve(state, resolver); }).detach();
    } catch (const std::system_error& error) {
        --running;
        throw SocketException("cannot start resolving '" + state_->host + "': " + error.what(), EAGAIN);
    }
}

HostResolution::~HostResolution() {
    Cancel();
}

void HostResolution::Resolve(const std::shared_ptr<State>& state, Resolver resolver) {
    addrinfo* found = nullptr;
    int error = EAI_FAIL;
    try {
        error = resolver(state->host.c_str(), state->service.c_str(), &state->hints, &found);
    } catch (...) {
        // A resolver that throws has found nothing; the thread must not end the program.
    }
    AddressList addresses(found);
    {
        std::lock_guard lock(state->mutex);
        state->error = error;
        if (error == 0) state->addresses = std::move(addresses);
        state->answered = true;
    }
    state->changed.notify_all();
    --running;
}

HostResolution::Outcome HostResolution::Wait(std::optional<std::chrono::steady_clock::time_point> deadline) {
    std::unique_lock lock(state_->mutex);
    const auto over = [this] { return state_->answered || state_->cancelled; };
    if (deadline) {
        if (!state_->changed.wait_until(lock, *deadline, over)) return Outcome::TimedOut;
    } else {
        state_->changed.wait(lock, over);
    }
    // A cancel wins over an answer that came with it: the waiter is to stop.
    return state_->cancelled ? Outcome::Cancelled : Outcome::Answered;
}

int HostResolution::Error() const {
    std::lock_guard lock(state_->mutex);
    return state_->error;
}

AddressList HostResolution::TakeAddresses() {
    std::lock_guard lock(state_->mutex);
    return std::move(state_->addresses);
}

void HostResolution::Cancel() {
    {
        std::lock_guard lock(state_->mutex);
        state_->cancelled = true;
    }
    state_->changed.notify_all();
}

}  // namespace kavrin::net::stream
