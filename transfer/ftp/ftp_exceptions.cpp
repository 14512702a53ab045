/*
 * Composes exception texts: the shorter constructors delegate to the one taking message, reply and
 * inner exception, which builds both the full and the bare message.
 */
#include "transfer/ftp/ftp_exceptions.h"

#include "foundation/common/printable_text.h"
#include "transfer/ftp/texts.h"

namespace kavrin::net::ftp {
namespace {

// Server text in a message is made printable: no reply may forge a line of a log.
std::string FullMessage(const std::string& message, const FtpResponse& response) {
    // The code decides, not the text: a reply without a code is left out even when it has text.
    if (response.Code() == FtpResponseCode::None) return message;
    return message + texts::kReplyBefore + PrintableText(response.Text()) + texts::kReplyCode +
           std::to_string(static_cast<int>(response.Code())) + texts::kReplyAfter;
}

}  // namespace

FtpException::FtpException() : FtpException(texts::kDefaultExceptionMessage) {}

FtpException::FtpException(std::string message) : FtpException(std::move(message), FtpResponse(), nullptr) {}

FtpException::FtpException(std::string message, std::exception_ptr innerException)
    : FtpException(std::move(message), FtpResponse(), std::move(innerException)) {}

FtpException::FtpException(std::string message, FtpResponse response)
    : FtpException(std::move(message), std::move(response), nullptr) {}

// The base class is initialised first, so the full message has read the reply before it is moved
// into the member.
FtpException::FtpException(std::string message, FtpResponse response, std::exception_ptr innerException)
    : std::runtime_error(FullMessage(PrintableText(message), response)),
      baseMessage_(PrintableText(message)),
      response_(std::move(response)),
      innerException_(std::move(innerException)) {}

std::string WithCause(const std::string& message, const FtpException& cause, const FtpResponse& reply) {
    // With the same 550 reply on both sides, the cause adds only its bare message; with different
    // replies, its own reply stays in the text.
    const bool sameReply = cause.Response() == reply;
    return message + " " + (sameReply ? cause.BaseMessage() : cause.Message());
}

}  // namespace kavrin::net::ftp
