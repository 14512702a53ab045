#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "transfer/ftp/ftp_command.h"
#include "transfer/ftp/text_encoding.h"

namespace kavrin::net::ftp {

// One command line for the control connection: the command, its arguments, the exact text
// that goes on the wire and the reply codes that complete it. Immutable.
class FtpRequest {
public:
    // Raw, no arguments, empty text, UTF-8.
    FtpRequest() = default;
    FtpRequest(TextEncoding encoding, FtpCommand command);
    // Throws FtpException when an argument holds CR, LF or NUL: the server would read the
    // rest as a second command.
    FtpRequest(TextEncoding encoding, FtpCommand command, std::vector<std::string> arguments);

    FtpCommand Command() const { return command_; }
    // The command line without its line end ("REST 1024").
    const std::string& Text() const { return text_; }
    const TextEncoding& Encoding() const { return encoding_; }
    // A copy of the arguments.
    std::vector<std::string> Arguments() const { return arguments_; }

    // RETR, STOR and STOU: the transfers that may be restarted with REST.
    bool IsFileTransfer() const;
    // The command line and CR LF, in the request's encoding.
    std::vector<std::uint8_t> GetBytes() const;
    bool HasHappyCodes() const { return !HappyCodes().empty(); }
    // The replies that end the exchange; empty for commands that are not waited for. Throws
    // FtpException for a command outside the enumeration.
    std::vector<FtpResponseCode> HappyCodes() const;

private:
    std::vector<std::string> arguments_;
    std::string text_;
    TextEncoding encoding_;
    FtpCommand command_ = FtpCommand::Raw;
};

}  // namespace kavrin::net::ftp
