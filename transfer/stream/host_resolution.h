#pragma once

#include <netdb.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace kavrin::net::stream {

struct AddressListDeleter {
    void operator()(addrinfo* list) const {
        if (list != nullptr) freeaddrinfo(list);
    }
};
using AddressList = std::unique_ptr<addrinfo, AddressListDeleter>;

// The resolution of one host name on a thread of its own, so that whoever waits for it can
// give up: at a deadline, or when another thread cancels the wait. The system's resolver cannot
// be interrupted; a resolution given up on is left to its thread, which holds the name and the
// answer itself and releases them once the resolver returns.
class HostResolution {
public:
    // The resolver, getaddrinfo's form. Tests put in one that takes its time.
    using Resolver = int (*)(const char* host, const char* service, const addrinfo* hints, addrinfo** result);
    // Null puts the system's back. Process-wide; set while no resolution starts.
    static void SetResolver(Resolver resolver);
    // Resolution threads still at work, given up on or not.
    static int Running();

    // Starts resolving (SocketException when no thread can be started).
    HostResolution(std::string host, std::string service, const addrinfo& hints);
    // Gives the resolution up when its answer was not taken.
    ~HostResolution();
    HostResolution(const HostResolution&) = delete;
    HostResolution& operator=(const HostResolution&) = delete;

    enum class Outcome { Answered, TimedOut, Cancelled };
    // Waits for the answer until `deadline` (none: no limit) or Cancel.
    Outcome Wait(std::optional<std::chrono::steady_clock::time_point> deadline);
    // After Answered: the resolver's result (0, or an EAI_ code) and its addresses.
    int Error() const;
    AddressList TakeAddresses();
    // Ends a Wait under way, and any later one, with Cancelled. Any thread.
    void Cancel();

private:
    struct State;
    static void Resolve(const std::shared_ptr<State>& state, Resolver resolver);

    std::shared_ptr<State> state_;
};

}  // namespace kavrin::net::stream
