#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

namespace detail {

// One subscription; shared between the signal and the connection handles so that either side
// can end it without the other being alive.
struct SlotState {
    std::atomic<bool> connected{true};
};

}  // namespace detail

// A handle to one subscription. Copyable; does not end the subscription when destroyed.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SlotState> state) : state_(std::move(state)) {}

    void Disconnect() {
        if (auto state = state_.lock()) state->connected = false;
    }
    bool Connected() const {
        auto state = state_.lock();
        return state && state->connected;
    }

private:
    std::weak_ptr<detail::SlotState> state_;
};

// Ends its subscription when it goes away: the usual way for an object to listen to an event
// of an object that may outlive it.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection connection) : connection_(std::move(connection)) {}  // NOLINT
    ~ScopedConnection() { connection_.Disconnect(); }
    ScopedConnection(ScopedConnection&& other) noexcept : connection_(std::move(other.connection_)) {
        other.connection_ = Connection();
    }
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            connection_.Disconnect();
            connection_ = std::move(other.connection_);
            other.connection_ = Connection();
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    void Disconnect() { connection_.Disconnect(); }
    bool Connected() const { return connection_.Connected(); }

private:
    Connection connection_;
};

// An event with any number of subscribers, called in the order they subscribed. A handler may
// connect or disconnect handlers (itself included) while the event is being raised: handlers
// added during a raise are first called on the next raise. Thread-safe to connect and raise,
// though UI events are raised on the main thread only.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Connection Connect(Handler handler) {
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        std::lock_guard lock(mutex_);
        slots_.push_back(slot);
        return Connection(std::shared_ptr<detail::SlotState>(slot, &slot->state));
    }

    void Emit(Args... args) const {
        std::vector<std::shared_ptr<Slot>> slots;
        {
            std::lock_guard lock(mutex_);
            Prune();
            slots = slots_;
        }
        for (const auto& slot : slots) {
            if (slot->state.connected) slot->handler(args...);
        }
    }

    bool HasSubscribers() const {
        std::lock_guard lock(mutex_);
        Prune();
        return !slots_.empty();
    }

    void DisconnectAll() {
        std::lock_guard lock(mutex_);
        for (auto& slot : slots_) slot->state.connected = false;
        slots_.clear();
    }

private:
    struct Slot {
        detail::SlotState state;
        Handler handler;
    };

    void Prune() const {
        slots_.erase(std::remove_if(slots_.begin(), slots_.end(),
                                    [](const auto& slot) { return !slot->state.connected; }),
                     slots_.end());
    }

    mutable std::mutex mutex_;
    mutable std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace platform
