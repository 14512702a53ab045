/*
 * Keeps the state of one connect over several addresses and decides which starts next and when.
 * The caller takes an address with TakeDue, reports Started or Failed, and polls the sockets that
 * Under lists; a report moves the time of the next start. Entries stay at the resolver's index
 * throughout, while order_ and next_ hold the order of trying. The addrinfo entries are kept as
 * pointers, so the resolver's list must outlive this object.
 */
#include "transfer/stream/connect_attempts.h"

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace kavrin::net::stream {
namespace {

std::string AddressText(const addrinfo& entry) {
    char text[NI_MAXHOST] = "?";
    // NI_NUMERICHOST gives the address in digits and avoids a name lookup while a failure is being
    // described.
    getnameinfo(entry.ai_addr, entry.ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST);
    return text;
}

// What an address's attempt met, as the failure's message tells it.
std::string AttemptFailure(int error) {
    switch (error) {
        case ECONNREFUSED:
            return "refused the connection";
        case ETIMEDOUT:
            return "gave no answer in time";
        case ENETUNREACH:
        case EHOSTUNREACH:
            return std::string("is unreachable (") + std::strerror(error) + ")";
        default:
            return std::string("failed (") + std::strerror(error) + ")";
    }
}

// The first address's family first, then the families in turn.
std::vector<std::size_t> TryingOrder(const std::vector<const addrinfo*>& addresses) {
    std::vector<std::size_t> first;
    std::vector<std::size_t> other;
    // front() is read inside the loop only, so an empty list gives an empty order.
    for (std::size_t i = 0; i < addresses.size(); ++i)
        (addresses[i]->ai_family == addresses.front()->ai_family ? first : other).push_back(i);
    // With the families v6, v6, v6, v4 at indices 0 to 3, first is 0, 1, 2 and other is 3, and the
    // result is 0, 3, 1, 2.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < std::max(first.size(), other.size()); ++i) {
        if (i < first.size()) order.push_back(first[i]);
        if (i < other.size()) order.push_back(other[i]);
    }
    return order;
}

}  // namespace

ConnectAttempts::ConnectAttempts(std::vector<const addrinfo*> addresses, Clock::time_point start)
    : order_(TryingOrder(addresses)), nextStart_(start) {
    for (const addrinfo* address : addresses) attempts_.push_back({address, State::Waiting, -1, {}});
}

bool ConnectAttempts::Over() const {
    // An address just taken by TakeDue counts as neither waiting nor connecting, so its start must
    // be reported before this is asked.
    return next_ == order_.size() &&
           std::none_of(attempts_.begin(), attempts_.end(),
                        [](const Attempt& attempt) { return attempt.state == State::Connecting; });
}

std::optional<std::size_t> ConnectAttempts::TakeDue(Clock::time_point now) {
    if (next_ == order_.size() || now < nextStart_) return std::nullopt;
    // nextStart_ is left alone here. Until Started or Failed moves it, another call would hand out
    // the next address at once.
    return order_[next_++];
}

std::optional<ConnectAttempts::Clock::time_point> ConnectAttempts::NextStart() const {
    if (next_ == order_.size()) return std::nullopt;
    return nextStart_;
}

void ConnectAttempts::Started(std::size_t index, int socket, Clock::time_point now) {
    attempts_[index].state = State::Connecting;
    attempts_[index].socket = socket;
    nextStart_ = now + kAttemptDelay;
}

void ConnectAttempts::Failed(std::size_t index, int error, Clock::time_point now) {
    Attempt& attempt = attempts_[index];
    attempt.state = State::Over;
    // The number is dropped without a close, so a caller with an open socket takes it by
    // TakeSocket first.
    attempt.socket = -1;
    attempt.met = AttemptFailure(error);
    lastError_ = error;
    nextStart_ = now;  // a refusal, say: the next address need not wait
}

int ConnectAttempts::TakeSocket(std::size_t index) {
    Attempt& attempt = attempts_[index];
    attempt.state = State::Over;
    return std::exchange(attempt.socket, -1);
}

void ConnectAttempts::TimedOut() {
    for (Attempt& attempt : attempts_) {
        // The state stays Connecting, so TakeSockets can still hand the sockets over. It must come
        // after this call, because it marks the attempts Over and they would then get no timeout
        // text.
        if (attempt.state == State::Connecting) attempt.met = AttemptFailure(ETIMEDOUT);
    }
    lastError_ = ETIMEDOUT;
}

std::vector<ConnectAttempts::Pending> ConnectAttempts::Under() const {
    std::vector<Pending> pending;
    for (std::size_t i = 0; i < attempts_.size(); ++i) {
        if (attempts_[i].state == State::Connecting) pending.push_back({i, attempts_[i].socket});
    }
    return pending;
}

std::vector<int> ConnectAttempts::TakeSockets() {
    std::vector<int> sockets;
    for (Attempt& attempt : attempts_) {
        if (attempt.state != State::Connecting) continue;
        sockets.push_back(std::exchange(attempt.socket, -1));
        attempt.state = State::Over;
    }
    return sockets;
}

std::string ConnectAttempts::Account() const {
    std::string text;
    for (const Attempt& attempt : attempts_) {
        if (!text.empty()) text += "; ";
        text += AddressText(*attempt.address) + " " + (attempt.met.empty() ? "was not tried" : attempt.met);
    }
    return text;
}

}  // namespace kavrin::net::stream
