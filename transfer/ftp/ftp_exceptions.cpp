#include "transfer/ftp/ftp_exceptions.h"

#include <cstdio>
#include <vector>

#include "transfer/ftp/texts.h"

namespace kavrin::net::ftp {
namespace {

std::string FullMessage(const std::string& message, const FtpResponse& response) {
    if (response.Code() == FtpResponseCode::None) return message;
    const int code = static_cast<int>(response.Code());
    const int size = std::snprintf(nullptr, 0, texts::kReplyFormat, message.c_str(), response.Text().c_str(), code);
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
    std::snprintf(buffer.data(), buffer.size(), texts::kReplyFormat, message.c_str(), response.Text().c_str(), code);
    return std::string(buffer.data(), static_cast<std::size_t>(size));
}

}  // namespace

FtpException::FtpException() : FtpException(texts::kDefaultExceptionMessage) {}

FtpException::FtpException(std::string message) : FtpException(std::move(message), FtpResponse(), nullptr) {}

FtpException::FtpException(std::string message, std::exception_ptr innerException)
    : FtpException(std::move(message), FtpResponse(), std::move(innerException)) {}

FtpException::FtpException(std::string message, FtpResponse response)
    : FtpException(std::move(message), std::move(response), nullptr) {}

FtpException::FtpException(std::string message, FtpResponse response, std::exception_ptr innerException)
    : std::runtime_error(FullMessage(message, response)),
      baseMessage_(std::move(message)),
      response_(std::move(response)),
      innerException_(std::move(innerException)) {}

}  // namespace kavrin::net::ftp
