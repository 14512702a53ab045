/*
 * Carries out the HTTP side of a tunnel over a connection the base class has already obtained: it
 * writes the CONNECT request, reads the reply up to its empty line and checks the status line.
 * Exchange either returns with the stream standing at the first tunnel byte or throws. The last
 * parsed code and text are kept under the settings lock, and refusal messages read them back
 * through the getters.
 */
#include "transfer/proxy/http_connect_proxy.h"

#include <charconv>

#include "transfer/proxy/proxy_exception.h"
#include "transfer/proxy/proxy_util.h"
#include "transfer/proxy/texts.h"
#include "transfer/stream/ip_address.h"

namespace kavrin::net::proxy {
namespace {

// Caps the header block, so a proxy that never sends the empty line cannot grow the buffer without
// end.
constexpr std::size_t kHeaderLimit = 65536;

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

HttpConnectProxy::HttpConnectProxy(TcpConnectionPtr connection) : ProxyConnectorBase(std::move(connection)) {}
HttpConnectProxy::HttpConnectProxy(const std::string& host) : ProxyConnectorBase(host, kHttpDefaultPort) {}
HttpConnectProxy::HttpConnectProxy(const std::string& host, int port) : ProxyConnectorBase(host, port) {}
HttpConnectProxy::~HttpConnectProxy() {
    // Exchange and replyText_ belong to this class and are gone once the base destructor runs, so
    // the join has to happen here.
    WaitForWorker();
}

std::string HttpConnectProxy::ProxyName() const {
    return std::string(texts::kHttpName);
}

int HttpConnectProxy::ReplyCode() const {
    auto lock = LockSettings();
    return replyCode_;
}

std::string HttpConnectProxy::ReplyText() const {
    auto lock = LockSettings();
    return replyText_;
}

void HttpConnectProxy::Exchange(stream::TcpConnection& connection, const std::string& host, int port) {
    // A line break in the host would let it add request lines of its own.
    if (host.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
        throw ProxyException(std::string(texts::kHttpBadDestination));
    }
    // An IPv6 literal needs brackets to keep its colons apart from the port's: ::1 with port 21
    // becomes [::1]:21.
    const auto literal = stream::IpAddress::Parse(host);
    const std::string authorityHost =
        literal && literal->AddressFamily() == stream::IpAddress::Family::V6 ? "[" + host + "]" : host;
    connection.Write(texts::Format(texts::kHttpConnectRequest, {authorityHost, std::to_string(port)}));

    ReplyReader reader(connection, ReplyTimeout(),
                       texts::Format(texts::kHttpTimeout, {ProxyUtil::RemoteHostText(&connection),
                                                           ProxyUtil::RemotePortText(&connection)}));
    bool complete = false;
    std::string reply = reader.ReadHeaderBlock(kHeaderLimit, complete);
    if (reply.empty()) throw ProxyException(std::string(texts::kClosedMidReply));

    // A reply with bare line feeds has no CR to cut at, so its whole block is parsed as the status
    // line; the blanks put in here end the code, and Trim drops the trailing ones.
    for (char& c : reply) {
        if (c == '\n') c = ' ';
    }
    ParseStatusLine(reply.substr(0, reply.find('\r')));
    if (ReplyCode() != 200) RaiseConnectError(connection);
    // A 200 whose header block never ended leaves no telling where the tunnel would begin.
    if (!complete) throw ProxyException(std::string(texts::kClosedMidReply));
}

void HttpConnectProxy::ParseStatusLine(const std::string& line) {
    if (line.find(texts::kHttpName) == std::string::npos) {
        throw ProxyException(texts::Format(texts::kHttpBadStatusLine, {line}));
    }
    const std::size_t blank = line.find(' ');
    // For "HTTP/1.1 200" start is 9 and end becomes 12, which gives "200" and an empty text. A
    // line with no blank yields an empty code, refused below.
    const std::size_t start = blank == std::string::npos ? line.size() : blank + 1;
    // A status line without a reason phrase (and so without the blank after the code) is
    // still a status line: the code runs to the end of the line.
    std::size_t end = line.find(' ', start);
    if (end == std::string::npos) end = line.size();
    const std::string_view codeText = std::string_view(line).substr(start, end - start);
    int code = 0;
    const auto [rest, status] = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
    // The number must fill the whole field: "20x" stops early at the x, and a value too large for
    // int sets status.
    if (codeText.empty() || status != std::errc() || rest != codeText.data() + codeText.size()) {
        throw ProxyException(texts::Format(texts::kHttpBadStatusCode, {line}));
    }
    // Locked after the last throw, so an unreadable reply leaves the previous code and text in
    // place.
    auto lock = LockSettings();
    replyCode_ = code;
    replyText_ = end < line.size() ? Trim(std::string_view(line).substr(end + 1)) : std::string();
}

// The getters take the settings mutex, which is not recursive, so this must run without that lock
// held.
void HttpConnectProxy::RaiseConnectError(stream::TcpConnection& connection) const {
    const std::string host = ProxyUtil::RemoteHostText(&connection);
    const std::string port = ProxyUtil::RemotePortText(&connection);
    const int code = ReplyCode();
    const std::string text = ReplyText();
    if (code == 0) throw ProxyException(texts::Format(texts::kHttpRefusedNoCode, {host, port, text}));
    if (code == 502) throw ProxyException(texts::Format(texts::kHttpBadGateway, {host, port, text}));
    throw ProxyException(texts::Format(texts::kHttpRefused, {host, port, std::to_string(code), text}));
}

}  // namespace kavrin::net::proxy
