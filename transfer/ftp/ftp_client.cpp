// Construction, settings, login and the server-level commands of the client.
#include "transfer/ftp/ftp_client.h"

#include <thread>

#include "foundation/common/errors.h"
#include "platform/base/console.h"
#include "transfer/ftp/ftp_client_support.h"
#include "transfer/ftp/ftp_list_parser.h"

namespace kavrin::net::ftp {

namespace t = client_texts;
using detail::CheckNotEmpty;
using detail::Wrapped;

// Runs the control-connection side of an FTP session: settings, login and single server commands.
// Commands go through SendCommand, which builds a request in the client's current encoding, and
// the methods that need the answer then read it from LastResponse, so another command must not
// come between the two. Open connects when needed and hands over to LogIn, which sends USER, PASS,
// TYPE and MODE Z in that order and marks the client as logged in at the end. Settings made before
// connecting are stored and take effect during that login.
std::string FileActionName(FileAction action) {
    switch (action) {
        case FileAction::None:
            return "None";
        case FileAction::Create:
            return "Create";
        case FileAction::CreateNew:
            return "CreateNew";
        case FileAction::CreateOrAppend:
            return "CreateOrAppend";
        case FileAction::Resume:
            return "Resume";
        case FileAction::ResumeOrCreate:
            return "ResumeOrCreate";
    }
    return std::to_string(static_cast<int>(action));
}

FtpClient::FtpClient(std::string host) : FtpClient(std::move(host), 21, FtpSecurityProtocol::None) {}

FtpClient::FtpClient(std::string host, int port)
    : FtpClient(std::move(host), port, FtpSecurityProtocol::None) {}

// The memory stream gives TransferStream() something to return from the start; SetTransferStream
// refuses null, so the pointer stays set.
FtpClient::FtpClient(std::string host, int port, FtpSecurityProtocol securityProtocol)
    : FtpBase(std::move(host), port, securityProtocol),
      transferStream_(std::make_shared<LocalMemoryStream>()) {}

// The worker of a running asynchronous operation uses this object: it is cancelled and waited
// for while every member is still alive.
FtpClient::~FtpClient() {
    FtpClient::Dispose(true);
}

void FtpClient::Dispose() {
    Dispose(true);
}

void FtpClient::Dispose(bool disposing) {
    FtpBase::Dispose(disposing);
}

// ---- Settings and state ----

void FtpClient::SetTransferStream(std::shared_ptr<LocalStream> stream) {
    // Null is tested first because the next check calls the stream. When either check throws, the
    // previous stream stays in place.
    if (!stream) throw kavrin::ArgumentNullException("stream");
    if (!stream->CanWrite()) throw kavrin::ArgumentException(std::string("stream: ") + t::kStreamNotWritable);
    transferStream_ = std::move(stream);
}

// Returns a copy of the pointer taken under the lock, because the worker may be storing an error
// while the caller asks.
std::exception_ptr FtpClient::AsyncError() const {
    std::lock_guard lock(asyncErrorMutex_);
    return asyncError_;
}

void FtpClient::SetAsyncError(std::exception_ptr error) {
    std::lock_guard lock(asyncErrorMutex_);
    asyncError_ = std::move(error);
}

// The value is stored before the command goes out because ApplyFileTransferType reads the member,
// not the parameter. If sending fails, the new type therefore remains set. Without a connection
// nothing is sent here and LogIn sends it later.
void FtpClient::SetFileTransferType(TransferType type) {
    fileTransferType_ = type;
    if (IsConnected()) ApplyFileTransferType();
}

void FtpClient::ApplyFileTransferType() {
    switch (FileTransferType()) {
        case TransferType::Ascii:
            SendCommand(FtpCommand::Type, {"A"});
            break;
        case TransferType::Binary:
            SendCommand(FtpCommand::Type, {"I"});
            break;
        default:
            break;
    }
}

void FtpClient::SendCommand(FtpCommand command, std::vector<std::string> arguments) {
    SendRequest(FtpRequest(Encoding(), command, std::move(arguments)));
}

// ---- Login ----

void FtpClient::SetMaxListingDepth(int levels) {
    // Checked before the assignment, so 0 or a negative number leaves the earlier limit in force.
    if (levels < 1) {
        throw kavrin::ArgumentOutOfRangeException("MaxListingDepth: must be at least 1: " +
                                                  std::to_string(levels));
    }
    maxListingDepth_ = levels;
}

// On a connection that is already open, a failed login leaves that connection to the caller; only
// a connection opened by this call is closed again.
void FtpClient::Open(const std::string& userName, const std::string& password) {
    CheckNotEmpty(userName, "userName");
    // Lives until the method returns, so connecting, logging in and the closing after a failure
    // all fall within its scope.
    const LoginBound bound(*this);
    if (IsConnected()) {
        LogIn(userName, password);
        return;
    }
    OpenConnection();  // which closes again when it fails
    try {
        LogIn(userName, password);
    } catch (...) {
        // A session opened here and not logged in is of no use: its connection and reader go.
        try {
            Close();
        } catch (...) {
            // The login failed already; that error is the one the caller gets.
        }
        // By now the inner handler has ended, so this rethrows the login's error even when Close
        // threw one of its own.
        throw;
    }
}

// Cancellation is tested between the steps and ends in a normal return after closing, not in an
// exception. A caller that must know whether the login went through has to look at the state
// afterwards.
void FtpClient::LogIn(const std::string& userName, const std::string& password) {
    if (CheckCanceled()) {
        Close();
        return;
    }
    // Stored before the server has accepted them, so a refused login still replaces the earlier
    // credentials. The directory is set to "/" without asking the server.
    userName_ = userName;
    password_ = password;
    currentDirectory_ = "/";

    // Whatever ended USER or PASS (a refusal, a time-out, a lost connection, a quit) is told
    // inside, beside the reply it came after.
    try {
        SendCommand(FtpCommand::User, {userName});
    } catch (const FtpException& error) {
        throw FtpConnectionOpenException(WithCause(t::kLoginFailedAfterUser, error, LastResponse()),
                                         LastResponse(), std::current_exception());
    }
    std::this_thread::sleep_for(FtpPauses::LoginStep());
    if (CheckCanceled()) {
        Close();
        return;
    }
    // A server that needs no password answers USER with 230, and PASS is then skipped. Any other
    // reply that got this far, such as 331, leads to PASS.
    if (LastResponse().Code() != FtpResponseCode::UserLoggedIn) {
        try {
            SendCommand(FtpCommand::Pass, {password});
        } catch (const FtpException& error) {
            throw FtpConnectionOpenException(WithCause(t::kLoginFailedAfterPassword, error, LastResponse()),
                                             LastResponse(), std::current_exception());
        }
        // Handles a 530 that came back as an ordinary reply; failures thrown while sending PASS
        // were turned into FtpConnectionOpenException above.
        if (LastResponse().Code() == FtpResponseCode::NotLoggedIn)
            throw FtpLoginException(t::kLoginRefused, LastResponse());
    }
    if (CheckCanceled()) {
        Close();
        return;
    }

    // A parser set by the caller, or created by an earlier login, is kept.
    if (!itemParser_) itemParser_ = std::make_shared<FtpListParser>();
    ApplyFileTransferType();
    if (IsCompressionEnabled()) SendModeZ();
    if (CheckCanceled()) {
        Close();
        return;
    }
    // Set last, so an error or a cancellation in any step above leaves the flag as it was.
    isLoggedIn_ = true;
}

void FtpClient::Reopen() {
    if (!IsLoggedIn()) throw FtpException(t::kNoEarlierLogin);
    // Copies: Open stores what it is given into the very members it would be reading.
    const std::string userName = userName_;
    const std::string password = password_;
    Open(userName, password);
}

// Leaves the stored user name and password alone, so a later Reopen logs in with those of the last
// Open, not with the ones given here.
void FtpClient::ChangeUser(const std::string& userName, const std::string& password) {
    CheckNotEmpty(userName, "userName");
    Wrapped(*this, t::kChangeUserRefused, [&] { SendCommand(FtpCommand::User, {userName}); });
    std::this_thread::sleep_for(FtpPauses::LoginStep());
    if (CheckCanceled()) {
        Close();
        return;
    }
    if (LastResponse().Code() != FtpResponseCode::UserLoggedIn) {
        Wrapped(*this, t::kChangeUserPasswordRefused, [&] { SendCommand(FtpCommand::Pass, {password}); });
        if (LastResponse().Code() == FtpResponseCode::NotLoggedIn)
            throw FtpLoginException(t::kLoginRefused, LastResponse());
    }
}

// ---- Server commands ----

std::string FtpClient::Quote(const std::string& commandLine) {
    // The shortest line accepted has three characters: "PWD" passes, "ls" is refused before
    // anything is sent.
    if (commandLine.size() < 3) throw kavrin::ArgumentException(t::kQuoteTooShort + commandLine);
    const std::size_t space = commandLine.find(' ');
    // Without a space, find gives npos and substr takes the whole line, so "NOOP" becomes the word
    // with an empty argument. "LIST   /pub" gives "LIST" and, once the leading blanks are cut,
    // "/pub".
    const std::string word = commandLine.substr(0, space);
    std::string argument;
    if (space != std::string::npos) {
        argument = commandLine.substr(space + 1);
        const std::size_t first = argument.find_first_not_of(" \t\v\f\r\n");
        argument.erase(0, first == std::string::npos ? argument.size() : first);
    }
    const FtpCommand command = ParseFtpCommand(word).value_or(FtpCommand::Raw);
    switch (command) {
        case FtpCommand::Pasv:
        case FtpCommand::Retr:
        case FtpCommand::Stor:
        case FtpCommand::Stou:
        case FtpCommand::Epsv:
        case FtpCommand::Eprt:
            throw kavrin::ArgumentException(t::kQuoteRefused + word);
        case FtpCommand::List:
        case FtpCommand::Nlst:
            // The listing arrives over a data connection, so the received text is returned here
            // instead of the reply lines below.
            return TransferText(FtpRequest(Encoding(), command, {argument}));
        case FtpCommand::Raw:
            // Sends the full line rather than the split parts, which keeps the spacing of a
            // command the parser does not know.
            SendCommand(FtpCommand::Raw, {commandLine});
            break;
        default:
            SendCommand(command, {argument});
            break;
    }
    return LastResponseList().GetRawText();
}

void FtpClient::Site(const std::string& text) {
    CheckNotEmpty(text, "text");
    SendCommand(FtpCommand::Site, {text});
}

// The mode is sent as its decimal digits, so pass 644 to get "644" on the wire. The C++ octal
// literal 0644 equals 420 and would be sent as "420".
void FtpClient::ChangeMode(const std::string& path, int mode) {
    CheckNotEmpty(path, "path");
    // Built before sending because both failure paths use it: an error from the command and the
    // 202 reply tested afterwards.
    const std::string message =
        std::string(t::kChangeModeFailed) + " " + path + " to " + std::to_string(mode);
    Wrapped(*this, message, [&] {
        SendCommand(FtpCommand::Site, {t::kPermissionWord, std::to_string(mode), path});
    });
    // 202: the server knows SITE but not the permission change.
    if (LastResponse().Code() == FtpResponseCode::CommandSuperfluous)
        throw FtpException(message, LastResponse());
}

void FtpClient::NoOperation() {
    Wrapped(*this, t::kNoopFailed, [&] { SendCommand(FtpCommand::Noop); });
}

std::string FtpClient::GetSystemType() {
    Wrapped(*this, t::kSystemTypeFailed, [&] { SendCommand(FtpCommand::Syst); });
    return LastResponse().Text();
}

std::string FtpClient::GetFeatures() {
    Wrapped(*this, t::kFeaturesFailed, [&] { SendCommand(FtpCommand::Feat); });
    return LastResponse().Text();
}

// STAT without an argument asks about the server and the session; the overload with a path asks
// about that file or directory.
std::string FtpClient::GetStatus() {
    Wrapped(*this, t::kStatusFailed, [&] { SendCommand(FtpCommand::Stat); });
    return LastResponse().Text();
}

std::string FtpClient::GetStatus(const std::string& path) {
    CheckNotEmpty(path, "path");
    Wrapped(*this, t::kPathStatusFailed + path, [&] { SendCommand(FtpCommand::Stat, {path}); });
    return LastResponse().Text();
}

std::string FtpClient::GetHelp() {
    Wrapped(*this, t::kHelpFailed, [&] { SendCommand(FtpCommand::Help); });
    return LastResponse().Text();
}

void FtpClient::Abort() {
    Wrapped(*this, t::kAbortFailed, [&] { SendCommand(FtpCommand::Abor); });
}

void FtpClient::AllocateStorage(std::int64_t byteCount) {
    Wrapped(*this, t::kAllocateFailed + std::to_string(byteCount),
            [&] { SendCommand(FtpCommand::Allo, {std::to_string(byteCount)}); });
}

void FtpClient::WriteToLog(std::string_view text) {
    // Leaves before the time is read and the line is put together, so calls cost little while
    // logging is off. A written line has the form "[time] host:21 text".
    if (!ConsoleLogging()) return;
    platform::ConsoleWriteLine("[" + DateTime::Now().ToString(t::kLogTimeFormat) + "] " + Host() + ":" +
                               std::to_string(Port()) + " " + std::string(text));
}

}  // namespace kavrin::net::ftp
