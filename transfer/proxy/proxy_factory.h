#pragma once

#include <memory>
#include <string>

#include "transfer/proxy/proxy_connector.h"

namespace kavrin::net::proxy {

// Creates a connector by kind: Http, Socks4, Socks4a, Socks5. Kind None is an argument error,
// a value outside the enumeration a ProxyException.
class ProxyFactory {
public:
    ProxyFactory() = default;

    std::shared_ptr<IProxyConnector> CreateProxy(ProxyKind kind) const;
    std::shared_ptr<IProxyConnector> CreateProxy(ProxyKind kind, TcpConnectionPtr connection) const;
    std::shared_ptr<IProxyConnector> CreateProxy(ProxyKind kind, const std::string& host, int port) const;
    // HTTP ignores the credentials; SOCKS4 and SOCKS4a take the user name as user id.
    std::shared_ptr<IProxyConnector> CreateProxy(ProxyKind kind, const std::string& host, int port,
                                                 const std::string& userName,
                                                 const std::string& password) const;
    // As the previous one, then the connection is set as the connector's TcpConnection.
    std::shared_ptr<IProxyConnector> CreateProxy(ProxyKind kind, TcpConnectionPtr connection,
                                                 const std::string& host, int port,
                                                 const std::string& userName,
                                                 const std::string& password) const;
};

}  // namespace kavrin::net::proxy
