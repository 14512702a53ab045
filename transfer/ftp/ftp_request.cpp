/*
 * Turns an FTP command and its arguments into one command line and tells which reply codes finish
 * its exchange. The constructor does all the building: it checks the arguments first, then joins
 * them behind the upper-cased command word. After that nothing changes, so GetBytes encodes the
 * stored text afresh on each call, while HappyCodes and IsFileTransfer look at the stored command
 * alone. A Raw request has no word of its own and carries just the caller's text.
 */
#include "transfer/ftp/ftp_request.h"

#include "foundation/common/ascii.h"
#include "transfer/ftp/ftp_exceptions.h"
#include "transfer/ftp/texts.h"

namespace kavrin::net::ftp {
namespace {

using C = FtpResponseCode;

using ascii::IsSpace;

void TrimEnd(std::string& text) {
    while (!text.empty() && IsSpace(text.back())) text.pop_back();
}

// The replies with which a server starts a transfer or a listing. Only preliminary replies:
// the exchange must end before the data moves, and the engine then waits for 226 on its own.
std::vector<FtpResponseCode> PreliminaryCodes() {
    return {C::DataConnectionAlreadyOpen, C::FileStatusOkay, C::RestartMarker, C::ServiceReadyInMinutes};
}

}  // namespace

FtpRequest::FtpRequest(TextEncoding encoding, FtpCommand command)
    : FtpRequest(encoding, command, std::vector<std::string>()) {}

FtpRequest::FtpRequest(TextEncoding encoding, FtpCommand command, std::vector<std::string> arguments)
    : arguments_(std::move(arguments)), encoding_(encoding), command_(command) {
    for (const std::string& argument : arguments_) {
        // The length 3 is given explicitly because a view made from the bare literal would stop at
        // its NUL and leave that byte out of the search.
        if (argument.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            throw FtpException(texts::kArgumentWithLineBreak + FtpCommandName(command));
        }
    }
    const std::string word =
        command == FtpCommand::Raw ? std::string() : kavrin::ascii::ToUpper(FtpCommandName(command));
    // Without arguments the word stands alone; a Raw request then has empty text.
    if (arguments_.empty()) {
        text_ = word;
        return;
    }
    std::string joined;
    for (const std::string& argument : arguments_) {
        joined += argument;
        joined += ' ';
    }
    // Drops the space added after the last argument along with any white space that argument ended
    // in: {"-a", ""} joins to "-a  " and becomes "-a".
    TrimEnd(joined);
    text_ = command == FtpCommand::Raw ? joined : word + " " + joined;
    // Needed when the joined arguments are blank: {""} trims to nothing, and "NLST " would
    // otherwise keep its separator.
    TrimEnd(text_);
}

bool FtpRequest::IsFileTransfer() const {
    // APPE shares the preliminary replies of these three in HappyCodes but is left out here.
    return command_ == FtpCommand::Retr || command_ == FtpCommand::Stor || command_ == FtpCommand::Stou;
}

std::vector<std::uint8_t> FtpRequest::GetBytes() const {
    // CR LF is added only here, before encoding, so Text() does not show it.
    return encoding_.GetBytes(text_ + "\r\n");
}

std::vector<FtpResponseCode> FtpRequest::HappyCodes() const {
    // There is no default branch: a value outside the enumeration, such as 41, drops out of the
    // switch to the throw at the end instead of passing for a command with no replies.
    switch (command_) {
        case FtpCommand::Raw:
        case FtpCommand::Abor:
        case FtpCommand::Quit:
        case FtpCommand::Epsv:
        case FtpCommand::Eprt:
            return {};
        case FtpCommand::User:
            return {C::UserLoggedIn, C::UserNameOkayNeedPassword, C::NeedAccountForLogin};
        case FtpCommand::Pass:
            // 530 ends the exchange too, so that the login can report the refusal as such.
            return {C::UserLoggedIn, C::CommandSuperfluous, C::NotLoggedIn};
        case FtpCommand::Mkd:
        case FtpCommand::Pwd:
            return {C::PathnameCreated};
        case FtpCommand::Rmd:
        case FtpCommand::Dele:
        case FtpCommand::Cwd:
        case FtpCommand::Rnto:
        case FtpCommand::Xcrc:
        case FtpCommand::Xmd5:
        case FtpCommand::Xsha1:
            return {C::RequestedFileActionOkay};
        case FtpCommand::Retr:
        case FtpCommand::Stor:
        case FtpCommand::Stou:
        case FtpCommand::Appe:
        case FtpCommand::List:
        case FtpCommand::Nlst:
            return PreliminaryCodes();
        case FtpCommand::Syst:
            return {C::SystemType};
        case FtpCommand::Cdup:
            return {C::CommandOkay, C::RequestedFileActionOkay};
        case FtpCommand::Type:
        case FtpCommand::Port:
        case FtpCommand::Noop:
        case FtpCommand::Pbsz:
        case FtpCommand::Prot:
        case FtpCommand::Mode:
            return {C::CommandOkay};
        case FtpCommand::Pasv:
            return {C::EnteringPassiveMode};
        case FtpCommand::Rnfr:
        case FtpCommand::Rest:
            return {C::RequestedFileActionPending};
        case FtpCommand::Site:
            // 214 is how servers answer SITE HELP.
            return {C::CommandOkay, C::CommandSuperfluous, C::HelpMessage};
        case FtpCommand::Stat:
            return {C::SystemStatus, C::DirectoryStatus, C::FileStatus};
        case FtpCommand::Help:
            return {C::SystemStatus, C::HelpMessage, C::CommandOkay};
        case FtpCommand::Allo:
            return {C::CommandOkay, C::CommandSuperfluous};
        case FtpCommand::Auth:
            return {C::SecurityMechanismAccepted};
        case FtpCommand::Mdtm:
        case FtpCommand::Size:
            return {C::FileStatus};
        case FtpCommand::Feat:
            return {C::SystemStatus};
    }
    throw FtpException(texts::kUnknownCommand + FtpCommandName(command_));
}

}  // namespace kavrin::net::ftp
