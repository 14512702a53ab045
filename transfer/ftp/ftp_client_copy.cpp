// Server-to-server copy, as RFC 959 describes it: the destination listens, the source
// connects to it, and the file goes from server to server without passing through here.
#include <exception>
#include <string>
#include <vector>

#include "foundation/common/errors.h"
#include "foundation/common/printable_text.h"
#include "transfer/ftp/ftp_client.h"
#include "transfer/ftp/ftp_client_support.h"

namespace kavrin::net::ftp {

namespace t = client_texts;

void FtpClient::FxpCopy(const std::string& fileName, FtpClient& destination) {
    if (!IsConnected()) throw FtpException(t::kCopySourceClosed);
    if (!destination.IsConnected()) throw FtpException(t::kCopyDestinationClosed);
    detail::CheckNotEmpty(fileName, "fileName");
    const std::string hosts = Host() + " to " + destination.Host();

    // A refusal on either side carries this client's (the source's) last reply; the refusing
    // server's own reply is in the inner FtpResponseException.
    auto step = [&](const std::string& message, const auto& exchange) {
        try {
            exchange();
        } catch (const FtpException&) {
            throw FtpException(message, LastResponse(), std::current_exception());
        }
    };
    auto request = [&](FtpCommand command, std::vector<std::string> arguments) {
        return FtpRequest(Encoding(), command, std::move(arguments));
    };

    step(std::string(t::kCopyPasvFailed) + " " + hosts,
         [&] { destination.SendRequest(request(FtpCommand::Pasv, {})); });
    // "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)": the numbers go to the source unchanged.
    const std::string& reply = destination.LastResponse().Text();
    const std::size_t open = reply.find('(');
    const std::size_t close = reply.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        throw kavrin::ArgumentOutOfRangeException(t::kCopyNoAddress + PrintableText(reply));
    }
    const std::string address = reply.substr(open + 1, close - open - 1);

    step(std::string(t::kCopyPortFailed) + " " + Host(),
         [&] { SendRequest(request(FtpCommand::Port, {address})); });

    // STOR is on its way to the destination before RETR goes to the source, and its answer is
    // read only after RETR's: a destination may answer STOR only once the source has connected
    // (which it does for RETR), and another may drop a data connection whose data ended before
    // STOR arrived. Each reply waits in its own client's queue meanwhile.
    const FtpRequest store = request(FtpCommand::Stor, {fileName});
    step(std::string(t::kCopyStartFailed) + " " + hosts, [&] {
        destination.PostRequest(store);
        SendRequest(request(FtpCommand::Retr, {fileName}));
        destination.WaitForHappyCodes(destination.CommandTimeout(), store.HappyCodes());
    });

    const std::vector<FtpResponseCode> done{FtpResponseCode::RequestedFileActionOkay,
                                            FtpResponseCode::ClosingDataConnection};
    destination.WaitForHappyCodes(fxpTransferTimeout_, done);
    WaitForHappyCodes(fxpTransferTimeout_, done);
}

}  // namespace kavrin::net::ftp
