// Server-to-server copy, as RFC 959 describes it: the destination listens, the source
// connects to it, and the file goes from server to server without passing through here.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "foundation/common/errors.h"
#include "foundation/common/printable_text.h"
#include "transfer/ftp/ftp_client.h"
#include "transfer/ftp/ftp_client_support.h"

namespace kavrin::net::ftp {

namespace t = client_texts;

namespace {

// How long the destination may take to accept STOR before RETR goes to the source anyway: a
// few of the round trips its PASV took, never less than what a busy machine's scheduling
// could eat up, never more than a reply is waited for.
constexpr int kStoreAnswerRoundTrips = 4;
constexpr std::chrono::milliseconds kStoreAnswerFloor{500};

int StoreAnswerBound(std::chrono::steady_clock::duration pasvRoundTrip, int commandTimeout) {
    const auto bound = std::max<std::chrono::steady_clock::duration>(kStoreAnswerRoundTrips * pasvRoundTrip,
                                                                     kStoreAnswerFloor);
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(bound).count();
    return static_cast<int>(std::min<std::int64_t>(milliseconds, commandTimeout));
}

}  // namespace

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

    const auto pasvSent = std::chrono::steady_clock::now();
    step(std::string(t::kCopyPasvFailed) + " " + hosts,
         [&] { destination.SendRequest(request(FtpCommand::Pasv, {})); });
    const auto pasvRoundTrip = std::chrono::steady_clock::now() - pasvSent;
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

    // RETR goes to the source once the destination has accepted STOR: a destination that has
    // not taken STOR yet may drop a data connection whose data has ended (pyftpdlib does), and
    // then waits for data that never comes. Another destination accepts STOR only once the
    // source has connected, which a source may do only for RETR (proftpd does both): so the
    // wait is bounded, and past the bound RETR goes anyway and STOR's answer is read after.
    const FtpRequest store = request(FtpCommand::Stor, {fileName});
    step(std::string(t::kCopyStartFailed) + " " + hosts, [&] {
        destination.PostRequest(store);
        bool storeAccepted = true;
        try {
            destination.WaitForHappyCodes(StoreAnswerBound(pasvRoundTrip, destination.CommandTimeout()),
                                          store.HappyCodes());
        } catch (const FtpResponseTimeoutException&) {
            storeAccepted = false;  // the answer stays in the destination's queue
        }
        SendRequest(request(FtpCommand::Retr, {fileName}));
        if (!storeAccepted) destination.WaitForHappyCodes(destination.CommandTimeout(), store.HappyCodes());
    });

    const std::vector<FtpResponseCode> done{FtpResponseCode::RequestedFileActionOkay,
                                            FtpResponseCode::ClosingDataConnection};
    destination.WaitForHappyCodes(fxpTransferTimeout_, done);
    WaitForHappyCodes(fxpTransferTimeout_, done);
}

}  // namespace kavrin::net::ftp
