/*
 * Turns the remote endpoint that a connection reports at the moment of the call into text, host
 * and port separately, so a missing endpoint never shows as port 0.
 */
#include "transfer/proxy/proxy_util.h"

namespace kavrin::net::proxy {

std::string ProxyUtil::RemoteHostText(const stream::TcpConnection* connection) {
    if (connection == nullptr) return {};
    const auto remote = connection->RemoteEndpoint();
    return remote ? remote->address : std::string();
}

std::string ProxyUtil::RemotePortText(const stream::TcpConnection* connection) {
    if (connection == nullptr) return {};
    const auto remote = connection->RemoteEndpoint();
    return remote ? std::to_string(remote->port) : std::string();
}

}  // namespace kavrin::net::proxy
