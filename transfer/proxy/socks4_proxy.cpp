/*
 * Opens a tunnel through a SOCKS4 or SOCKS4a proxy with one request and one eight-byte reply.
 * Exchange takes a copy of the user id and passes it to SendRequest, which has the virtual
 * BuildRequest make the message, writes it and reads the reply. On the wire the two classes differ
 * only in that message: one carries an IPv4 address found here, the other the host name as text. A
 * reply code other than 90 ends in RaiseReplyError. The user id is read and changed under the
 * settings lock.
 */
#include "transfer/proxy/socks4_proxy.h"

#include "foundation/common/errors.h"
#include "transfer/proxy/proxy_exception.h"
#include "transfer/proxy/texts.h"
#include "transfer/stream/ip_address.h"
#include "transfer/stream/stream_errors.h"

namespace kavrin::net::proxy {

Socks4Proxy::Socks4Proxy(TcpConnectionPtr connection) : ProxyConnectorBase(std::move(connection)) {}
Socks4Proxy::Socks4Proxy(const std::string& host) : ProxyConnectorBase(host, kSocksDefaultPort) {}
Socks4Proxy::Socks4Proxy(const std::string& host, int port) : ProxyConnectorBase(host, port) {}
Socks4Proxy::Socks4Proxy(const std::string& host, const std::string& userId)
    : ProxyConnectorBase(host, kSocksDefaultPort), userId_(userId) {}
Socks4Proxy::Socks4Proxy(const std::string& host, int port, const std::string& userId)
    : ProxyConnectorBase(host, port), userId_(userId) {}
// The worker must be done before this body ends: afterwards userId_ is destroyed and virtual calls
// no longer reach this class's overrides.
Socks4Proxy::~Socks4Proxy() {
    WaitForWorker();
}
// Waiting only in the base destructor would be too late, as BuildRequest would by then resolve to
// the SOCKS4 version.
Socks4aProxy::~Socks4aProxy() {
    WaitForWorker();
}

std::string Socks4Proxy::ProxyName() const {
    return std::string(texts::kSocks4Name);
}
std::string Socks4aProxy::ProxyName() const {
    return std::string(texts::kSocks4aName);
}

std::optional<std::string> Socks4Proxy::ProxyUserId() const {
    auto lock = LockSettings();
    return userId_;
}

void Socks4Proxy::SetProxyUserId(std::optional<std::string> userId) {
    auto lock = LockSettings();
    userId_ = std::move(userId);
}

// Port 2222 gives 8 and 174, since 8 * 256 + 174 = 2222. Socks5Proxy uses this too.
std::array<std::uint8_t, 2> Socks4Proxy::PortBytes(int port) {
    return {static_cast<std::uint8_t>(port / 256), static_cast<std::uint8_t>(port % 256)};
}

// A zero byte ends each text field of the request, so one inside the text would end its field
// early and shift what follows.
void Socks4Proxy::CheckNoNul(const std::string& text, std::string_view what) {
    if (text.find('\0') != std::string::npos) throw ProxyException(texts::Format(texts::kSocks4Nul, {what}));
}

std::array<std::uint8_t, 4> Socks4Proxy::DestinationAddressBytes(const std::string& host) {
    // A literal address skips the lookup, so an IPv6 literal gets as far as the family check
    // below, while names are looked up for IPv4 only.
    std::optional<stream::IpAddress> address = stream::IpAddress::Parse(host);
    if (!address) {
        try {
            address = stream::ResolveHost(host, stream::IpAddress::Family::V4).front();
        } catch (const stream::HostResolutionException&) {
            throw ProxyException(texts::Format(texts::kSocks4ResolveFailed, {host}),
                                 std::current_exception());
        }
    }
    if (address->AddressFamily() != stream::IpAddress::Family::V4) {
        throw ProxyException(texts::Format(texts::kSocks4OnlyIpv4, {host}));
    }
    std::array<std::uint8_t, 4> bytes;
    std::copy(address->Bytes().begin(), address->Bytes().end(), bytes.begin());
    return bytes;
}

stream::Bytes Socks4Proxy::BuildRequest(std::uint8_t command, const std::string& host, int port,
                                        const std::string& userId) const {
    CheckNoNul(userId, "user id");
    const auto address = DestinationAddressBytes(host);
    const auto portBytes = PortBytes(port);
    stream::Bytes request{4, command, portBytes[0], portBytes[1]};
    request.insert(request.end(), address.begin(), address.end());
    request.insert(request.end(), userId.begin(), userId.end());
    request.push_back(0);
    return request;
}

stream::Bytes Socks4aProxy::BuildRequest(std::uint8_t command, const std::string& host, int port,
                                         const std::string& userId) const {
    CheckNoNul(userId, "user id");
    CheckNoNul(host, "destination host");
    const auto portBytes = PortBytes(port);
    // Three zero bytes and a nonzero fourth tell the proxy that a host name follows the user id. A
    // host given as an address goes the same way, as text.
    stream::Bytes request{4, command, portBytes[0], portBytes[1], 0, 0, 0, 1};
    request.insert(request.end(), userId.begin(), userId.end());
    request.push_back(0);
    request.insert(request.end(), host.begin(), host.end());
    request.push_back(0);
    return request;
}

void Socks4Proxy::Exchange(stream::TcpConnection& connection, const std::string& host, int port) {
    SendRequest(connection, kConnect, host, port, ProxyUserId().value_or(std::string()));
}

void Socks4Proxy::SendRequest(stream::Stream& stream, std::uint8_t command, const std::string& host, int port,
                              const std::string& userId) {
    stream.Write(BuildRequest(command, host, port, userId));

    // Exactly the 8 reply bytes, however they arrive: whatever follows belongs to the tunnel.
    std::array<std::uint8_t, 8> reply{};
    std::size_t got = 0;
    // Passing got lets a reply ended by a close come back as a count, so the code can be judged
    // before the length.
    ReplyReader(stream, ReplyTimeout(), std::string(texts::kSocks4Timeout)).ReadExactly(reply, &got);
    if (got >= 2 && reply[1] != 90) RaiseReplyError(reply, host, port);  // a refusal cut short still says why
    if (got < reply.size()) throw ProxyException(std::string(texts::kClosedMidReply));
}

void Socks4Proxy::RaiseReplyError(const std::array<std::uint8_t, 8>& reply, const std::string& host,
                                  int port) {
    const std::string address =
        stream::IpAddress::V4(std::span<const std::uint8_t, 4>(reply.data() + 4, 4)).ToString();
    // 0x1F 0x90 gives 31 * 256 + 144 = 8080.
    const int replyPort = reply[2] * 256 + reply[3];
    std::string reason;
    switch (reply[1]) {
        case 91:
            reason = texts::kSocks4Rejected;
            break;
        case 92:
            reason = texts::kSocks4NoIdent;
            break;
        case 93:
            reason = texts::kSocks4IdentMismatch;
            break;
        default:
            reason = texts::Format(texts::kSocksUnknownCode, {std::to_string(reply[1])});
    }
    throw ProxyException(texts::Format(
        texts::kSocksRefused, {reason, host, std::to_string(port), address, std::to_string(replyPort)}));
}

}  // namespace kavrin::net::proxy
