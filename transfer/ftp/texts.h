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
