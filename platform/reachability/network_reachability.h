#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The reachability flags the program reads (a 32-bit mask, as the phone's).
namespace reachability_flags {
inline constexpr std::uint32_t kReachable = 0x2;
inline constexpr std::uint32_t kConnectionRequired = 0x4;
inline constexpr std::uint32_t kIsDirect = 0x20000;
inline constexpr std::uint32_t kIsWwan = 0x40000;
}  // namespace reachability_flags

// The route to a host name or an IPv4 address, as the device sees it. A model: the flags of a
// target are what the test or the terminal set for it (reachable over Wi-Fi, 0x2, until set);
// a target whose flags were made unreadable answers false to GetFlags. A scheduled object
// hears of every change of its target's flags on the main run loop.
class NetworkReachability : public std::enable_shared_from_this<NetworkReachability> {
public:
    using Callback = std::function<void(std::uint32_t flags)>;

    static std::shared_ptr<NetworkReachability> WithName(std::string hostName);
    static std::shared_ptr<NetworkReachability> WithAddress(std::array<std::uint8_t, 4> address);
    ~NetworkReachability();

    // The target's current flags; false when they cannot be read.
    bool GetFlags(std::uint32_t& flags) const;
    void SetCallback(Callback callback);
    // Starts delivering changes on the main run loop. Main thread.
    void ScheduleWithMainRunLoop();
    void Unschedule();
    const std::string& Target() const { return target_; }

    // The model's side (tests, terminal). `flags` none: unreadable. Any thread.
    static void SetFlags(std::string_view target, std::optional<std::uint32_t> flags);
    // The whole network on or off ("net on|off" of the terminal): every target reachable over
    // Wi-Fi (0x2; the link-local network 169.254.0.0 also direct, 0x20002), or none reachable
    // (0). Targets set one by one before are set anew; every scheduled object hears of it. Off
    // also ends every HTTP exchange as a failed connection (HttpClient::SetNetworkAvailable)
    // until it is on again; FTP, on the system's own TCP, goes on. Any thread.
    static void SetNetwork(bool on);
    // Every target back to the default (the network on), and the counter to 0.
    static void ResetAll();
    // How many objects were made since the last ResetAll (inspection).
    static int CreatedCount();
    // The key of an address target ("169.254.0.0").
    static std::string AddressText(std::array<std::uint8_t, 4> address);

private:
    explicit NetworkReachability(std::string target);
    void Deliver(std::uint32_t flags);

    std::string target_;
    Callback callback_;
    bool scheduled_ = false;
};

}  // namespace platform
