#pragma once

#include <chrono>

namespace kavrin::net::testpeer {

// A name server that takes as long as a test wants, without a packet leaving the machine:
// while it lives, every host name that a connection resolves (addresses need no resolver)
// names the loopback address 127.0.0.1, once Release is called or `delay` has passed. One at a
// time. Its destruction answers every resolution still waiting and lets their threads end.
class SlowResolver {
public:
    explicit SlowResolver(std::chrono::milliseconds delay = std::chrono::minutes(2));
    ~SlowResolver();
    SlowResolver(const SlowResolver&) = delete;
    SlowResolver& operator=(const SlowResolver&) = delete;

    // Every resolution waiting, and every later one, answers at once.
    void Release();
    // The resolutions begun so far.
    static int Calls();
    // Waits (`timeout` at most) until `count` resolutions have begun.
    static bool WaitForCalls(int count, std::chrono::milliseconds timeout);
};

}  // namespace kavrin::net::testpeer
