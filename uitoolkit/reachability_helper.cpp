/*
 * Turns reachability flags into the status numbers and passes flag changes on to handlers. Each
 * status method asks a route object that is created on first use, wired to OnFlagsChanged and then
 * kept, while CheckHost uses a temporary one. Route objects and handlers have separate mutexes,
 * held while the shared pointers are read or replaced and released before flags are queried or
 * handlers called.
 */
#include "uitoolkit/reachability_helper.h"

#include <mutex>

#include "uitoolkit/texts.h"

namespace kavrin::pova::common {

namespace flags = platform::reachability_flags;

namespace {

// The token identifies an entry for removal, since std::function objects cannot be compared with
// each other.
struct HandlerEntry {
    int token;
    ReachabilityHelper::ChangedHandler handler;
};
using HandlerList = std::vector<HandlerEntry>;

// The handler list is replaced, never changed in place: a raise walks the list it took while
// handlers come and go. Only taking and replacing it is guarded, never a handler's call.
struct HandlerSlot {
    std::mutex mutex;
    // Starts as an empty list and is replaced only by another list, so readers need no null check.
    std::shared_ptr<const HandlerList> list = std::make_shared<const HandlerList>();
};

HandlerSlot& Handlers() {
    static HandlerSlot slot;
    return slot;
}

std::shared_ptr<const HandlerList> CurrentHandlers() {
    auto& slot = Handlers();
    std::lock_guard lock(slot.mutex);
    // The returned copy of the pointer keeps this list alive after the lock is gone, even if it is
    // replaced meanwhile.
    return slot.list;
}

std::atomic<int>& NextToken() {
    // Reset does not rewind the counter, so a token from before a reset does not match a handler
    // added after it.
    static std::atomic<int> token{1};
    return token;
}

// The three kept route objects. Guarded, though first use normally comes from one thread.
struct Targets {
    std::mutex mutex;
    std::shared_ptr<platform::NetworkReachability> linkLocal;
    std::shared_ptr<platform::NetworkReachability> defaultRoute;
    std::shared_ptr<platform::NetworkReachability> remoteHost;
};

Targets& KeptTargets() {
    static Targets targets;
    return targets;
}

std::shared_ptr<platform::NetworkReachability> Scheduled(
    std::shared_ptr<platform::NetworkReachability> target) {
    // The callback is set before scheduling, so it is in place when the run loop starts to deliver
    // changes.
    target->SetCallback([](std::uint32_t value) { ReachabilityHelper::OnFlagsChanged(value); });
    target->ScheduleWithMainRunLoop();
    return target;
}

// Replaces the handler list with change(list).
template <class Change>
void UpdateHandlers(Change change) {
    auto& slot = Handlers();
    // The lock covers reading, copying and replacing, otherwise two simultaneous additions could
    // lose one. The mutex is not recursive, so change must not add or remove handlers itself.
    std::lock_guard lock(slot.mutex);
    slot.list = std::make_shared<const HandlerList>(change(*slot.list));
}

}  // namespace

std::string_view ReachabilityHelper::HostName() {
    return texts::kReachabilityHost;
}

bool ReachabilityHelper::IsUsable(std::uint32_t value) {
    bool reachable = (value & flags::kReachable) != 0;
    bool noConnectionNeeded = (value & flags::kConnectionRequired) == 0 || (value & flags::kIsWwan) != 0;
    return reachable && noConnectionNeeded;
}

bool ReachabilityHelper::CheckHost(std::string_view hostName) {
    if (hostName.empty()) return false;
    // Not scheduled, so this object raises no Changed, and it is released on return.
    auto target = platform::NetworkReachability::WithName(std::string(hostName));
    std::uint32_t value = 0;
    return target->GetFlags(value) && IsUsable(value);
}

bool ReachabilityHelper::CheckLinkLocal(std::uint32_t& value) {
    std::shared_ptr<platform::NetworkReachability> target;
    {
        // Creation happens under the lock so that two threads cannot make two objects. The pointer
        // is copied out, so the query below runs unlocked and survives a Reset in between.
        auto& kept = KeptTargets();
        std::lock_guard lock(kept.mutex);
        if (!kept.linkLocal)
            kept.linkLocal = Scheduled(platform::NetworkReachability::WithAddress({169, 254, 0, 0}));
        target = kept.linkLocal;
    }
    return target->GetFlags(value) && IsUsable(value);
}

bool ReachabilityHelper::CheckDefaultRoute(std::uint32_t& value) {
    std::shared_ptr<platform::NetworkReachability> target;
    {
        auto& kept = KeptTargets();
        std::lock_guard lock(kept.mutex);
        if (!kept.defaultRoute)
            kept.defaultRoute = Scheduled(platform::NetworkReachability::WithAddress({0, 0, 0, 0}));
        target = kept.defaultRoute;
    }
    return target->GetFlags(value) && IsUsable(value);
}

std::int32_t ReachabilityHelper::RemoteHostStatus() {
    std::shared_ptr<platform::NetworkReachability> target;
    {
        auto& kept = KeptTargets();
        std::lock_guard lock(kept.mutex);
        if (!kept.remoteHost)
            kept.remoteHost = Scheduled(platform::NetworkReachability::WithName(std::string(HostName())));
        target = kept.remoteHost;
    }
    std::uint32_t value = 0;
    // A failed query counts as not reachable, just like unusable flags.
    if (!target->GetFlags(value) || !IsUsable(value)) return 0;
    return (value & flags::kIsWwan) != 0 ? 1 : 2;
}

std::int32_t ReachabilityHelper::InternetStatus() {
    std::uint32_t value = 0;
    if (!CheckDefaultRoute(value)) return 0;
    // A carrier route that is also marked direct falls through to 2.
    if ((value & flags::kIsWwan) != 0 && (value & flags::kIsDirect) == 0) return 1;
    return 2;
}

std::int32_t ReachabilityHelper::LocalWifiStatus() {
    std::uint32_t value = 0;
    // Usable flags are not enough here: 0x2 gives 0, while 0x20002, with the direct bit, gives 2.
    return CheckLinkLocal(value) && (value & flags::kIsDirect) != 0 ? 2 : 0;
}

int ReachabilityHelper::AddChanged(ChangedHandler handler) {
    int token = NextToken()++;
    // Capturing by reference is sound because the lambda runs before UpdateHandlers returns.
    UpdateHandlers([&](const HandlerList& list) {
        HandlerList next = list;
        next.push_back({token, handler});
        return next;
    });
    return token;
}

// An unknown token changes nothing. A raise that already took the old list may still call the
// removed handler.
void ReachabilityHelper::RemoveChanged(int token) {
    UpdateHandlers([token](const HandlerList& list) {
        HandlerList next;
        for (const auto& entry : list) {
            if (entry.token != token) next.push_back(entry);
        }
        return next;
    });
}

void ReachabilityHelper::OnFlagsChanged(std::uint32_t) {
    // The new flags are not passed on, so a handler has to ask for the status it needs. No lock is
    // held during the calls, which lets a handler add or remove handlers.
    auto handlers = CurrentHandlers();
    for (const auto& entry : *handlers) entry.handler(nullptr, nullptr);
}

void ReachabilityHelper::Reset() {
    {
        auto& kept = KeptTargets();
        std::lock_guard lock(kept.mutex);
        kept.linkLocal.reset();
        kept.defaultRoute.reset();
        kept.remoteHost.reset();
    }
    UpdateHandlers([](const HandlerList&) { return HandlerList(); });
}

}  // namespace kavrin::pova::common
