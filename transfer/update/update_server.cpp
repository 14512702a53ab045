/*
 * Splits a configured server text into host and port in one pass, where each malformed part ends
 * the parse with no result and a text without a port keeps the default one.
 */
#include "transfer/update/update_server.h"

#include <charconv>

namespace kavrin::pova::orlen {

namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<int> ParsePort(std::string_view text) {
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // The end check refuses trailing characters, so "21x" fails although from_chars reads 21 from
    // it; a number too large for int fails through the error code.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (port < 1 || port > 65535) return std::nullopt;
    return port;
}

}  // namespace

std::optional<UpdateServer> UpdateServer::Parse(std::string_view text) {
    text = Trim(text);
    UpdateServer server;
    std::string_view portText;
    if (text.starts_with('[')) {
        const auto close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // For "[::1]:2121" close is 4, so the three characters "::1" become the host, without
        // brackets.
        server.host = std::string(text.substr(1, close - 1));
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (!rest.starts_with(':')) return std::nullopt;
            portText = rest.substr(1);
            // An empty portText later means that no port was given, so "[::1]:" must be refused
            // here or it would pass with the default port.
            if (portText.empty()) return std::nullopt;
        }
    } else if (const auto colon = text.find(':');
               colon != std::string_view::npos && text.find(':', colon + 1) == std::string_view::npos) {
        server.host = std::string(text.substr(0, colon));
        portText = text.substr(colon + 1);
        if (portText.empty()) return std::nullopt;
    } else {
        // No colon, or at least two: "::1:2121" is taken whole as the host, never split.
        server.host = std::string(text);
    }
    if (server.host.empty()) return std::nullopt;
    if (!portText.empty()) {
        const auto port = ParsePort(portText);
        if (!port) return std::nullopt;
        server.port = *port;
    }
    return server;
}

}  // namespace kavrin::pova::orlen
