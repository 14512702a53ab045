#pragma once

#include <array>
#include <optional>

#include "transfer/proxy/proxy_connector_base.h"

namespace kavrin::net::proxy {

enum class Socks5AuthMethod { None = 0, UserNamePassword = 1 };

// SOCKS version 5 (RFC 1928) with optional user-name and password authentication (RFC 1929).
// The destination goes as an IPv4 or IPv6 address or as a name for the proxy to resolve.
// Every failure of a connect is wrapped into the frame's ProxyException.
class Socks5Proxy final : public ProxyConnectorBase {
public:
    Socks5Proxy() = default;
    explicit Socks5Proxy(TcpConnectionPtr connection);
    explicit Socks5Proxy(const std::string& host);  // port 1080
    Socks5Proxy(const std::string& host, int port);
    Socks5Proxy(const std::string& host, const std::string& userName, const std::string& password);
    Socks5Proxy(const std::string& host, int port, const std::string& userName, const std::string& password);
    ~Socks5Proxy() override;

    std::string ProxyName() const override;
    std::optional<std::string> ProxyUserName() const;
    void SetProxyUserName(std::optional<std::string> userName);
    std::optional<std::string> ProxyPassword() const;
    void SetProxyPassword(std::optional<std::string> password);
    // The method this connector will use: user name and password when both are set (empty
    // texts count as set). Updated at the start of every connect.
    Socks5AuthMethod AuthMethod() const;

private:
    struct Credentials {
        std::optional<std::string> userName;
        std::optional<std::string> password;
    };

    void Exchange(stream::TcpConnection& connection, const std::string& host, int port) override;
    bool WrapsEveryError() const override { return true; }
    Credentials ChooseAuthMethod();
    void NegotiateMethod(stream::Stream& stream, const Credentials& credentials);
    void SendRequest(stream::Stream& stream, std::uint8_t command, const std::string& host, int port);
    // The bound address and port after a reply's head, a name with its length byte first; none
    // for an unknown kind. Lenient: a close ends it early with what arrived.
    static std::optional<stream::Bytes> ReadBound(ReplyReader& reader, std::uint8_t kind, bool lenient);
    [[noreturn]] static void RaiseReplyError(std::uint8_t code, std::uint8_t kind, std::string_view address,
                                             const std::string& host, int port);

    std::optional<std::string> userName_;
    std::optional<std::string> password_;
    Socks5AuthMethod authMethod_ = Socks5AuthMethod::None;
};

}  // namespace kavrin::net::proxy
