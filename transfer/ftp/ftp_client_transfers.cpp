// Downloads and uploads with their file actions, and the path helpers they use.
#include <filesystem>
#include <system_error>

#include "foundation/common/errors.h"
#include "transfer/ftp/ftp_client.h"
#include "transfer/ftp/ftp_client_support.h"

namespace kavrin::net::ftp {

namespace t = client_texts;
using detail::CheckNotEmpty;

namespace {

// Works only while an exception is being handled: the bare throw raises that exception again so
// its type can be told apart here. Called with no exception in flight, it would end the program
// through std::terminate. Exceptions not derived from std::exception carry no text and yield a
// fixed one.
std::string CaughtMessage() {
    try {
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}

// GetFile and PutFile call this before their first log line, so a call with None leaves no trace
// of a transfer that never began.
void CheckAction(FileAction action) {
    if (action == FileAction::None)
        throw kavrin::ArgumentOutOfRangeException(std::string("action: ") + t::kNoFileAction);
}

}  // namespace

// ---- Downloads ----

void FtpClient::GetFile(const std::string& remotePath, const std::string& localPath) {
    // Downloads by path default to CreateNew, the same default as uploads by path.
    GetFile(remotePath, localPath, FileAction::CreateNew);
}

void FtpClient::GetFile(const std::string& remotePath, const std::string& localPath, FileAction action) {
    CheckNotEmpty(remotePath, "remotePath");
    CheckNotEmpty(localPath, "localPath");
    CheckAction(action);
    // The corrected path is used from here on, so the log names the file that is really opened and
    // not the caller's spelling.
    const std::string local = CorrectLocalPath(localPath);
    const std::string what = local + " from " + remotePath + " (" + FileActionName(action) + ")";
    WriteToLog("download of " + what);
    // DownloadIntoFile may call itself with another action, but it neither logs nor wraps. Keeping
    // both here gives one result line and one outer exception per call, whichever way the action
    // was resolved.
    try {
        DownloadIntoFile(remotePath, local, action);
    } catch (...) {
        WriteToLog("download of " + what + " failed: " + CaughtMessage());
        // Every kind of error ends up as an FtpException, local file errors included, with the
        // original kept as its inner exception. CaughtMessage has finished its own handler by now,
        // so current_exception is again the one caught here.
        throw FtpException(t::kDownloadFailed + remotePath, LastResponse(), std::current_exception());
    }
    WriteToLog("download of " + what + " done");
}

// Local files are opened for reading too: an integrity check hashes what was written.
void FtpClient::DownloadIntoFile(const std::string& remotePath, const std::string& localPath,
                                 FileAction action) {
    const FtpRequest request(Encoding(), FtpCommand::Retr, {remotePath});
    switch (action) {
        case FileAction::Create: {
            LocalFileStream file(localPath, FileMode::Create, FileAccess::ReadWrite);
            TransferData(TransferDirection::ToClient, request, file);
            break;
        }
        case FileAction::CreateNew: {
            LocalFileStream file(localPath, FileMode::CreateNew, FileAccess::ReadWrite);
            TransferData(TransferDirection::ToClient, request, file);
            break;
        }
        case FileAction::CreateOrAppend: {
            LocalFileStream file(localPath, FileMode::Append, FileAccess::ReadWrite);
            TransferData(TransferDirection::ToClient, request, file);
            break;
        }
        case FileAction::Resume: {
            // Declared outside the inner block, which ends the stream's life before the fallback
            // below opens the same path a second time.
            std::int64_t localLength = 0;
            {
                LocalFileStream file(localPath, FileMode::Open, FileAccess::ReadWrite);
                localLength = file.Length();
                const std::int64_t remoteLength = GetFileSize(remotePath);
                // Equal lengths count as complete; the contents are not compared.
                if (remoteLength == localLength) return;
                // With 100 bytes here and 250 on the server, the offset passed is 99, the index of
                // the last local byte.
                if (localLength < remoteLength) {
                    // The last local byte is fetched again: it may be the one a cut left half written.
                    TransferData(TransferDirection::ToClient, request, file, localLength - 1);
                    return;
                }
            }
            // A local file longer than the server's is no partial copy of it: a fresh copy.
            DownloadIntoFile(remotePath, localPath, FileAction::Create);
            break;
        }
        case FileAction::ResumeOrCreate: {
            std::error_code error;
            // The error_code overload reports a missing file without throwing. On failure it
            // returns the largest unsigned value, which would pass the size test, so the error has
            // to be checked as well.
            const auto size = std::filesystem::file_size(localPath, error);
            // An empty file goes to Create, since Resume starts one byte before the local end and
            // needs at least one byte.
            DownloadIntoFile(remotePath, localPath,
                             !error && size > 0 ? FileAction::Resume : FileAction::Create);
            break;
        }
        default:
            break;  // an action this version does not know: nothing to do
    }
}

// Unlike the overload for a local path, this one writes no log lines of its own and wraps nothing:
// errors of the size query or the transfer reach the caller unchanged.
void FtpClient::GetFile(const std::string& remotePath, LocalStream& stream, bool restart) {
    CheckNotEmpty(remotePath, "remotePath");
    if (!stream.CanWrite()) throw kavrin::ArgumentException(std::string("stream: ") + t::kStreamNotWritable);
    const FtpRequest request(Encoding(), FtpCommand::Retr, {remotePath});
    // Without a restart the server is not asked for the file's size.
    if (!restart) {
        TransferData(TransferDirection::ToClient, request, stream);
        return;
    }
    const std::int64_t remoteLength = GetFileSize(remotePath);
    const std::int64_t localLength = stream.Length();
    if (remoteLength == localLength) return;
    TransferData(TransferDirection::ToClient, request, stream, localLength - 1);
}

// ---- Uploads ----

void FtpClient::PutFile(LocalStream& stream, const std::string& remotePath, FileAction action) {
    if (!stream.CanRead()) throw kavrin::ArgumentException(std::string("stream: ") + t::kStreamNotReadable);
    CheckNotEmpty(remotePath, "remotePath");
    CheckAction(action);
    const std::string what = remotePath + " (" + FileActionName(action) + ")";
    WriteToLog("upload to " + what);
    // Only FtpException is logged and wrapped here; exceptions of other kinds pass through as they
    // are. UploadFromStream calls itself rather than PutFile, so a failure is wrapped once.
    try {
        UploadFromStream(stream, remotePath, action);
    } catch (const FtpException& error) {
        WriteToLog("upload to " + what + " failed: " + error.what());
        throw FtpDataTransferException(t::kUploadFailed + remotePath, LastResponse(),
                                       std::current_exception());
    }
    WriteToLog("upload to " + what + " done");
}

void FtpClient::UploadFromStream(LocalStream& stream, const std::string& remotePath, FileAction action) {
    switch (action) {
        case FileAction::Create:
            TransferData(TransferDirection::ToServer, FtpRequest(Encoding(), FtpCommand::Stor, {remotePath}),
                         stream);
            break;
        case FileAction::CreateNew:
            // The refusal is thrown inside PutFile's try block, so the caller receives an
            // FtpDataTransferException with this one as its cause.
            if (FileExists(remotePath)) throw FtpException(t::kRemoteFileExists + remotePath);
            TransferData(TransferDirection::ToServer, FtpRequest(Encoding(), FtpCommand::Stor, {remotePath}),
                         stream);
            break;
        // APPE lets the server decide: it appends to an existing file and creates a missing one,
        // so no existence check is needed.
        case FileAction::CreateOrAppend:
            TransferData(TransferDirection::ToServer, FtpRequest(Encoding(), FtpCommand::Appe, {remotePath}),
                         stream);
            break;
        case FileAction::Resume: {
            const std::int64_t remoteLength = GetFileSize(remotePath);
            const std::int64_t localLength = stream.Length();
            if (remoteLength == localLength) break;
            // A server file longer than the stream is no partial copy of it: replaced whole.
            if (remoteLength > localLength) {
                UploadFromStream(stream, remotePath, FileAction::Create);
                break;
            }
            // The server's length is the index of the first byte it lacks: with 400 of 1000 bytes
            // there, the offset is 400. Unlike a resumed download, no byte is repeated.
            TransferData(TransferDirection::ToServer, FtpRequest(Encoding(), FtpCommand::Stor, {remotePath}),
                         stream, remoteLength);
            break;
        }
        // Existence alone decides here. An empty server file can be resumed, because its offset is
        // simply 0.
        case FileAction::ResumeOrCreate:
            UploadFromStream(stream, remotePath,
                             FileExists(remotePath) ? FileAction::Resume : FileAction::Create);
            break;
        default:
            break;
    }
}

void FtpClient::PutFile(const std::string& localPath, const std::string& remotePath, FileAction action) {
    CheckNotEmpty(localPath, "localPath");
    // Opened outside the other overload's try block, so a failure to open is not reported as a
    // failed upload. The stream lives until the transfer has returned.
    LocalFileStream file(localPath, FileMode::Open, FileAccess::Read);
    PutFile(file, remotePath, action);
}

void FtpClient::PutFile(const std::string& localPath, const std::string& remotePath) {
    PutFile(localPath, remotePath, FileAction::CreateNew);
}

void FtpClient::PutFile(const std::string& localPath, FileAction action) {
    CheckNotEmpty(localPath, "localPath");
    // Only the last part of the local path becomes the remote name: "/srv/out/a.txt" is sent as
    // "a.txt", relative to the server's current directory.
    PutFile(localPath, ExtractPathItemName(localPath), action);
}

void FtpClient::PutFile(const std::string& localPath) {
    PutFile(localPath, FileAction::CreateNew);
}

void FtpClient::PutFileUnique(LocalStream& stream) {
    if (!stream.CanRead()) throw kavrin::ArgumentException(std::string("stream: ") + t::kStreamNotReadable);
    WriteToLog("upload under a new name into " + currentDirectory_);
    try {
        // STOU carries no path, as the server picks the name; the log can therefore name only the
        // directory.
        TransferData(TransferDirection::ToServer, FtpRequest(Encoding(), FtpCommand::Stou), stream);
    } catch (...) {
        WriteToLog("upload under a new name into " + currentDirectory_ + " failed: " + CaughtMessage());
        throw FtpException(t::kUploadUniqueFailed, LastResponse(), std::current_exception());
    }
    WriteToLog("upload under a new name into " + currentDirectory_ + " done");
}

void FtpClient::PutFileUnique(const std::string& localPath) {
    CheckNotEmpty(localPath, "localPath");
    LocalFileStream file(localPath, FileMode::Open, FileAccess::Read);
    // The stream overload has already logged and wrapped the error without knowing the local path.
    // This handler adds a line with that path and a second FtpException level, so the root cause
    // lies one step deeper than for a stream.
    try {
        PutFileUnique(file);
    } catch (const FtpException& error) {
        WriteToLog("upload of " + localPath + " under a new name into " + currentDirectory_ +
                   " failed: " + error.what());
        throw FtpException(t::kUploadUniqueFailed, LastResponse(), std::current_exception());
    }
}

// ---- Paths ----

std::string FtpClient::ExtractPathItemName(const std::string& path) {
    if (path.empty()) throw FtpException(t::kNoPathItem + path);
    // A backslash anywhere takes precedence, and slashes count only in paths without one:
    // "/srv/in/a.txt" gives "a.txt", but "out\a/b" gives "a/b". A path ending in its separator
    // gives an empty name.
    std::size_t separator = path.rfind('\\');
    if (separator == std::string::npos) separator = path.rfind('/');
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string FtpClient::CorrectLocalPath(const std::string& path) {
    CheckNotEmpty(path, "path");
    std::string name = ExtractPathItemName(path);
    // The path must hold the name plus a separator. A bare "a.txt" has 5 characters where 6 are
    // needed and is refused; "/a.txt" just passes.
    if (path.size() < name.size() + 1) throw kavrin::ArgumentOutOfRangeException(t::kNoFolderInPath + path);
    // The extra 1 drops the separator: "/srv/in/a.txt" has 13 characters and its name 5, which
    // leaves the 7 of "/srv/in".
    std::string folder = path.substr(0, path.size() - name.size() - 1);
    // A file right below the root keeps the root as its folder.
    if (folder.empty() && path.front() == '/') folder = "/";
    // What Linux does not allow: NUL anywhere, and the slash inside a name.
    for (char& c : folder) {
        if (c == '\0') c = '_';
    }
    // A slash can remain in the name when the path was split at a backslash: "out\a/b" becomes
    // "out/a_b". Left alone, it would add a folder level.
    for (char& c : name) {
        if (c == '\0' || c == '/') c = '_';
    }
    return (std::filesystem::path(folder) / name).string();
}

std::string FtpClient::LocalPathInFolder(const std::string& folder, const std::string& remoteName) {
    CheckNotEmpty(folder, "folder");
    // The explicit length 3 keeps the NUL in the set of refused characters; a view made from the
    // bare literal would stop before it. With separators and the two dot names refused, the result
    // names an entry directly in the folder. Unlike CorrectLocalPath, this throws instead of
    // substituting characters.
    if (remoteName.empty() || remoteName == "." || remoteName == ".." ||
        remoteName.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) {
        throw kavrin::ArgumentException(t::kUnsafeRemoteName + remoteName);
    }
    return (std::filesystem::path(folder) / remoteName).string();
}

}  // namespace kavrin::net::ftp
