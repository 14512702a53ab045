#pragma once

// Fixed texts of the FTP client. Like the engine's (texts.h), they end up in exception
// messages and the log, read by developers and support staff, so they are English.
namespace kavrin::net::ftp::client_texts {

// Argument checks: "<parameter>: <text>".
inline constexpr const char* kEmptyArgument = "must not be empty";
inline constexpr const char* kStreamNotWritable = "the stream must be writable";
inline constexpr const char* kStreamNotReadable = "the stream must be readable";
inline constexpr const char* kNoFileAction = "a file action must be chosen";

// Login. The exceptions carry the last reply, which their messages show. USER or PASS may end
// in a refusal as much as in a time-out or a lost connection: the cause's message follows.
inline constexpr const char* kLoginFailedAfterUser = "The login did not complete after the user name.";
inline constexpr const char* kLoginFailedAfterPassword = "The login did not complete after the password.";
inline constexpr const char* kLoginRefused = "The FTP server refused the login.";
inline constexpr const char* kChangeUserRefused = "The FTP server did not accept the new user name.";
inline constexpr const char* kChangeUserPasswordRefused =
    "The FTP server did not accept the new user's password.";
inline constexpr const char* kNoEarlierLogin = "There is no earlier login to repeat.";

// Server commands.
inline constexpr const char* kQuoteTooShort = "The command line is too short for an FTP command: ";
inline constexpr const char* kQuoteRefused =
    "This FTP command needs a data connection of its own and cannot be quoted: ";
inline constexpr const char* kPermissionWord = "CHMOD";
// "<text> <path> to <mode>"
inline constexpr const char* kChangeModeFailed = "Could not change the permissions of";
inline constexpr const char* kNoopFailed = "The FTP server did not answer NOOP.";
inline constexpr const char* kSystemTypeFailed = "Could not ask the FTP server for its system type.";
inline constexpr const char* kFeaturesFailed = "Could not ask the FTP server for its features.";
inline constexpr const char* kStatusFailed = "Could not ask the FTP server for its status.";
// The path follows.
inline constexpr const char* kPathStatusFailed = "Could not ask the FTP server for the status of ";
inline constexpr const char* kHelpFailed = "Could not ask the FTP server for help.";
inline constexpr const char* kAbortFailed = "Could not send ABOR to the FTP server.";
// The byte count follows.
inline constexpr const char* kAllocateFailed = "The FTP server did not allocate storage of bytes: ";
// "[<time>] <host>:<port> <text>"
inline constexpr const char* kLogTimeFormat = "yyyy-MM-dd HH:mm:ss";

// Directories and files; the path (or "<old> to <new>") follows.
inline constexpr const char* kChangeDirectoryFailed = "Could not change to the directory ";
inline constexpr const char* kChangeDirectoryUpFailed = "Could not change to the parent directory.";
inline constexpr const char* kWorkingDirectoryFailed =
    "Could not ask the FTP server for the current directory.";
inline constexpr const char* kUnclosedQuote =
    "The current directory in the FTP server's reply has no closing quote: ";
inline constexpr const char* kMakeDirectoryFailed = "Could not create the directory ";
inline constexpr const char* kDeleteDirectoryFailed = "Could not delete the directory ";
inline constexpr const char* kDeleteFileFailed = "Could not delete the file ";
inline constexpr const char* kRenameFailed = "Could not rename ";
inline constexpr const char* kFileSizeFailed = "Could not ask for the size of ";
inline constexpr const char* kFileDateTimeFailed = "Could not ask for the modification time of ";
inline constexpr const char* kSetDateTimeFailed = "Could not set the modification time of ";
inline constexpr const char* kTimeStampTooShort = "The FTP server's time stamp is shorter than 14 digits: ";
inline constexpr const char* kTimeStampNotDigits = "The FTP server's time stamp is not made of digits: ";
inline constexpr const char* kSizeNotNumber = "The FTP server's file size is not a number: ";
// MDTM with a time to set.
inline constexpr const char* kTimeStampFormat = "yyyyMMddHHmmss";

// Transfers; the remote path follows.
inline constexpr const char* kDownloadFailed = "Could not download ";
inline constexpr const char* kUploadFailed = "Could not upload ";
inline constexpr const char* kRemoteFileExists = "The file already exists on the FTP server: ";
inline constexpr const char* kUploadUniqueFailed =
    "Could not upload the file under a name of the FTP server's choice.";
inline constexpr const char* kNoPathItem = "The path names no item: ";
inline constexpr const char* kNoFolderInPath = "The local path names no folder: ";
inline constexpr const char* kUnsafeRemoteName =
    "A remote name must be one plain file name to become a local path: ";

// Server-to-server copy.
inline constexpr const char* kCopySourceClosed = "The source server of the copy is not connected.";
inline constexpr const char* kCopyDestinationClosed = "The destination server of the copy is not connected.";
// "<text> <source host> to <destination host>" or "<text> <source host>".
inline constexpr const char* kCopyPasvFailed = "The destination server would not listen for the copy from";
inline constexpr const char* kCopyPortFailed =
    "The source server would not take the destination's address for the copy:";
inline constexpr const char* kCopyStartFailed = "The servers would not start the copy from";
inline constexpr const char* kCopyNoAddress = "The destination server's passive reply names no address: ";

inline constexpr const char* kListingTooDeep = "The directory tree is deeper than the levels allowed, ";

// Asynchronous forms.
inline constexpr const char* kAsyncBusy = "An asynchronous operation of this FTP client is still running.";

}  // namespace kavrin::net::ftp::client_texts
