/*
 * Answers host name lookups with the loopback address after a wait the test controls. The
 * constructor resets one process-wide state and installs Resolve; each lookup then counts itself
 * and blocks on a condition variable that WaitForCalls shares. Release, or the delay running out,
 * lets the lookup go on, and the destructor releases, waits for running lookups and takes the
 * resolver out.
 */
#include "transfer/testpeer/slow_resolver.h"

#include <netdb.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "transfer/stream/host_resolution.h"

namespace kavrin::net::testpeer {

namespace {

using Clock = std::chrono::steady_clock;

// The resolver is a plain function: it finds its test here.
struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::chrono::milliseconds delay{0};
    bool released = false;
    int calls = 0;
};

State& Shared() {
    static State state;
    return state;
}

int Resolve(const char*, const char* service, const addrinfo* hints, addrinfo** result) {
    State& state = Shared();
    {
        std::unique_lock lock(state.mutex);
        ++state.calls;
        state.changed.notify_all();
        // The predicate tests only `released`, so the notify of another lookup does not shorten
        // this wait. Time-out and release are answered alike.
        state.changed.wait_for(lock, state.delay, [&] { return state.released; });
    }
    addrinfo loopback = *hints;
    // With AI_NUMERICHOST getaddrinfo parses the address text and asks no name server.
    loopback.ai_flags |= AI_NUMERICHOST;
    return getaddrinfo("127.0.0.1", service, &loopback, result);
}

}  // namespace

SlowResolver::SlowResolver(std::chrono::milliseconds delay) {
    State& state = Shared();
    {
        std::lock_guard lock(state.mutex);
        state.delay = delay;
        state.released = false;
        state.calls = 0;
    }
    // Installed last, so the first lookup already finds the reset state.
    stream::HostResolution::SetResolver(&Resolve);
}

SlowResolver::~SlowResolver() {
    Release();
    // The threads given up on end now; none may outlive the test that made them.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (stream::HostResolution::Running() > 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stream::HostResolution::SetResolver(nullptr);
}

void SlowResolver::Release() {
    State& state = Shared();
    {
        std::lock_guard lock(state.mutex);
        state.released = true;
    }
    state.changed.notify_all();
}

int SlowResolver::Calls() {
    std::lock_guard lock(Shared().mutex);
    return Shared().calls;
}

bool SlowResolver::WaitForCalls(int count, std::chrono::milliseconds timeout) {
    State& state = Shared();
    std::unique_lock lock(state.mutex);
    return state.changed.wait_for(lock, timeout, [&] { return state.calls >= count; });
}

}  // namespace kavrin::net::testpeer
