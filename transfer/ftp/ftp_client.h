#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "foundation/common/date_time.h"
#include "transfer/ftp/ftp_base.h"
#include "transfer/ftp/ftp_event_args.h"
#include "transfer/ftp/ftp_item_collection.h"
#include "transfer/ftp/ftp_item_parser.h"
#include "transfer/ftp/local_stream.h"

namespace kavrin::net::ftp {

// The representation type of file transfers (TYPE A or TYPE I).
enum class TransferType : int { Ascii = 1, Binary = 2 };

// What a download does with the local file, or an upload with the server's file.
enum class FileAction : int {
    None = 0,            // refused
    Create = 1,          // create or replace; whole file
    CreateNew = 2,       // refuse an existing file; whole file
    CreateOrAppend = 3,  // append the whole file to what is there
    Resume = 4,          // continue a partial copy
    ResumeOrCreate = 5,  // continue when there is a partial copy, otherwise as Create
};

// The member's name ("Resume"); the decimal number for a value outside the enumeration.
std::string FileActionName(FileAction action);

// The FTP client: logging in, server commands, directories and listings, file transfers,
// server-to-server copy, and background forms of the long operations. The connection itself
// (control and data channels, TLS, proxies, time-outs, transfer events) is the engine's.
//
// A client is used by one thread at a time: the caller's, or the worker of the one
// asynchronous operation it runs. While that runs, the caller leaves the client alone until
// the operation's completion event (raised on the worker's thread) or CancelAsync.
//
// Text arguments must not be empty (kavrin::ArgumentException naming the parameter); a
// password may be. Failures of the server or the connection are FtpException or one of its
// kinds, carrying the last reply and the first cause as inner exception.
class FtpClient : public FtpBase {
public:
    // Port 21, no TLS.
    explicit FtpClient(std::string host);
    FtpClient(std::string host, int port);
    FtpClient(std::string host, int port, FtpSecurityProtocol securityProtocol);
    // Cancels and waits for a running asynchronous operation, then releases the connections.
    ~FtpClient() override;

    void Dispose();

    // ---- Settings and state ----
    // Turns listings into entries; a new FtpListParser is created by Open when none is set.
    const std::shared_ptr<IFtpItemParser>& ItemParser() const { return itemParser_; }
    void SetItemParser(std::shared_ptr<IFtpItemParser> parser) { itemParser_ = std::move(parser); }
    // The credentials of the last Open, kept for Reopen (held in memory only).
    const std::string& UserName() const { return userName_; }
    const std::string& Password() const { return password_; }
    // "/" after a login; the server's PWD answer after every change of directory.
    const std::string& CurrentDirectory() const { return currentDirectory_; }
    // A stream kept for the caller; must be writable (kavrin::ArgumentException otherwise).
    const std::shared_ptr<LocalStream>& TransferStream() const { return transferStream_; }
    void SetTransferStream(std::shared_ptr<LocalStream> stream);
    // The exception caught by the running asynchronous operation; null otherwise.
    std::exception_ptr AsyncError() const;
    // Binary by default. Setting it on an open connection sends TYPE at once; a value that is
    // no member is stored and sends nothing.
    TransferType FileTransferType() const { return fileTransferType_.load(); }
    void SetFileTransferType(TransferType type);
    bool IsLoggedIn() const { return isLoggedIn_.load(); }
    // Milliseconds each server of a server-to-server copy may take for its final reply.
    int FxpTransferTimeout() const { return fxpTransferTimeout_; }
    void SetFxpTransferTimeout(int milliseconds) { fxpTransferTimeout_ = milliseconds; }
    // Levels below the starting path that GetDirListDeep walks at most (1000 unless set).
    int MaxListingDepth() const { return maxListingDepth_; }
    void SetMaxListingDepth(int levels);
    // Writes the client's log lines (WriteToLog) to the console.
    bool ConsoleLogging() const { return consoleLogging_.load(); }
    void SetConsoleLogging(bool enabled) { consoleLogging_ = enabled; }

    // ---- Completion events of the asynchronous forms (raised on the worker's thread) ----
    FtpHandlerId AddGetDirListAsyncCompleted(FtpEvent<GetDirListAsyncCompletedEventArgs>::Handler handler) {
        return getDirListAsyncCompleted_.Add(std::move(handler));
    }
    void RemoveGetDirListAsyncCompleted(FtpHandlerId id) { getDirListAsyncCompleted_.Remove(id); }
    FtpHandlerId AddGetDirListDeepAsyncCompleted(
        FtpEvent<GetDirListDeepAsyncCompletedEventArgs>::Handler handler) {
        return getDirListDeepAsyncCompleted_.Add(std::move(handler));
    }
    void RemoveGetDirListDeepAsyncCompleted(FtpHandlerId id) { getDirListDeepAsyncCompleted_.Remove(id); }
    FtpHandlerId AddGetFileAsyncCompleted(FtpEvent<GetFileAsyncCompletedEventArgs>::Handler handler) {
        return getFileAsyncCompleted_.Add(std::move(handler));
    }
    void RemoveGetFileAsyncCompleted(FtpHandlerId id) { getFileAsyncCompleted_.Remove(id); }
    FtpHandlerId AddPutFileAsyncCompleted(FtpEvent<PutFileAsyncCompletedEventArgs>::Handler handler) {
        return putFileAsyncCompleted_.Add(std::move(handler));
    }
    void RemovePutFileAsyncCompleted(FtpHandlerId id) { putFileAsyncCompleted_.Remove(id); }
    FtpHandlerId AddOpenAsyncCompleted(FtpEvent<OpenAsyncCompletedEventArgs>::Handler handler) {
        return openAsyncCompleted_.Add(std::move(handler));
    }
    void RemoveOpenAsyncCompleted(FtpHandlerId id) { openAsyncCompleted_.Remove(id); }
    FtpHandlerId AddFxpCopyAsyncCompleted(FtpEvent<FxpCopyAsyncCompletedEventArgs>::Handler handler) {
        return fxpCopyAsyncCompleted_.Add(std::move(handler));
    }
    void RemoveFxpCopyAsyncCompleted(FtpHandlerId id) { fxpCopyAsyncCompleted_.Remove(id); }

    // ---- Login and server commands ----
    // Connects when needed and logs in: USER, PASS unless USER already logged in, TYPE, and
    // MODE Z when compression is on. A refused USER or PASS, or a time-out or connection
    // failure during them, is FtpConnectionOpenException, whose message tells the step and
    // the cause; PASS answered 530 is FtpLoginException. A
    // cancellation of the running asynchronous Open closes the connection and returns. The
    // whole of it ends within LoginTimeout (a time-out, FtpResponseTimeoutException, possibly
    // wrapped as above).
    void Open(const std::string& userName, const std::string& password);
    // Open with the credentials of the last Open; FtpException before any Open.
    void Reopen();
    // Logs in as another user on the open connection.
    void ChangeUser(const std::string& userName, const std::string& password);
    // Sends a command line typed by a person and returns the reply lines (each followed by
    // CR LF), or the received data for LIST and NLST. The first word picks the command; the
    // rest of the line is its argument; a word that is no command goes out as typed. Commands
    // that need a data connection of their own (PASV, RETR, STOR, STOU, EPSV, EPRT) are refused.
    std::string Quote(const std::string& commandLine);
    void Site(const std::string& text);
    // SITE CHMOD mode path; a server without it (202) is FtpException.
    void ChangeMode(const std::string& path, int mode);
    void NoOperation();
    std::string GetSystemType();
    // The text of the final line; every line stays in LastResponseList().
    std::string GetFeatures();
    std::string GetStatus();
    std::string GetStatus(const std::string& path);
    std::string GetHelp();
    // ABOR, not waited for.
    void Abort();
    // ALLO with the byte count.
    void AllocateStorage(std::int64_t byteCount);
    // One console line with the time, the server and the text, when ConsoleLogging is on.
    void WriteToLog(std::string_view text);

    // ---- Directories ----
    // One CWD with the whole path (backslashes become slashes), then PWD.
    void ChangeDirectory(const std::string& path);
    // One CWD per path segment, from the current directory, then PWD.
    void ChangeDirectoryMultiPath(const std::string& path);
    // CDUP; CurrentDirectory() is not refreshed.
    void ChangeDirectoryUp();
    // The path of PWD's answer: the quoted part, or the whole text when it is not quoted.
    std::string GetWorkingDirectory();
    void MakeDirectory(const std::string& path);
    void DeleteDirectory(const std::string& path);

    // ---- Files ----
    void DeleteFile(const std::string& path);
    void Rename(const std::string& oldPath, const std::string& newPath);
    // Downloads into memory, uploads under the new path, then deletes the old file.
    void MoveFile(const std::string& path, const std::string& newPath);
    // Whether the directory of the path lists an entry of exactly that name. Never fails on
    // the server's account (false instead); comes back up to where it started with CDUP.
    bool FileExists(const std::string& path);
    std::int64_t GetFileSize(const std::string& path);
    // The MDTM time stamp, as universal time or converted to local time.
    DateTime GetFileDateTime(const std::string& path, bool adjustToLocalTime);
    void SetDateTime(const std::string& path, const DateTime& dateTime);

    // ---- Listings ----
    std::string GetNameList();
    std::string GetNameList(const std::string& path);
    std::string GetDirListAsText();
    std::string GetDirListAsText(const std::string& path);
    // Entries of the current directory (with CurrentDirectory() as their parent path) or of
    // the given one.
    FtpItemCollection GetDirList();
    FtpItemCollection GetDirList(const std::string& path);
    // Every entry below the path, depth first: each directory's entries before those of its
    // subdirectories. Stops early when the running asynchronous operation is cancelled. Each
    // directory is listed once, however often the server names it; a tree deeper than
    // MaxListingDepth() is FtpException.
    FtpItemCollection GetDirListDeep(const std::string& path);

    // ---- File transfers ----
    // Into a local file. The failure of a download, the server's or the local file's, is
    // FtpException with the cause inside.
    void GetFile(const std::string& remotePath, const std::string& localPath, FileAction action);
    void GetFile(const std::string& remotePath, const std::string& localPath);  // CreateNew
    // Into a caller's stream, from its position; with `restart`, continues a partial copy the
    // stream holds.
    void GetFile(const std::string& remotePath, LocalStream& stream, bool restart);
    // From a stream; a failure is FtpDataTransferException with the cause inside.
    void PutFile(LocalStream& stream, const std::string& remotePath, FileAction action);
    void PutFile(const std::string& localPath, const std::string& remotePath, FileAction action);
    void PutFile(const std::string& localPath, const std::string& remotePath);  // CreateNew
    // Into the server's current directory under the local file's name.
    void PutFile(const std::string& localPath, FileAction action);
    void PutFile(const std::string& localPath);  // CreateNew
    // STOU: the server chooses the name.
    void PutFileUnique(LocalStream& stream);
    void PutFileUnique(const std::string& localPath);

    // ---- Paths ----
    // The last item of a path: after the last backslash, else after the last slash, else the
    // path. FtpException for an empty path.
    static std::string ExtractPathItemName(const std::string& path);
    // The path with characters that cannot stand in a file name replaced by '_' in its last
    // item; the path must name a folder and a file (kavrin::ArgumentOutOfRangeException
    // without a separator).
    static std::string CorrectLocalPath(const std::string& path);
    // The local path for a remote file name inside `folder`. The name must be one plain
    // component: not empty, not "." or "..", without a slash, backslash or NUL; anything else
    // is kavrin::ArgumentException, so a server's name can never point outside the folder.
    static std::string LocalPathInFolder(const std::string& folder, const std::string& remoteName);

    // ---- Server-to-server copy ----
    // Copies the file from this client's server to the destination's, the data going
    // directly between the two: PASV to the destination, PORT to this server, STOR there, RETR
    // here once the destination has accepted STOR (or a few PASV round trips have passed
    // without its answer), then both final replies within FxpTransferTimeout() each. A refusal
    // is FtpException with this client's last reply and the refusal inside.
    void FxpCopy(const std::string& fileName, FtpClient& destination);

    // ---- Asynchronous forms ----
    // Each runs the operation of the same name on the client's background worker and reports
    // once through its completion event; kavrin::InvalidOperationException while another
    // asynchronous operation of this client is still running.
    void GetDirListAsync();
    void GetDirListAsync(const std::string& path);
    // The whole tree below the current directory (asked for here, before the worker starts)
    // or below the path.
    void GetDirListDeepAsync();
    void GetDirListDeepAsync(const std::string& path);
    void GetFileAsync(const std::string& remotePath, const std::string& localPath, FileAction action);
    void GetFileAsync(const std::string& remotePath, std::shared_ptr<LocalStream> stream, bool restart);
    void PutFileAsync(const std::string& localPath, const std::string& remotePath, FileAction action);
    void PutFileAsync(std::shared_ptr<LocalStream> stream, const std::string& remotePath, FileAction action);
    void PutFileAsync(const std::string& localPath, FileAction action);
    void OpenAsync(const std::string& userName, const std::string& password);
    // The destination must stay alive and unused until the completion event.
    void FxpCopyAsync(const std::string& fileName, FtpClient& destination);

protected:
    void Dispose(bool disposing) override;

private:
    void LogIn(const std::string& userName, const std::string& password);
    void ApplyFileTransferType();
    void SendCommand(FtpCommand command, std::vector<std::string> arguments = {});
    std::string ListText(FtpCommand command, std::vector<std::string> arguments);
    void DownloadIntoFile(const std::string& remotePath, const std::string& localPath, FileAction action);
    void UploadFromStream(LocalStream& stream, const std::string& remotePath, FileAction action);
    void SetAsyncError(std::exception_ptr error);
    template <typename Args, typename Work>
    void StartAsync(FtpEvent<Args>& completed, Work work);

    std::shared_ptr<IFtpItemParser> itemParser_;
    std::string userName_;
    std::string password_;
    std::string currentDirectory_;
    std::shared_ptr<LocalStream> transferStream_;
    mutable std::mutex asyncErrorMutex_;
    std::exception_ptr asyncError_;
    FtpEvent<GetDirListAsyncCompletedEventArgs> getDirListAsyncCompleted_;
    FtpEvent<GetDirListDeepAsyncCompletedEventArgs> getDirListDeepAsyncCompleted_;
    FtpEvent<GetFileAsyncCompletedEventArgs> getFileAsyncCompleted_;
    FtpEvent<PutFileAsyncCompletedEventArgs> putFileAsyncCompleted_;
    FtpEvent<OpenAsyncCompletedEventArgs> openAsyncCompleted_;
    FtpEvent<FxpCopyAsyncCompletedEventArgs> fxpCopyAsyncCompleted_;
    std::atomic<TransferType> fileTransferType_{TransferType::Binary};
    std::atomic<bool> isLoggedIn_{false};
    int fxpTransferTimeout_ = 600000;
    int maxListingDepth_ = 1000;
    std::atomic<bool> consoleLogging_{false};
};

}  // namespace kavrin::net::ftp
