#pragma once

#include <string>
#include <vector>

namespace kavrin::net::testpeer {

// A name server of the test's own, without a packet leaving the machine: while it lives, every
// host name that a connection resolves (addresses need no resolver) names these addresses, in
// this order, at once. One at a time, and not beside a SlowResolver.
class FixedResolver {
public:
    explicit FixedResolver(std::vector<std::string> addresses);
    ~FixedResolver();
    FixedResolver(const FixedResolver&) = delete;
    FixedResolver& operator=(const FixedResolver&) = delete;

    // The resolutions so far.
    static int Calls();
};

}  // namespace kavrin::net::testpeer
