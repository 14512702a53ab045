/*
 * Converts addresses between text, raw bytes and the resolver's list. The bytes stay in network
 * order in a 16-byte array; IPv4 uses the first 4 and leaves the rest zero, so the defaulted
 * comparison can cover the whole array. ResolveHost builds its results through V4 and V6.
 */
#include "transfer/stream/ip_address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstring>
#include <memory>

#include "transfer/stream/stream_errors.h"

namespace kavrin::net::stream {

std::optional<IpAddress> IpAddress::Parse(std::string_view text) {
    // inet_pton needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    IpAddress address;
    if (inet_pton(AF_INET, copy.c_str(), address.bytes_.data()) == 1) {
        address.family_ = Family::V4;
        return address;
    }
    if (inet_pton(AF_INET6, copy.c_str(), address.bytes_.data()) == 1) {
        address.family_ = Family::V6;
        return address;
    }
    return std::nullopt;
}

IpAddress IpAddress::V4(std::span<const std::uint8_t, 4> bytes) {
    IpAddress address;
    address.family_ = Family::V4;
    std::memcpy(address.bytes_.data(), bytes.data(), 4);
    return address;
}

IpAddress IpAddress::V6(std::span<const std::uint8_t, 16> bytes) {
    IpAddress address;
    address.family_ = Family::V6;
    std::memcpy(address.bytes_.data(), bytes.data(), 16);
    return address;
}

std::span<const std::uint8_t> IpAddress::Bytes() const {
    return std::span<const std::uint8_t>(bytes_.data(), family_ == Family::V4 ? 4 : 16);
}

std::string IpAddress::ToString() const {
    // The constant counts the terminator and fits the longest IPv6 text, so IPv4 fits as well.
    char text[INET6_ADDRSTRLEN] = {};
    inet_ntop(family_ == Family::V4 ? AF_INET : AF_INET6, bytes_.data(), text, sizeof text);
    return text;
}

std::vector<IpAddress> ResolveHost(const std::string& host, std::optional<IpAddress::Family> family) {
    addrinfo hints{};
    // Without a socket type, getaddrinfo would list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_family = !family ? AF_UNSPEC : *family == IpAddress::Family::V4 ? AF_INET : AF_INET6;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (rc != 0) {
        throw HostResolutionException("cannot resolve host '" + host + "': " + gai_strerror(rc), rc);
    }
    // Frees the list on every way out, including the throw below; a failed lookup has left before
    // this point.
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> guard(found, &freeaddrinfo);
    std::vector<IpAddress> addresses;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        IpAddress address;
        if (entry->ai_family == AF_INET) {
            // sin_addr is already in network order, so its bytes are taken as they lie.
            const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
            address = IpAddress::V4(
                std::span<const std::uint8_t, 4>(reinterpret_cast<const std::uint8_t*>(&in->sin_addr), 4));
        } else if (entry->ai_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(entry->ai_addr);
            address = IpAddress::V6(std::span<const std::uint8_t, 16>(
                reinterpret_cast<const std::uint8_t*>(&in6->sin6_addr), 16));
        } else {
            continue;
        }
        bool seen = false;
        // Keeps the first of equal addresses and thereby the resolver's order: A, B, A becomes A,
        // B.
        for (const auto& known : addresses) seen = seen || known == address;
        if (!seen) addresses.push_back(address);
    }
    if (addresses.empty())
        throw HostResolutionException("host '" + host + "' has no usable address", EAI_NODATA);
    return addresses;
}

}  // namespace kavrin::net::stream
