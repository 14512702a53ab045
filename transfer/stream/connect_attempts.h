#pragma once

#include <netdb.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kavrin::net::stream {

// The attempts of one connect to a host's addresses, as a small machine: per address its socket,
// what it met, and whether its attempt is still to start, under way or over; and which address
// starts next, and when. It does no input or output itself: the connect opens, polls and closes
// the sockets and tells it what each met.
//
// The addresses are tried in the order of RFC 8305: the first of the resolver's family first,
// then the families in turn (the rest of one family once the other has run out). Each attempt
// starts kAttemptDelay after the one before it, unless an attempt fails, which lets the next one
// start at once. Accounts of what each address met keep the resolver's order.
class ConnectAttempts {
public:
    using Clock = std::chrono::steady_clock;
    // How long an address's attempt has before the next one starts beside it (the connection
    // attempt delay of RFC 8305): an address that never answers costs that much.
    static constexpr std::chrono::milliseconds kAttemptDelay{250};

    // The resolver's addresses, in its order; `start` is when the first may start.
    ConnectAttempts(std::vector<const addrinfo*> addresses, Clock::time_point start);

    // Every address has started and none is under way: nothing is left to wait for.
    bool Over() const;
    // The address whose attempt is due at `now`, taken out of the order; the caller reports its
    // start (Started) or its failure (Failed) before it asks again.
    std::optional<std::size_t> TakeDue(Clock::time_point now);
    // When the next address is due; none when every address has started.
    std::optional<Clock::time_point> NextStart() const;
    const addrinfo& Address(std::size_t index) const { return *attempts_[index].address; }

    // The address's socket is connecting since `now`.
    void Started(std::size_t index, int socket, Clock::time_point now);
    // The address's attempt is no longer under way (it connected, or failed): its socket leaves
    // the attempts, for the connect to keep or close.
    int TakeSocket(std::size_t index);
    // The address's attempt met the error (socket, connect or its answer): the next may start now.
    void Failed(std::size_t index, int error, Clock::time_point now);
    // Every attempt still under way had no answer in time (the connect's bound has passed).
    void TimedOut();

    // The attempts under way: their addresses and sockets.
    struct Pending {
        std::size_t index;
        int socket;
    };
    std::vector<Pending> Under() const;
    // The sockets of the attempts under way, which leave the attempts (to be closed).
    std::vector<int> TakeSockets();

    // What each address met, in the resolver's order ("<address> refused the connection; ...").
    std::string Account() const;
    // The error of the last attempt that failed; ETIMEDOUT once the bound has passed.
    int LastError() const { return lastError_; }

private:
    enum class State { Waiting, Connecting, Over };
    struct Attempt {
        const addrinfo* address;
        State state = State::Waiting;
        int socket = -1;
        std::string met;  // empty: not tried
    };

    std::vector<Attempt> attempts_;   // the resolver's order
    std::vector<std::size_t> order_;  // the order of trying: indices into attempts_
    std::size_t next_ = 0;            // into order_
    Clock::time_point nextStart_;
    int lastError_ = 0;
};

}  // namespace kavrin::net::stream
