// Server-to-server copy, as RFC 959 describes it: the destination listens, the source
// connects to it, and the file goes from server to server without passing through here.
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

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

    // STOR goes to the destination before RETR goes to the source, and neither waits for the
    // other's answer: a destination may answer STOR only once the source has connected
    // (which it does for RETR), and another may drop a data connection whose data ended
    // before STOR arrived. So STOR is exchanged on a thread of its own, and RETR is sent as
    // soon as STOR is on its way. Each client is used by one thread only meanwhile.
    std::mutex mutex;
    std::condition_variable changed;
    bool storSent = false;
    auto markSent = [&] {
        {
            std::lock_guard lock(mutex);
            storSent = true;
        }
        changed.notify_all();
    };
    const FtpHandlerId watch = destination.AddClientRequest([&](FtpBase&, FtpRequestEventArgs& e) {
        if (e.Request().Command() == FtpCommand::Stor) markSent();
    });
    std::exception_ptr storFailure;
    std::thread stor([&] {
        try {
            step(destination, std::string(t::kCopyStartFailed) + " " + hosts, FtpCommand::Stor, {fileName});
        } catch (...) {
            storFailure = std::current_exception();
        }
        markSent();
    });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return storSent; });
    }
    std::exception_ptr retrFailure;
    try {
        step(*this, std::string(t::kCopyStartFailed) + " " + hosts, FtpCommand::Retr, {fileName});
    } catch (...) {
        retrFailure = std::current_exception();
    }
    stor.join();
    destination.RemoveClientRequest(watch);
    if (retrFailure) std::rethrow_exception(retrFailure);
    if (storFailure) std::rethrow_exception(storFailure);

    const std::vector<FtpResponseCode> done{FtpResponseCode::RequestedFileActionOkay,
                                            FtpResponseCode::ClosingDataConnection};
    destination.WaitForHappyCodes(fxpTransferTimeout_, done);
    WaitForHappyCodes(fxpTransferTimeout_, done);
}

}  // namespace kavrin::net::ftp
