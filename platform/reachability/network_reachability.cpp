/*
 * Models a network whose state is set by hand: one process-wide table maps a target to its flags,
 * and a default covers targets without an entry. SetFlags and SetNetwork change the table under
 * its mutex, then post to the main run loop, where scheduled objects that are still alive pass the
 * flags to their callbacks. Callbacks therefore run on the main thread with the mutex free.
 */
#include "platform/reachability/network_reachability.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/http/http_client.h"
#include "platform/runloop/run_loop.h"

namespace platform {

namespace {

struct Model {
    std::mutex mutex;
    // An entry holding no value means unreadable, which differs from having no entry: that falls
    // back to defaultFlags.
    std::map<std::string, std::optional<std::uint32_t>, std::less<>> flags;
    std::optional<std::uint32_t> defaultFlags = reachability_flags::kReachable;
    std::vector<std::weak_ptr<NetworkReachability>> scheduled;
    int created = 0;
};

Model& State() {
    static Model model;
    return model;
}

constexpr std::uint32_t kDefaultFlags = reachability_flags::kReachable;
constexpr const char* kLinkLocal = "169.254.0.0";

}  // namespace

NetworkReachability::NetworkReachability(std::string target) : target_(std::move(target)) {
    std::lock_guard lock(State().mutex);
    ++State().created;
}

NetworkReachability::~NetworkReachability() = default;

std::shared_ptr<NetworkReachability> NetworkReachability::WithName(std::string hostName) {
    return std::shared_ptr<NetworkReachability>(new NetworkReachability(std::move(hostName)));
}

std::string NetworkReachability::AddressText(std::array<std::uint8_t, 4> address) {
    return std::to_string(address[0]) + "." + std::to_string(address[1]) + "." + std::to_string(address[2]) +
           "." + std::to_string(address[3]);
}

std::shared_ptr<NetworkReachability> NetworkReachability::WithAddress(std::array<std::uint8_t, 4> address) {
    return WithName(AddressText(address));
}

bool NetworkReachability::GetFlags(std::uint32_t& flags) const {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    auto found = state.flags.find(target_);
    std::optional<std::uint32_t> value = found == state.flags.end() ? state.defaultFlags : found->second;
    if (!value) return false;
    flags = *value;
    return true;
}

void NetworkReachability::SetCallback(Callback callback) {
    callback_ = std::move(callback);
}

void NetworkReachability::ScheduleWithMainRunLoop() {
    if (scheduled_) return;
    scheduled_ = true;
    std::lock_guard lock(State().mutex);
    // The list holds the object weakly, so scheduling does not keep it alive; expired entries are
    // swept out at the next change.
    State().scheduled.push_back(weak_from_this());
}

void NetworkReachability::Unschedule() {
    scheduled_ = false;
}

void NetworkReachability::Deliver(std::uint32_t flags) {
    // The flag is read at delivery, so a change already queued when Unschedule runs is not
    // reported.
    if (scheduled_ && callback_) callback_(flags);
}

void NetworkReachability::SetFlags(std::string_view target, std::optional<std::uint32_t> flags) {
    auto& state = State();
    std::vector<std::weak_ptr<NetworkReachability>> listeners;
    {
        std::lock_guard lock(state.mutex);
        state.flags.insert_or_assign(std::string(target), flags);
        std::erase_if(state.scheduled, [](const auto& weak) { return weak.expired(); });
        listeners = state.scheduled;
    }
    for (auto& weak : listeners) {
        // Carries the flags as they were at this change, so two quick changes from one thread
        // arrive as two values in order; unreadable arrives as 0.
        RunLoop::Main().Post([weak, target = std::string(target), flags] {
            auto object = weak.lock();
            if (object && object->target_ == target) object->Deliver(flags.value_or(0));
        });
    }
}

void NetworkReachability::SetNetwork(bool on) {
    using namespace reachability_flags;
    HttpClient::SetNetworkAvailable(on);
    auto& state = State();
    std::vector<std::shared_ptr<NetworkReachability>> listeners;
    {
        std::lock_guard lock(state.mutex);
        state.flags.clear();
        // Off is a readable 0, so GetFlags still answers true.
        state.defaultFlags = on ? kReachable : 0;
        if (on)
            state.flags.insert_or_assign(kLinkLocal, std::optional<std::uint32_t>(kReachable | kIsDirect));
        std::erase_if(state.scheduled, [](const auto& weak) { return weak.expired(); });
        for (auto& weak : state.scheduled) {
            if (auto object = weak.lock()) listeners.push_back(std::move(object));
        }
    }
    for (auto& object : listeners) {
        std::weak_ptr<NetworkReachability> weak = object;
        RunLoop::Main().Post([weak] {
            auto target = weak.lock();
            std::uint32_t flags = 0;
            // Flags are read when the work runs, unlike in SetFlags: going off and on before the
            // loop turns gives an ordinary target 0x2 twice. A target unreadable by then gets
            // nothing.
            if (target && target->GetFlags(flags)) target->Deliver(flags);
        });
    }
}

// Raises nothing: scheduled objects stay in the list and are not told of the reset.
void NetworkReachability::ResetAll() {
    HttpClient::SetNetworkAvailable(true);
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.flags.clear();
    state.defaultFlags = kDefaultFlags;
    state.created = 0;
}

int NetworkReachability::CreatedCount() {
    std::lock_guard lock(State().mutex);
    return State().created;
}

}  // namespace platform
