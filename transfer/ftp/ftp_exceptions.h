#pragma once

#include <exception>
#include <stdexcept>
#include <string>

#include "transfer/ftp/ftp_response.h"

namespace kavrin::net::ftp {

// Every failure the FTP library detects itself. It carries the server reply that was current
// when it was raised (code 0 when there was none) and, where it replaces another exception,
// that exception as its inner exception, so the first cause is never lost.
//
// what() and Message() give the constructor's message alone when the reply has code 0, and
// the message followed by the reply's text and code otherwise.
class FtpException : public std::runtime_error {
public:
    FtpException();
    explicit FtpException(std::string message);
    FtpException(std::string message, std::exception_ptr innerException);
    FtpException(std::string message, FtpResponse response, std::exception_ptr innerException);
    FtpException(std::string message, FtpResponse response);

    const FtpResponse& Response() const { return response_; }
    std::string Message() const { return what(); }
    // The message given to the constructor, without the reply.
    const std::string& BaseMessage() const { return baseMessage_; }
    // The exception this one replaced; null when there is none.
    const std::exception_ptr& InnerException() const { return innerException_; }

private:
    std::string baseMessage_;
    FtpResponse response_;
    std::exception_ptr innerException_;
};

// Kinds with every constructor form of their parent.
#define KAVRIN_FTP_EXCEPTION_KIND(Name, Parent) \
    class Name : public Parent {                \
    public:                                     \
        using Parent::Parent;                   \
        Name() = default;                       \
    };

// The running asynchronous operation was cancelled while a reply or a transfer block was awaited,
// or the session was interrupted (FtpBase::Interrupt).
KAVRIN_FTP_EXCEPTION_KIND(FtpOperationCanceledException, FtpException)
// The TLS handshake of a connection failed.
KAVRIN_FTP_EXCEPTION_KIND(FtpSecureHandshakeException, FtpException)
// The security protocol is not supported, AUTH, PBSZ or PROT was refused, or securing a data
// connection failed.
KAVRIN_FTP_EXCEPTION_KIND(FtpSecureConnectionException, FtpException)
// The server certificate was rejected.
KAVRIN_FTP_EXCEPTION_KIND(FtpCertificateValidationException, FtpSecureConnectionException)
// No reply line arrived within the reply time-out.
KAVRIN_FTP_EXCEPTION_KIND(FtpResponseTimeoutException, FtpException)
// Writing a command to the control connection failed.
KAVRIN_FTP_EXCEPTION_KIND(FtpConnectionBrokenException, FtpException)
// The control connection is needed and not open.
KAVRIN_FTP_EXCEPTION_KIND(FtpConnectionClosedException, FtpException)
// The connection to the server could not be made, or USER or PASS failed.
KAVRIN_FTP_EXCEPTION_KIND(FtpConnectionOpenException, FtpException)
// Switching transfer compression at the server failed.
KAVRIN_FTP_EXCEPTION_KIND(FtpDataCompressionException, FtpException)
// Opening the data connection failed.
KAVRIN_FTP_EXCEPTION_KIND(FtpDataConnectionException, FtpConnectionClosedException)
// The data connection was not established in time.
KAVRIN_FTP_EXCEPTION_KIND(FtpDataConnectionTimeoutException, FtpDataConnectionException)
// Moving file data failed.
KAVRIN_FTP_EXCEPTION_KIND(FtpDataTransferException, FtpException)
// The hash of a transferred file differs from the server's.
KAVRIN_FTP_EXCEPTION_KIND(FtpFileIntegrityException, FtpException)
// The final reply to PASS refused the login.
KAVRIN_FTP_EXCEPTION_KIND(FtpLoginException, FtpException)
// Connecting through the configured proxy failed.
KAVRIN_FTP_EXCEPTION_KIND(FtpProxyException, FtpException)

#undef KAVRIN_FTP_EXCEPTION_KIND

// A command was answered with an error reply, which it carries; it is always built with one.
class FtpResponseException : public FtpException {
public:
    FtpResponseException() = default;
    FtpResponseException(std::string message, FtpResponse response)
        : FtpException(std::move(message), std::move(response)) {}
    FtpResponseException(std::string message, FtpResponse response, std::exception_ptr innerException)
        : FtpException(std::move(message), std::move(response), std::move(innerException)) {}
};

// The message of an exception that replaces `cause` and carries `reply`: `message`, then the
// cause's own message, so that the first cause (a refusal, a time-out, a lost connection) shows
// in it. The cause's reply is left out when it is `reply`, which the new message shows anyway.
std::string WithCause(const std::string& message, const FtpException& cause, const FtpResponse& reply);

}  // namespace kavrin::net::ftp
