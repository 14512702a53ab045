/*
 * Turns a ProxyKind and connection settings into a connector behind the IProxyConnector interface.
 * The factory keeps no state: an overload picks the class and hands its arguments to that
 * constructor, whose exceptions reach the caller unchanged. A kind without a case of its own ends
 * in RefuseKind, which throws.
 */
#include "transfer/proxy/proxy_factory.h"

#include "foundation/common/errors.h"
#include "transfer/proxy/http_connect_proxy.h"
#include "transfer/proxy/proxy_exception.h"
#include "transfer/proxy/socks4_proxy.h"
#include "transfer/proxy/socks5_proxy.h"
#include "transfer/proxy/texts.h"

namespace kavrin::net::proxy {
namespace {

// The attribute lets the default branches end without a return value. A value such as 7 is
// converted to an integer first, as std::to_string takes no enumeration, and the number goes into
// the message.
[[noreturn]] void RefuseKind(ProxyKind kind) {
    if (kind == ProxyKind::None) throw kavrin::ArgumentOutOfRangeException(std::string(texts::kArgumentKind));
    throw ProxyException(
        texts::Format(texts::kUnknownKind, {std::to_string(static_cast<std::int32_t>(kind))}));
}

}  // namespace

// The connector comes without host and with port 0, so these or a connection must be set before it
// can connect.
std::shared_ptr<IProxyConnector> ProxyFactory::CreateProxy(ProxyKind kind) const {
    switch (kind) {
        case ProxyKind::Http:
            return std::make_shared<HttpConnectProxy>();
        case ProxyKind::Socks4:
            return std::make_shared<Socks4Proxy>();
        case ProxyKind::Socks4a:
            return std::make_shared<Socks4aProxy>();
        case ProxyKind::Socks5:
            return std::make_shared<Socks5Proxy>();
        default:
            RefuseKind(kind);
    }
}

std::shared_ptr<IProxyConnector> ProxyFactory::CreateProxy(ProxyKind kind,
                                                           TcpConnectionPtr connection) const {
    switch (kind) {
        case ProxyKind::Http:
            // A null connection is refused by this constructor with an ArgumentNullException.
            return std::make_shared<HttpConnectProxy>(std::move(connection));
        case ProxyKind::Socks4:
            return std::make_shared<Socks4Proxy>(std::move(connection));
        case ProxyKind::Socks4a:
            return std::make_shared<Socks4aProxy>(std::move(connection));
        case ProxyKind::Socks5:
            return std::make_shared<Socks5Proxy>(std::move(connection));
        default:
            RefuseKind(kind);
    }
}

std::shared_ptr<IProxyConnector> ProxyFactory::CreateProxy(ProxyKind kind, const std::string& host,
                                                           int port) const {
    switch (kind) {
        case ProxyKind::Http:
            // An empty host or a port outside 1 to 65535 throws here, while the setters would
            // store either unchecked.
            return std::make_shared<HttpConnectProxy>(host, port);
        case ProxyKind::Socks4:
            return std::make_shared<Socks4Proxy>(host, port);
        case ProxyKind::Socks4a:
            return std::make_shared<Socks4aProxy>(host, port);
        case ProxyKind::Socks5:
            return std::make_shared<Socks5Proxy>(host, port);
        default:
            RefuseKind(kind);
    }
}

std::shared_ptr<IProxyConnector> ProxyFactory::CreateProxy(ProxyKind kind, const std::string& host, int port,
                                                           const std::string& userName,
                                                           const std::string& password) const {
    switch (kind) {
        case ProxyKind::Http:
            return std::make_shared<HttpConnectProxy>(host, port);
        case ProxyKind::Socks4:
            // SOCKS4 has no field for a password, so it is dropped and only the user id is passed
            // on.
            return std::make_shared<Socks4Proxy>(host, port, userName);
        case ProxyKind::Socks4a:
            return std::make_shared<Socks4aProxy>(host, port, userName);
        case ProxyKind::Socks5:
            return std::make_shared<Socks5Proxy>(host, port, userName, password);
        default:
            RefuseKind(kind);
    }
}

std::shared_ptr<IProxyConnector> ProxyFactory::CreateProxy(ProxyKind kind, TcpConnectionPtr connection,
                                                           const std::string& host, int port,
                                                           const std::string& userName,
                                                           const std::string& password) const {
    // Host and port go through the constructor's checks even though a connection is supplied: an
    // empty host or port 0 throws before the connection is set.
    auto proxy = CreateProxy(kind, host, port, userName, password);
    proxy->SetTcpConnection(std::move(connection));
    return proxy;
}

}  // namespace kavrin::net::proxy
