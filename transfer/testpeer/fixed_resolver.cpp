#include "transfer/testpeer/fixed_resolver.h"

#include <netdb.h>

#include <mutex>
#include <utility>

#include "transfer/stream/host_resolution.h"

namespace kavrin::net::testpeer {

// A namespace of its own: the unity build joins this file with the slow resolver's.
namespace fixed {
namespace {

// The resolver is a plain function: it finds its addresses here.
struct State {
    std::mutex mutex;
    std::vector<std::string> addresses;
    int calls = 0;
};

State& Shared() {
    static State state;
    return state;
}

int Resolve(const char*, const char* service, const addrinfo* hints, addrinfo** result) {
    std::vector<std::string> addresses;
    {
        std::lock_guard lock(Shared().mutex);
        ++Shared().calls;
        addresses = Shared().addresses;
    }
    addrinfo numeric = *hints;
    numeric.ai_flags |= AI_NUMERICHOST;
    // The lists of each address, one after the other: freeaddrinfo releases entry by entry.
    addrinfo* first = nullptr;
    addrinfo** tail = &first;
    for (const std::string& address : addresses) {
        addrinfo* found = nullptr;
        if (const int rc = getaddrinfo(address.c_str(), service, &numeric, &found); rc != 0) {
            if (first != nullptr) freeaddrinfo(first);
            return rc;
        }
        *tail = found;
        while (*tail != nullptr) tail = &(*tail)->ai_next;
    }
    if (first == nullptr) return EAI_NONAME;
    *result = first;
    return 0;
}

}  // namespace
}  // namespace fixed

FixedResolver::FixedResolver(std::vector<std::string> addresses) {
    {
        std::lock_guard lock(fixed::Shared().mutex);
        fixed::Shared().addresses = std::move(addresses);
        fixed::Shared().calls = 0;
    }
    stream::HostResolution::SetResolver(&fixed::Resolve);
}

FixedResolver::~FixedResolver() {
    stream::HostResolution::SetResolver(nullptr);
}

int FixedResolver::Calls() {
    std::lock_guard lock(fixed::Shared().mutex);
    return fixed::Shared().calls;
}

}  // namespace kavrin::net::testpeer
