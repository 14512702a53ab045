// Feeds arbitrary proxy replies to each connector. The first byte picks the connector, the rest
// is what the "proxy" sends before it closes its side. The connector runs its whole exchange over
// one end of a socket pair, so every reply reader and parser sees the bytes exactly as a socket
// delivers them. Nothing may crash or hang, and a granted SOCKS4 connect must leave the bytes
// after its 8-byte reply in the stream.

#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "transfer/proxy/http_connect_proxy.h"
#include "transfer/proxy/proxy_exception.h"
#include "transfer/proxy/socks4_proxy.h"
#include "transfer/proxy/socks5_proxy.h"
#include "transfer/stream/stream_errors.h"
#include "transfer/stream/tcp_connection.h"

using namespace kavrin::net;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 60000) return 0;  // a reply must fit the socket buffer unread
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 0;
    auto client = std::make_shared<stream::TcpConnection>(ends[0]);
    const int peer = ends[1];
    const std::size_t replySize = size - 1;
    if (replySize > 0 && send(peer, data + 1, replySize, MSG_NOSIGNAL) != static_cast<ssize_t>(replySize)) {
        close(peer);
        return 0;
    }
    shutdown(peer, SHUT_WR);

    std::unique_ptr<proxy::ProxyConnectorBase> connector;
    std::string destination = "ftp.example";
    switch (data[0] % 5) {
        case 0:
            connector = std::make_unique<proxy::HttpConnectProxy>(client);
            break;
        case 1:
            connector = std::make_unique<proxy::Socks4Proxy>(client);
            destination = "127.0.0.1";  // no name resolution in a fuzzer
            break;
        case 2:
            connector = std::make_unique<proxy::Socks4aProxy>(client);
            break;
        case 3:
            connector = std::make_unique<proxy::Socks5Proxy>(client);
            break;
        default: {
            auto socks5 = std::make_unique<proxy::Socks5Proxy>(client);
            socks5->SetProxyUserName("user");
            socks5->SetProxyPassword("password");
            connector = std::move(socks5);
        }
    }
    connector->SetReplyTimeout(std::chrono::milliseconds(200));
    try {
        const auto tunnel = connector->CreateConnection(destination, 21);
        std::string rest;
        std::uint8_t block[4096];
        while (const std::size_t n = tunnel->Read(block)) rest.append(reinterpret_cast<char*>(block), n);
        if (data[0] % 5 == 1 && rest != std::string(reinterpret_cast<const char*>(data) + 9, size - 9)) {
            __builtin_trap();  // the SOCKS4 reader took more than its reply
        }
    } catch (const proxy::ProxyException&) {
        // A refused reply is a fine outcome; only a crash or an overread is a finding.
    } catch (const stream::SocketException&) {
        // Likewise.
    }
    close(peer);
    return 0;
}
