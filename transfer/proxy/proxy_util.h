#pragma once

#include <string>

#include "transfer/stream/tcp_connection.h"

namespace kavrin::net::proxy {

// Texts of a connection's remote end for messages: empty when there is no connection or its
// socket has no remote address (not connected, closed, not an IP socket).
class ProxyUtil {
public:
    ProxyUtil() = delete;
    static std::string RemoteHostText(const stream::TcpConnection* connection);
    static std::string RemotePortText(const stream::TcpConnection* connection);
    static std::string RemoteHostText(const stream::TcpConnectionPtr& connection) {
        return RemoteHostText(connection.get());
    }
    static std::string RemotePortText(const stream::TcpConnectionPtr& connection) {
        return RemotePortText(connection.get());
    }
};

}  // namespace kavrin::net::proxy
