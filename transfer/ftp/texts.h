#pragma once

// Fixed texts of the FTP library. They end up in exception messages and the log, where they
// are read by developers and support staff, so they stay in English beside the server's own
// (English) reply texts.
namespace kavrin::net::ftp::texts {

// The message of an FtpException built without one.
inline constexpr const char* kDefaultExceptionMessage = "An FTP error occurred.";
// An exception's message with the server reply it carries: message, text and code.
//   "Could not delete a.txt (server reply: No such file; code 550)"
inline constexpr const char* kReplyBefore = " (server reply: ";
inline constexpr const char* kReplyCode = "; code ";
inline constexpr const char* kReplyAfter = ")";

// A command outside the enumeration has no reply codes; the command's name follows.
inline constexpr const char* kUnknownCommand = "The FTP command has no defined reply codes: ";
// A command argument with a line break or NUL would put a second command on the wire.
inline constexpr const char* kArgumentWithLineBreak =
    "An FTP command argument must not contain a carriage return, a line feed or a NUL character: ";

// The reply queue was asked for an entry it does not have.
inline constexpr const char* kQueueEmpty = "The FTP reply queue is empty.";

// A regular expression of the library failed to compile; the pattern and PCRE2's reason follow.
inline constexpr const char* kBadPattern = "Invalid regular expression";

}  // namespace kavrin::net::ftp::texts

// ---- The connection engine and its data channel ----
namespace kavrin::net::ftp::texts {

inline constexpr const char* kReaderThreadName = "ftp-replies";
inline constexpr const char* kAcceptThreadName = "ftp-accept";

inline constexpr const char* kNoHost = "No FTP server host is set.";
// "<what> <host>:<port>"
inline constexpr const char* kProxyConnectFailed = "Could not connect through the proxy to the FTP server";
inline constexpr const char* kConnectFailed = "Could not connect to the FTP server";
// The setting's name follows.
inline constexpr const char* kChangeWhileConnected = "This setting cannot change while connected: ";
inline constexpr const char* kChangeWhileBusy =
    "This setting cannot change while an asynchronous operation runs: ";
// The caught exception's message follows.
inline constexpr const char* kSecureHandshakeFailed = "The TLS handshake with the FTP server failed: ";
inline constexpr const char* kSecureConnectionFailed = "The FTP connection could not be secured: ";
inline constexpr const char* kTlsAuthenticationFailed = "TLS authentication with the FTP server failed.";
// The kind's name follows.
inline constexpr const char* kUnsupportedSecurity =
    "This security protocol is not supported (TLS 1.2 or newer only): ";
// "<text> <host>: <subject>"
inline constexpr const char* kCertificateNameMismatch = "The server certificate does not name the host";
inline constexpr const char* kNotConnected = "The FTP control connection is not open.";
inline constexpr const char* kCommandWriteFailed =
    "The FTP command could not be sent on the control connection.";
// "<before><last reply text><after>"
inline constexpr const char* kReplyTimeoutBefore = "The FTP server did not reply in time (last reply: ";
inline constexpr const char* kReplyTimeoutAfter = ").";
inline constexpr const char* kPassiveNoAddress = "The passive reply has no parenthesised address: ";
inline constexpr const char* kPassiveTooFewNumbers = "The passive reply has fewer than six numbers: ";
inline constexpr const char* kPassiveNotNumber = "The passive reply holds a number that is not decimal: ";
inline constexpr const char* kPassiveNotByte = "The passive reply holds a number outside 0 to 255: ";
inline constexpr const char* kListingTooLarge = "The listing is larger than allowed, in bytes: ";
// "<before><milliseconds><last reply><last reply text><after>"
inline constexpr const char* kLoginUnendedBefore = "The FTP login did not end within its time-out of ";
inline constexpr const char* kLoginUnendedLastReply = " ms (last reply: ";
inline constexpr const char* kReplyUnendedBefore =
    "The FTP server's reply did not end within the reply time-out (last reply: ";
inline constexpr const char* kReplyTooManyLines = "The FTP server's reply has more lines than allowed: ";
inline constexpr const char* kReplyTooLarge = "The FTP server's reply has more bytes than allowed: ";
inline constexpr const char* kReplyLineTooLong = "The FTP server sent a reply line longer than allowed: ";
inline constexpr const char* kOperationCanceled = "The FTP operation was cancelled.";
inline constexpr const char* kErrorReply = "The FTP server refused the command.";

// Data channel.
inline constexpr const char* kNoActiveAddress =
    "The control connection has no IPv4 address to offer the server for an active data connection.";
// "<text> <host>:<port>"
inline constexpr const char* kActiveListenFailed = "Could not listen for the active data connection on";
// The PORT argument follows.
inline constexpr const char* kPortRefused = "The server refused the active data connection to ";
// PASV may end in a refusal, a time-out or a lost connection: the cause's message follows.
inline constexpr const char* kPasvFailed = "The FTP server gave no passive data port.";
// "<text> <address>:<port>"
inline constexpr const char* kPassiveConnectFailed = "Could not open the passive data connection to";
// The listening port follows.
inline constexpr const char* kActiveConnectRefused = "The server could not connect to the active data port ";
inline constexpr const char* kActiveConnectTimeout =
    "The server did not open the active data connection in time.";
inline constexpr const char* kNoDataConnection = "There is no data connection for the transfer.";
inline constexpr const char* kStreamNotWritable = "The local stream of the download cannot be written.";
inline constexpr const char* kStreamNotReadable = "The local stream of the upload cannot be read.";
inline constexpr const char* kStreamNotSeekable = "A restarted transfer needs a local stream that can seek.";
inline constexpr const char* kTransferCanceled = "The FTP transfer was cancelled.";
inline constexpr const char* kModeZFailed = "The server did not switch to compressed transfer mode (MODE Z).";
inline constexpr const char* kModeStreamFailed =
    "The server did not switch to stream transfer mode (MODE S).";
inline constexpr const char* kCompressionSwitchFailed = "Transfer compression could not be switched.";
inline constexpr const char* kCompressionWhileBusy =
    "Transfer compression cannot change while an asynchronous operation runs.";
// "<text> <server hash> / <path> / <local hash>"
inline constexpr const char* kIntegrityMismatch = "The file's hash differs from the server's";
inline constexpr const char* kNoHashAlgorithm = "algorithm: no hash algorithm is chosen";

}  // namespace kavrin::net::ftp::texts
