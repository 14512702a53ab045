/*
 * Translates FTP command values to names and back through one constant table indexed by the
 * command's numeric value, so the range check, the lookup and the search all depend on the table
 * keeping the enumeration's order.
 */
#include "transfer/ftp/ftp_command.h"

#include <array>

#include "foundation/common/ascii.h"

namespace kavrin::net::ftp {
namespace {

// A name too many fails to compile, but one too few leaves an empty last entry that an empty word
// would match.
constexpr std::array<std::string_view, kFtpCommandCount> kNames = {
    "Raw",  "User", "Pass", "Mkd",  "Rmd",  "Retr",  "Pwd",  "Syst", "Cdup", "Dele", "Type",
    "Cwd",  "Port", "Pasv", "Stor", "Stou", "Appe",  "Rnfr", "Rnto", "Abor", "List", "Nlst",
    "Site", "Stat", "Noop", "Help", "Allo", "Quit",  "Rest", "Auth", "Pbsz", "Prot", "Mode",
    "Mdtm", "Size", "Feat", "Xcrc", "Xmd5", "Xsha1", "Epsv", "Eprt"};

}  // namespace

bool IsFtpCommandMember(FtpCommand command) {
    const int value = static_cast<int>(command);
    // Two bounds are enough because the members run from 0 to 40 without gaps.
    return value >= 0 && value < kFtpCommandCount;
}

std::string FtpCommandName(FtpCommand command) {
    // Must come before the table access, which does no bounds check of its own.
    if (!IsFtpCommandMember(command)) return std::to_string(static_cast<int>(command));
    return std::string(kNames[static_cast<std::size_t>(command)]);
}

std::optional<FtpCommand> ParseFtpCommand(std::string_view word) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        // The index is the command: "retr" matches at 5, which is Retr. "raw" matches too, giving
        // Raw.
        if (kavrin::ascii::EqualsIgnoreCase(word, kNames[i])) return static_cast<FtpCommand>(i);
    }
    return std::nullopt;
}

}  // namespace kavrin::net::ftp
