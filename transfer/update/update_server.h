#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavrin::pova::orlen {

// The FTP server of the business-data update as the settings or the installation name it.
struct UpdateServer {
    static constexpr int kDefaultPort = 21;

    std::string host;
    int port = kDefaultPort;

    // "host", "host:port", "[address]" or "[address]:port" (an IPv6 address with more than one
    // ':' may also stand bare, without a port). None for an empty host or a port that is not a
    // number from 1 to 65535.
    static std::optional<UpdateServer> Parse(std::string_view text);
};

}  // namespace kavrin::pova::orlen
