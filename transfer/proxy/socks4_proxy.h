#pragma once

#include <array>
#include <optional>

#include "transfer/proxy/proxy_connector_base.h"

namespace kavrin::net::proxy {

// SOCKS version 4: the destination is resolved here and sent as an IPv4 address; reply code 90
// grants the connection. Every failure of a connect is wrapped into the frame's ProxyException.
class Socks4Proxy : public ProxyConnectorBase {
public:
    Socks4Proxy() = default;
    explicit Socks4Proxy(TcpConnectionPtr connection);
    explicit Socks4Proxy(const std::string& host);  // port 1080
    Socks4Proxy(const std::string& host, int port);
    Socks4Proxy(const std::string& host, const std::string& userId);
    Socks4Proxy(const std::string& host, int port, const std::string& userId);
    ~Socks4Proxy() override;

    std::string ProxyName() const override;
    // Sent in the request; none counts as empty.
    std::optional<std::string> ProxyUserId() const;
    void SetProxyUserId(std::optional<std::string> userId);

    // The two bytes of a port in network order.
    static std::array<std::uint8_t, 2> PortBytes(int port);

protected:
    static constexpr std::uint8_t kConnect = 1;

    // Builds the request (SOCKS4 here, SOCKS4a in the subclass); throws before anything is sent.
    virtual stream::Bytes BuildRequest(std::uint8_t command, const std::string& host, int port,
                                       const std::string& userId) const;
    static std::array<std::uint8_t, 4> DestinationAddressBytes(const std::string& host);
    static void CheckNoNul(const std::string& text, std::string_view what);

private:
    void Exchange(stream::TcpConnection& connection, const std::string& host, int port) override;
    bool WrapsEveryError() const override { return true; }
    void SendRequest(stream::Stream& stream, std::uint8_t command, const std::string& host, int port,
                     const std::string& userId);
    [[noreturn]] static void RaiseReplyError(const std::array<std::uint8_t, 8>& reply,
                                             const std::string& host, int port);

    std::optional<std::string> userId_;
};

// SOCKS version 4a: the proxy resolves the destination, which is sent as a name after the
// marker address 0.0.0.1.
class Socks4aProxy final : public Socks4Proxy {
public:
    using Socks4Proxy::Socks4Proxy;
    Socks4aProxy() = default;
    ~Socks4aProxy() override;

    std::string ProxyName() const override;

protected:
    stream::Bytes BuildRequest(std::uint8_t command, const std::string& host, int port,
                               const std::string& userId) const override;
};

}  // namespace kavrin::net::proxy
