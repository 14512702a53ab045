// Server-to-server copy: the destination listens, the source connects to it, and the file
// goes from server to server without passing through this program.
#include "foundation/common/errors.h"
#include "transfer/ftp/ftp_client.h"
#include "transfer/ftp/ftp_client_support.h"

namespace kavrin::net::ftp {

namespace t = client_texts;

// One exchange with `target`, in this client's encoding; a refusal becomes a plain
// FtpException with the message, the refusing server's reply and the refusal inside.
void FtpClient::SendOnTo(FtpClient& target, FtpCommand command, std::vector<std::string> arguments) {
    target.SendRequest(FtpRequest(Encoding(), command, std::move(arguments)));
}

void FtpClient::FxpCopy(const std::string& fileName, FtpClient& destination) {
    if (!IsConnected()) throw FtpException(t::kCopySourceClosed);
    if (!destination.IsConnected()) throw FtpException(t::kCopyDestinationClosed);
    detail::CheckNotEmpty(fileName, "fileName");
    const std::string hosts = Host() + " to " + destination.Host();

    auto step = [&](FtpClient& target, const std::string& message, FtpCommand command,
                    std::vector<std::string> arguments) {
        try {
            SendOnTo(target, command, std::move(arguments));
        } catch (const FtpException&) {
            throw FtpException(message, target.LastResponse(), std::current_exception());
        }
    };

    step(destination, std::string(t::kCopyPasvFailed) + " " + hosts, FtpCommand::Pasv, {});
    // "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)": the numbers go to the source unchanged.
    const std::string& reply = destination.LastResponse().Text();
    const std::size_t open = reply.find('(');
    const std::size_t close = reply.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        throw kavrin::ArgumentOutOfRangeException(t::kCopyNoAddress + reply);
    }
    const std::string address = reply.substr(open + 1, close - open - 1);

    step(*this, std::string(t::kCopyPortFailed) + " " + Host(), FtpCommand::Port, {address});
    // The source starts sending once its connection to the listening destination is up; the
    // destination takes the data once it has accepted STOR.
    step(*this, std::string(t::kCopyStartFailed) + " " + hosts, FtpCommand::Retr, {fileName});
    step(destination, std::string(t::kCopyStartFailed) + " " + hosts, FtpCommand::Stor, {fileName});

    const std::vector<FtpResponseCode> done{FtpResponseCode::RequestedFileActionOkay,
                                            FtpResponseCode::ClosingDataConnection};
    destination.WaitForHappyCodes(fxpTransferTimeout_, done);
    WaitForHappyCodes(fxpTransferTimeout_, done);
}

}  // namespace kavrin::net::ftp
