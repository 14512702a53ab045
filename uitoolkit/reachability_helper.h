#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reachability/network_reachability.h"

namespace kavrin::pova::common {

// Whether the network can be reached: not reachable (0), over the carrier's data network (1),
// over Wi-Fi (2). The three route objects are made on first use and kept for the process;
// their change callbacks raise Changed on the main run loop.
class ReachabilityHelper {
public:
    using ChangedHandler = std::function<void(void* sender, const void* eventArgs)>;

    ReachabilityHelper() = delete;

    static std::string_view HostName();

    // Reachable, and no connection to set up first (a carrier-data route may still need one).
    static bool IsUsable(std::uint32_t flags);
    static std::int32_t RemoteHostStatus();
    // The default route: 0 when it is not usable; 1 when it goes over the carrier's data
    // network; 2 otherwise (directly or through Wi-Fi).
    static std::int32_t InternetStatus();
    // 2 when the link-local network is directly reachable, else 0.
    static std::int32_t LocalWifiStatus();
    static bool CheckHost(std::string_view hostName);
    static bool CheckDefaultRoute(std::uint32_t& flags);
    static bool CheckLinkLocal(std::uint32_t& flags);

    // Attach and detach a handler of Changed; any thread, also while Changed is being raised.
    // Returns the handler's token.
    static int AddChanged(ChangedHandler handler);
    static void RemoveChanged(int token);
    // Drops the route objects and the handlers (tests).
    static void Reset();

    // The change callback of the kept route objects: raises Changed (no sender, no arguments).
    static void OnFlagsChanged(std::uint32_t flags);
};

}  // namespace kavrin::pova::common
