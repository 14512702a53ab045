/*
 * Opens a tunnel through a SOCKS5 proxy in two or three rounds on one stream. Exchange first
 * copies the credentials under the settings lock and checks their lengths; NegotiateMethod then
 * agrees on a method and logs in if the proxy asks for it; SendRequest names the destination and
 * reads the reply. The rounds must run in this order, and each reply must be read to its exact
 * end, because the next bytes belong to the next round or to the tunnel. A refusal is gathered as
 * far as it arrives and reported by RaiseReplyError.
 */
#include "transfer/proxy/socks5_proxy.h"

#include <stdexcept>

#include "transfer/proxy/proxy_exception.h"
#include "transfer/proxy/socks4_proxy.h"
#include "transfer/proxy/texts.h"
#include "transfer/stream/ip_address.h"

namespace kavrin::net::proxy {
namespace {

constexpr std::uint8_t kVersion = 5;
constexpr std::uint8_t kConnect = 1;
constexpr std::uint8_t kMethodNone = 0;
constexpr std::uint8_t kMethodUserName = 2;
constexpr std::uint8_t kNoAcceptableMethod = 0xff;
constexpr std::uint8_t kKindIpv4 = 1;
constexpr std::uint8_t kKindName = 3;
constexpr std::uint8_t kKindIpv6 = 4;
// Lengths of names, user names and passwords travel in a single byte, so 255 is the longest that
// fits.
constexpr std::size_t kFieldLimit = 255;

// A reply of another version is not SOCKS5, so none of its other bytes can be trusted.
void CheckVersion(std::uint8_t version) {
    if (version != kVersion)
        throw ProxyException(texts::Format(texts::kSocks5BadVersion, {std::to_string(version)}));
}

// Whatever does not parse as an address counts as a name and is left to the proxy to resolve; no
// lookup happens here.
std::uint8_t AddressKindOf(const std::string& host) {
    const auto address = stream::IpAddress::Parse(host);
    if (!address) return kKindName;
    return address->AddressFamily() == stream::IpAddress::Family::V4 ? kKindIpv4 : kKindIpv6;
}

// Names get a length byte in front, so "ftp" becomes 3 f t p; addresses are the bare 4 or 16
// bytes. The kind must come from AddressKindOf for the same host, as the address is used below
// without testing that it parsed. A name over 255 bytes throws std::overflow_error, not
// ProxyException.
stream::Bytes DestinationAddressBytes(std::uint8_t kind, const std::string& host) {
    if (kind == kKindName) {
        if (host.size() > kFieldLimit) throw std::overflow_error(std::string(texts::kSocks5HostTooLong));
        stream::Bytes bytes{static_cast<std::uint8_t>(host.size())};
        bytes.insert(bytes.end(), host.begin(), host.end());
        return bytes;
    }
    const auto address = stream::IpAddress::Parse(host);
    return stream::Bytes(address->Bytes().begin(), address->Bytes().end());
}

}  // namespace

Socks5Proxy::Socks5Proxy(TcpConnectionPtr connection) : ProxyConnectorBase(std::move(connection)) {}
Socks5Proxy::Socks5Proxy(const std::string& host) : ProxyConnectorBase(host, kSocksDefaultPort) {}
Socks5Proxy::Socks5Proxy(const std::string& host, int port) : ProxyConnectorBase(host, port) {}
Socks5Proxy::Socks5Proxy(const std::string& host, const std::string& userName, const std::string& password)
    : ProxyConnectorBase(host, kSocksDefaultPort), userName_(userName), password_(password) {}
Socks5Proxy::Socks5Proxy(const std::string& host, int port, const std::string& userName,
                         const std::string& password)
    : ProxyConnectorBase(host, port), userName_(userName), password_(password) {}
// The worker has to finish while the credentials and this class's overrides still exist; both are
// gone once this destructor is through.
Socks5Proxy::~Socks5Proxy() {
    WaitForWorker();
}

std::string Socks5Proxy::ProxyName() const {
    return std::string(texts::kSocks5Name);
}

std::optional<std::string> Socks5Proxy::ProxyUserName() const {
    auto lock = LockSettings();
    return userName_;
}

void Socks5Proxy::SetProxyUserName(std::optional<std::string> userName) {
    auto lock = LockSettings();
    userName_ = std::move(userName);
}

std::optional<std::string> Socks5Proxy::ProxyPassword() const {
    auto lock = LockSettings();
    return password_;
}

void Socks5Proxy::SetProxyPassword(std::optional<std::string> password) {
    auto lock = LockSettings();
    password_ = std::move(password);
}

Socks5AuthMethod Socks5Proxy::AuthMethod() const {
    auto lock = LockSettings();
    return authMethod_;
}

// Copies both credentials and sets the method under one lock, so a setter called during the
// exchange cannot mix old and new values. Both must be set for a login, though they may be empty;
// a user name alone counts as None. AuthMethod() thus tells what the settings allow, not what the
// proxy picked.
Socks5Proxy::Credentials Socks5Proxy::ChooseAuthMethod() {
    auto lock = LockSettings();
    authMethod_ = userName_ && password_ ? Socks5AuthMethod::UserNamePassword : Socks5AuthMethod::None;
    return Credentials{userName_, password_};
}

void Socks5Proxy::Exchange(stream::TcpConnection& connection, const std::string& host, int port) {
    const Credentials credentials = ChooseAuthMethod();
    // Refused, not cut: a shortened password would be sent as if it were the real one.
    if (credentials.userName && credentials.password) {
        // Checked before the first write. A length of 256 would become 0 when cast to a byte, and
        // the proxy would misread everything after it. A user name without a password is not
        // checked, since it is not sent.
        if (credentials.userName->size() > kFieldLimit) {
            throw ProxyException(texts::Format(texts::kSocks5CredentialTooLong, {"user name"}));
        }
        if (credentials.password->size() > kFieldLimit) {
            throw ProxyException(texts::Format(texts::kSocks5CredentialTooLong, {"password"}));
        }
    }
    NegotiateMethod(connection, credentials);
    SendRequest(connection, kConnect, host, port);
}

void Socks5Proxy::NegotiateMethod(stream::Stream& stream, const Credentials& credentials) {
    // Both methods are offered, also without credentials: the proxy's choice tells what it wants.
    stream.Write(std::span<const std::uint8_t>(stream::Bytes{kVersion, 2, kMethodNone, kMethodUserName}));
    std::array<std::uint8_t, 2> choice{};
    ReplyReader(stream, ReplyTimeout(), std::string(texts::kSocks5Timeout)).ReadExactly(choice);
    CheckVersion(choice[0]);
    // The proxy accepts neither offered method, so there is nothing to go on with.
    if (choice[1] == kNoAcceptableMethod) throw ProxyException(std::string(texts::kSocks5NoMethod));
    if (choice[1] != kMethodUserName) return;  // no authentication, or a method we did not offer
    // The proxy insists on a login, but the settings lack at least one half of it.
    if (!credentials.userName || !credentials.password)
        throw ProxyException(std::string(texts::kSocks5NeedsCredentials));

    const std::string& user = *credentials.userName;
    const std::string& password = *credentials.password;
    // The login has its own version number, 1, not 5. User fred with password pw gives 1 4 f r e d
    // 2 p w. The casts lose nothing because Exchange has limited both lengths to 255.
    stream::Bytes message{1, static_cast<std::uint8_t>(user.size())};
    message.insert(message.end(), user.begin(), user.end());
    message.push_back(static_cast<std::uint8_t>(password.size()));
    message.insert(message.end(), password.begin(), password.end());
    stream.Write(message);
    std::fill(message.begin(), message.end(), 0);

    std::array<std::uint8_t, 2> status{};
    ReplyReader(stream, ReplyTimeout(), std::string(texts::kSocks5Timeout)).ReadExactly(status);
    // Zero in the second byte means the login was accepted; any other value refuses it.
    if (status[1] != 0) throw ProxyException(std::string(texts::kSocks5AuthRefused));
}

void Socks5Proxy::SendRequest(stream::Stream& stream, std::uint8_t command, const std::string& host,
                              int port) {
    const std::uint8_t kind = AddressKindOf(host);
    const stream::Bytes address = DestinationAddressBytes(kind, host);
    const auto portBytes = Socks4Proxy::PortBytes(port);
    // The third byte is reserved and stays zero. For ftp.example and port 21 the request is 5 1 0
    // 3 11, the eleven letters, then 0 21: 18 bytes.
    stream::Bytes request{kVersion, command, 0, kind};
    request.insert(request.end(), address.begin(), address.end());
    request.insert(request.end(), portBytes.begin(), portBytes.end());
    stream.Write(request);

    // Read by the declared lengths, so the tunnel's first bytes stay in the stream.
    ReplyReader reader(stream, ReplyTimeout(), std::string(texts::kSocks5Timeout));
    std::array<std::uint8_t, 4> head{};
    std::size_t got = 0;
    // Version and code are read on their own first, so that a refusal is known even if nothing
    // follows it.
    reader.ReadExactly(std::span<std::uint8_t>(head).first(2), &got);
    if (got < 2) throw ProxyException(std::string(texts::kClosedMidReply));
    CheckVersion(head[0]);
    if (const std::uint8_t code = head[1]; code != 0) {
        // A refusal names its code even when the proxy closes or stalls before the address.
        std::uint8_t kind = 0;
        stream::Bytes bound;
        try {
            reader.ReadExactly(std::span<std::uint8_t>(head).subspan(2), &got);
            if (got == 2) {
                kind = head[3];
                // An unknown kind gives no value, which here becomes an empty address: the refusal
                // matters more than its malformed rest.
                bound = ReadBound(reader, kind, true).value_or(stream::Bytes());
            }
        } catch (const ProxyException&) {
            // A reply cut off before its address still reports the refusal code read before.
        }
        RaiseReplyError(code, kind,
                        std::string_view(reinterpret_cast<const char*>(bound.data()), bound.size()), host,
                        port);
    }
    reader.ReadExactly(std::span<std::uint8_t>(head).subspan(2));
    // The bound address of a grant is read only to move the stream to the first tunnel byte. An
    // unknown kind has no known length, so that place cannot be found and the connect fails.
    if (!ReadBound(reader, head[3], false)) {
        throw ProxyException(texts::Format(texts::kSocks5BadAddressKind, {std::to_string(head[3])}));
    }
}

// Reads the bound address and its two port bytes, with the size given by the kind: 6 bytes for
// IPv4, 18 for IPv6, and for a name of 11 letters 1 + 11 + 2 = 14. Lenient mode, used for
// refusals, passes a counter and returns what arrived before a close; otherwise no count is asked
// for. No value means an unknown kind, while empty bytes mean that nothing arrived.
std::optional<stream::Bytes> Socks5Proxy::ReadBound(ReplyReader& reader, std::uint8_t kind, bool lenient) {
    std::size_t got = 0;
    std::size_t* partial = lenient ? &got : nullptr;
    stream::Bytes bound;
    if (kind == kKindIpv4) {
        bound.resize(4 + 2);
    } else if (kind == kKindIpv6) {
        bound.resize(16 + 2);
    } else if (kind == kKindName) {
        std::uint8_t length = 0;
        reader.ReadExactly(std::span<std::uint8_t>(&length, 1), partial);
        if (lenient && got == 0) return stream::Bytes();
        bound.resize(1 + length + 2);
        bound[0] = length;
        reader.ReadExactly(std::span<std::uint8_t>(bound).subspan(1), partial);
        // Here got counts only what came after the length byte, so a name cut after five bytes
        // leaves 1 + 5.
        if (lenient) bound.resize(1 + got);
        return bound;
    } else {
        return std::nullopt;
    }
    reader.ReadExactly(bound, partial);
    if (lenient) bound.resize(got);
    return bound;
}

// Builds the refusal message from a bound address that may be cut short. An incomplete IP address
// is left out, an incomplete name is shown as far as it came, and a port lacking either byte is
// reported as 0.
void Socks5Proxy::RaiseReplyError(std::uint8_t code, std::uint8_t kind, std::string_view address,
                                  const std::string& host, int port) {
    // `address` is the bound address part as it arrived: for names with their length byte first.
    std::string boundAddress;
    int boundPort = 0;
    auto portAt = [&](std::size_t at) {
        if (address.size() >= at + 2) {
            // Plain char may be signed, so without the casts a byte such as 0x90 could count as
            // -112. With them 0x1F 0x90 gives 8080.
            boundPort =
                static_cast<std::uint8_t>(address[at]) * 256 + static_cast<std::uint8_t>(address[at + 1]);
        }
    };
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(address.data());
    if (kind == kKindIpv4 && address.size() >= 4) {
        boundAddress = stream::IpAddress::V4(std::span<const std::uint8_t, 4>(bytes, 4)).ToString();
        portAt(4);
    } else if (kind == kKindIpv6 && address.size() >= 16) {
        boundAddress = stream::IpAddress::V6(std::span<const std::uint8_t, 16>(bytes, 16)).ToString();
        portAt(16);
    } else if (kind == kKindName && !address.empty()) {
        const std::size_t length = bytes[0];
        // The bytes 3 f t p 0 21 give "ftp" and, from position 1 + 3, port 21. If fewer letters
        // came than the length byte says, substr stops at the end.
        boundAddress = std::string(address.substr(1, length));
        portAt(1 + length);
    }
    // The table is indexed by the code itself, so the range is tested first; code 0 is a grant and
    // does not get here.
    const std::string reason = code >= 1 && code <= 8
                                   ? std::string(texts::kSocks5Reasons[code])
                                   : texts::Format(texts::kSocksUnknownCode, {std::to_string(code)});
    throw ProxyException(texts::Format(
        texts::kSocksRefused, {reason, host, std::to_string(port), boundAddress, std::to_string(boundPort)}));
}

}  // namespace kavrin::net::proxy
