/*
 * Holds the proxy library's texts as constants and declares Format, which fills their
 * placeholders. The numbers are positions in the argument list at the call, not the order in the
 * sentence, so renumbering a pattern means changing its callers too. Texts without placeholders
 * can be used directly. The tests compare messages with these same constants, so a changed wording
 * reaches both sides.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The fixed texts of the proxy library: display names, argument errors and failure messages.
// Like the FTP library's, they end up in exception messages and the log, read by developers and
// support staff, so they stay in English beside the proxies' own (English) reply texts.
// Messages never carry credentials; placeholders are {0}, {1}, ...
namespace kavrin::net::proxy::texts {

inline constexpr std::string_view kHttpName = "HTTP";
inline constexpr std::string_view kSocks4Name = "SOCKS4";
inline constexpr std::string_view kSocks4aName = "SOCKS4a";
inline constexpr std::string_view kSocks5Name = "SOCKS5";

// CONNECT request: destination host and port, named again in the Host header.
inline constexpr std::string_view kHttpConnectRequest = "CONNECT {0}:{1} HTTP/1.0\r\nHost: {0}:{1}\r\n\r\n";

inline constexpr std::string_view kArgumentHost = "host: the proxy host must not be empty";
inline constexpr std::string_view kArgumentConnection = "connection: a connection to the proxy is required";
inline constexpr std::string_view kArgumentPort = "{0}: the port must lie between 1 and 65535";
inline constexpr std::string_view kArgumentDestinationHost =
    "destinationHost: the destination host must not be empty";
inline constexpr std::string_view kArgumentKind = "kind: the proxy kind must not be None";

inline constexpr std::string_view kProxyHostMissing = "The proxy host must be set before connecting.";
inline constexpr std::string_view kProxyPortRange = "The proxy port must lie between 1 and 65535.";
// Names the proxy's own host and port, not the destination's.
inline constexpr std::string_view kConnectFailed = "Connecting through the proxy {0}:{1} failed.";
inline constexpr std::string_view kUnknownKind = "The proxy kind {0} is not known.";
inline constexpr std::string_view kAsyncBusy =
    "A background connect of this proxy connector is already running.";
// For a reply cut off by a close; a proxy that stays connected but silent gets a timeout text
// instead.
inline constexpr std::string_view kClosedMidReply =
    "The proxy closed the connection before its reply was complete.";

inline constexpr std::string_view kHttpTimeout = "The HTTP proxy {0}:{1} did not answer in time.";
inline constexpr std::string_view kHttpBadStatusLine = "The HTTP proxy's reply has no HTTP status line: {0}";
inline constexpr std::string_view kHttpBadStatusCode =
    "The HTTP proxy's status line has no numeric status code: {0}";
inline constexpr std::string_view kHttpRefusedNoCode = "The HTTP proxy {0}:{1} refused the tunnel: {2}";
inline constexpr std::string_view kHttpBadGateway =
    "The HTTP proxy {0}:{1} could not reach the destination: {2}";
inline constexpr std::string_view kHttpRefused =
    "The HTTP proxy {0}:{1} refused the tunnel with status {2}: {3}";
inline constexpr std::string_view kHttpHeaderTooLong =
    "The HTTP proxy's reply header is longer than {0} bytes.";
// A line break in the host would end the request line early and turn the rest into header lines.
inline constexpr std::string_view kHttpBadDestination =
    "The destination host contains a line break or NUL, which cannot go into a CONNECT request.";

inline constexpr std::string_view kSocks4Timeout = "The SOCKS4 proxy did not answer in time.";
inline constexpr std::string_view kSocks4ResolveFailed =
    "The destination host {0} could not be resolved to an IPv4 address.";
// A SOCKS4 request has a field of four bytes for the address, which an IPv6 address does not fit.
inline constexpr std::string_view kSocks4OnlyIpv4 = "SOCKS4 carries IPv4 destinations only, not {0}.";
inline constexpr std::string_view kSocks4Nul =
    "The {0} contains a NUL byte, which SOCKS4 uses as its end mark.";
inline constexpr std::string_view kSocks4Rejected = "request rejected or failed";
inline constexpr std::string_view kSocks4NoIdent =
    "request rejected because the proxy cannot reach the identification service on the client";
inline constexpr std::string_view kSocks4IdentMismatch =
    "request rejected because the identification service reports a different user id";

// Takes the place of a reason inside kSocksRefused, so it has no capital letter and no full stop.
inline constexpr std::string_view kSocksUnknownCode = "unknown reply code {0}";
inline constexpr std::string_view kSocksRefused =
    "The proxy refused the connection to {1}:{2}: {0} (proxy address {3}:{4}).";

inline constexpr std::string_view kSocks5Timeout = "The SOCKS5 proxy did not answer in time.";
// For the method byte 0xff. A proxy that picks the password method while no credentials are set
// gets the next text.
inline constexpr std::string_view kSocks5NoMethod =
    "The SOCKS5 proxy accepts none of the offered authentication methods.";
inline constexpr std::string_view kSocks5NeedsCredentials =
    "The SOCKS5 proxy asks for a user name and password, and none are set.";
inline constexpr std::string_view kSocks5AuthRefused = "The SOCKS5 proxy refused the user name and password.";
// {0} is the name of the field, "user name" or "password", and not its value, which keeps the
// credential out of the message.
inline constexpr std::string_view kSocks5CredentialTooLong =
    "The SOCKS5 {0} is longer than the 255 bytes its field can carry.";
// The limit comes from the single length byte before the name; IPv4 and IPv6 addresses have fixed
// sizes and do not meet it.
inline constexpr std::string_view kSocks5HostTooLong =
    "The destination host name is longer than the 255 bytes SOCKS5 can carry.";
inline constexpr std::string_view kSocks5BadVersion =
    "The SOCKS5 proxy's reply carries version {0} instead of 5.";
inline constexpr std::string_view kSocks5BadAddressKind =
    "The SOCKS5 proxy's reply has an unknown address kind {0}.";
// Indexed by the reply code, so the order must not change. Entry 0 is empty because code 0 means
// success. The last index is 8; a higher code must go to kSocksUnknownCode and never be used as an
// index here.
inline constexpr std::string_view kSocks5Reasons[] = {
    "",
    "general SOCKS server failure",
    "connection not allowed by ruleset",
    "network unreachable",
    "host unreachable",
    "connection refused",
    "TTL expired",
    "command not supported",
    "address type not supported",
};

inline constexpr std::string_view kHandlerFailed = "proxy: a completion handler failed: {0}";

// Replaces {0} to {9} by the arguments; a placeholder without an argument stays as it is.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> arguments);

}  // namespace kavrin::net::proxy::texts
