#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavrin::net::ftp {

// The commands of the control connection. Each member is named after its command word: the
// word on the wire is the member's name in upper case (Retr gives RETR). Raw sends its
// arguments alone, for words that are not members.
enum class FtpCommand : int {
    Raw = 0,
    User = 1,
    Pass = 2,
    Mkd = 3,
    Rmd = 4,
    Retr = 5,
    Pwd = 6,
    Syst = 7,
    Cdup = 8,
    Dele = 9,
    Type = 10,
    Cwd = 11,
    Port = 12,
    Pasv = 13,
    Stor = 14,
    Stou = 15,
    Appe = 16,
    Rnfr = 17,
    Rnto = 18,
    // Takes no argument and is sent without waiting for the reply.
    Abor = 19,
    List = 20,
    Nlst = 21,
    Site = 22,
    Stat = 23,
    Noop = 24,
    // Takes no argument; the server's reply text is the answer.
    Help = 25,
    Allo = 26,
    Quit = 27,
    Rest = 28,
    Auth = 29,
    Pbsz = 30,
    Prot = 31,
    Mode = 32,
    Mdtm = 33,
    Size = 34,
    Feat = 35,
    Xcrc = 36,
    Xmd5 = 37,
    Xsha1 = 38,
    // The extended data-channel commands: the library opens its data connections with PORT
    // and PASV only, so these are sent by nothing and refused when quoted.
    Epsv = 39,
    Eprt = 40,
};

inline constexpr int kFtpCommandCount = 41;

// The member's name ("Retr"); a value outside the enumeration gives its decimal number.
std::string FtpCommandName(FtpCommand command);
// The member whose name equals the word, ignoring ASCII case; nothing for any other word.
std::optional<FtpCommand> ParseFtpCommand(std::string_view word);
bool IsFtpCommandMember(FtpCommand command);

// Reply codes of the control connection: each member's value is the three-digit code itself.
// A parsed code that is not a member stays as its number; 0 means no code.
enum class FtpResponseCode : int {
    None = 0,
    RestartMarker = 110,
    ServiceReadyInMinutes = 120,
    DataConnectionAlreadyOpen = 125,
    FileStatusOkay = 150,
    CommandOkay = 200,
    CommandSuperfluous = 202,
    SystemStatus = 211,
    DirectoryStatus = 212,
    FileStatus = 213,
    HelpMessage = 214,
    SystemType = 215,
    ServiceReady = 220,
    ServiceClosingControlConnection = 221,
    DataConnectionOpen = 225,
    ClosingDataConnection = 226,
    EnteringPassiveMode = 227,
    UserLoggedIn = 230,
    SecurityMechanismAccepted = 234,
    RequestedFileActionOkay = 250,
    PathnameCreated = 257,
    UserNameOkayNeedPassword = 331,
    NeedAccountForLogin = 332,
    RequestedFileActionPending = 350,
    ServiceNotAvailable = 421,
    CannotOpenDataConnection = 425,
    ConnectionClosedTransferAborted = 426,
    RequestedFileActionNotTaken = 450,
    RequestedActionAbortedLocalError = 451,
    RequestedActionNotTakenInsufficientStorage = 452,
    SyntaxErrorCommandUnrecognized = 500,
    SyntaxErrorInParameters = 501,
    CommandNotImplemented = 502,
    BadSequenceOfCommands = 503,
    CommandNotImplementedForParameter = 504,
    NotLoggedIn = 530,
    NeedAccountForStoringFiles = 532,
    RequestedActionNotTakenFileUnavailable = 550,
    RequestedActionAbortedPageTypeUnknown = 551,
    RequestedFileActionAbortedExceededStorage = 552,
    RequestedActionNotTakenFileNameNotAllowed = 553,
};

}  // namespace kavrin::net::ftp
