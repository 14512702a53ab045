#pragma once

#include "transfer/proxy/proxy_connector_base.h"

namespace kavrin::net::proxy {

// Tunnels through an HTTP proxy with the CONNECT method; status 200 opens the tunnel. Sends no
// proxy credentials. Only socket failures are wrapped into the frame's ProxyException; its own
// refusals arrive as they are.
class HttpConnectProxy final : public ProxyConnectorBase {
public:
    HttpConnectProxy() = default;
    explicit HttpConnectProxy(TcpConnectionPtr connection);
    explicit HttpConnectProxy(const std::string& host);  // port 8080
    HttpConnectProxy(const std::string& host, int port);
    ~HttpConnectProxy() override;

    std::string ProxyName() const override;

    // Status code and reason phrase of the last reply (0 and empty before the first).
    int ReplyCode() const;
    std::string ReplyText() const;

private:
    void CheckDestination(const std::string&, int) const override {}
    void Exchange(stream::TcpConnection& connection, const std::string& host, int port) override;
    bool WrapsEveryError() const override { return false; }
    void ParseStatusLine(const std::string& line);
    [[noreturn]] void RaiseConnectError(stream::TcpConnection& connection) const;

    int replyCode_ = 0;
    std::string replyText_;
};

}  // namespace kavrin::net::proxy
