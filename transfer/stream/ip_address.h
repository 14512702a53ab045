#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavrin::net::stream {

// An IPv4 or IPv6 address in network byte order.
class IpAddress {
public:
    enum class Family { V4, V6 };

    // Strict literal forms only: dotted quad for IPv4, the RFC 4291 text forms for IPv6.
    static std::optional<IpAddress> Parse(std::string_view text);
    static IpAddress V4(std::span<const std::uint8_t, 4> bytes);
    static IpAddress V6(std::span<const std::uint8_t, 16> bytes);

    Family AddressFamily() const { return family_; }
    // 4 bytes for IPv4, 16 for IPv6.
    std::span<const std::uint8_t> Bytes() const;
    std::string ToString() const;

    friend bool operator==(const IpAddress&, const IpAddress&) = default;

private:
    Family family_ = Family::V4;
    std::array<std::uint8_t, 16> bytes_{};
};

// The addresses of a host name (or of an address literal), in the resolver's order. Throws
// HostResolutionException when there are none. With a family, only addresses of that family.
std::vector<IpAddress> ResolveHost(const std::string& host,
                                   std::optional<IpAddress::Family> family = std::nullopt);

}  // namespace kavrin::net::stream
