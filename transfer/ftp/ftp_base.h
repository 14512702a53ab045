#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "transfer/ftp/background_worker.h"
#include "transfer/ftp/ftp_event_args.h"
#include "transfer/ftp/ftp_request.h"
#include "transfer/ftp/ftp_response.h"
#include "transfer/ftp/ftp_response_queue.h"
#include "transfer/ftp/local_stream.h"
#include "transfer/ftp/text_encoding.h"
#include "transfer/proxy/proxy_connector.h"
#include "transfer/stream/default_active_ports.h"
#include "transfer/stream/stream.h"
#include "transfer/stream/tcp_connection.h"
#include "transfer/stream/tcp_listener.h"
#include "transfer/stream/tls_stream.h"

namespace kavrin::net::ftp {

// TLS use of a session. The explicit kinds send AUTH on a plain connection first, the implicit
// kinds speak TLS from the first byte. Only TLS 1.2 and newer is ever negotiated: the kinds
// that would allow SSL 3 or SSL 2 alone are refused with FtpSecureConnectionException, and
// the "TLS or SSL 3" kinds mean TLS.
enum class FtpSecurityProtocol : int {
    None = 0,
    Tls1Explicit = 1,
    Tls1OrSsl3Explicit = 2,
    Ssl3Explicit = 3,
    Ssl2Explicit = 4,
    Tls1Implicit = 5,
    Tls1OrSsl3Implicit = 6,
    Ssl3Implicit = 7,
    Ssl2Implicit = 8,
};
std::string FtpSecurityProtocolName(FtpSecurityProtocol protocol);

enum class TransferMode : int { Active = 0, Passive = 1 };

enum class TransferDirection : int {
    ToClient = 0,  // download: server to local stream
    ToServer = 1,  // upload: local stream to server
};

enum class HashingAlgorithm : int { None = 0, Crc32 = 1, Md5 = 2, Sha1 = 3 };

// The fixed pauses and poll intervals of the engine and its client. They are process-wide
// values so that tests can shorten them; production code leaves them alone.
class FtpPauses {
public:
    // After a command that no reply is awaited for (QUIT aside): 2 s.
    static std::chrono::milliseconds UnawaitedCommand() {
        return std::chrono::milliseconds(unawaitedCommand_.load());
    }
    static void SetUnawaitedCommand(std::chrono::milliseconds value) { unawaitedCommand_ = value.count(); }
    // Between USER and PASS in the client's login: 500 ms.
    static std::chrono::milliseconds LoginStep() { return std::chrono::milliseconds(loginStep_.load()); }
    static void SetLoginStep(std::chrono::milliseconds value) { loginStep_ = value.count(); }
    // How often the reply reader and a waiting command look at the connection, the queue and a
    // cancellation: 10 ms. A reply that arrives wakes the waiter at once.
    static std::chrono::milliseconds Poll() { return std::chrono::milliseconds(poll_.load()); }
    static void SetPoll(std::chrono::milliseconds value) { poll_ = value.count(); }
    // Restores the values above.
    static void Reset();

private:
    static inline std::atomic<long long> unawaitedCommand_{2000};
    static inline std::atomic<long long> loginStep_{500};
    static inline std::atomic<long long> poll_{10};
};

class FtpBase;

// One of the engine's events: handlers are added and removed by id, from any thread, and called
// on the thread that raises the event.
template <typename Args>
class FtpEvent {
public:
    using Handler = std::function<void(FtpBase& sender, Args& arguments)>;
    using HandlerId = std::uint64_t;

    HandlerId Add(Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.push_back({++lastId_, std::make_shared<Handler>(std::move(handler))});
        return lastId_;
    }
    void Remove(HandlerId id) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [id](const Entry& entry) { return entry.id == id; });
    }
    bool HasHandlers() const {
        std::lock_guard lock(mutex_);
        return !handlers_.empty();
    }
    // The handlers of the moment, called outside the lock (a handler may add or remove).
    void Raise(FtpBase& sender, Args& arguments) const {
        std::vector<Entry> handlers;
        {
            std::lock_guard lock(mutex_);
            handlers = handlers_;
        }
        for (const Entry& entry : handlers) (*entry.handler)(sender, arguments);
    }

private:
    struct Entry {
        HandlerId id;
        std::shared_ptr<Handler> handler;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> handlers_;
    HandlerId lastId_ = 0;
};

using FtpHandlerId = std::uint64_t;

// The connection engine of the FTP library: the control connection (direct or through a proxy
// connector, optionally TLS), the reply reader, the exchange of one command and its replies, the
// data channel (active or passive, TLS, MODE Z) with its transfer loop, progress events, speed
// limits and integrity checks, and the orderly end of a session. FtpClient builds the FTP
// operations on it.
//
// One thread at a time issues commands and transfers (the caller's, or the asynchronous
// worker's). The engine's own threads are the reply reader of an open control connection and,
// for an active-mode transfer, the thread that accepts the server's data connection.
class FtpBase {
public:
    FtpBase(int port, FtpSecurityProtocol securityProtocol);
    FtpBase(std::string host, int port, FtpSecurityProtocol securityProtocol);
    virtual ~FtpBase();
    FtpBase(const FtpBase&) = delete;
    FtpBase& operator=(const FtpBase&) = delete;

    // ---- Settings ----
    // Host, port and security kind cannot change while connected (FtpException).
    const std::string& Host() const { return host_; }
    void SetHost(std::string host);
    int Port() const { return port_; }
    void SetPort(int port);
    FtpSecurityProtocol SecurityProtocol() const { return securityProtocol_; }
    void SetSecurityProtocol(FtpSecurityProtocol protocol);
    // Mode and active port range cannot change while an asynchronous operation runs.
    TransferMode DataTransferMode() const { return dataTransferMode_; }
    void SetDataTransferMode(TransferMode mode);
    int ActivePortRangeMin() const { return activePortRangeMin_; }
    void SetActivePortRangeMin(int port);
    int ActivePortRangeMax() const { return activePortRangeMax_; }
    void SetActivePortRangeMax(int port);
    // Kilobytes per second, 0 for no limit; at most 2097151.
    int MaxUploadSpeed() const { return maxUploadSpeed_; }
    void SetMaxUploadSpeed(int kilobytesPerSecond);
    int MaxDownloadSpeed() const { return maxDownloadSpeed_; }
    void SetMaxDownloadSpeed(int kilobytesPerSecond);
    // Block size of transfers and of the reply reader, and the control socket's buffer sizes.
    int MaxBufferSize() const { return maxBufferSize_; }
    void SetMaxBufferSize(int bytes);
    // Milliseconds. TcpTimeout bounds connecting, each send and each receive of the control
    // connection and of data connections (0 = no limit).
    int TcpTimeout() const { return tcpTimeout_; }
    void SetTcpTimeout(int milliseconds);
    // How long an active-mode transfer waits for the server to connect.
    int ActiveConnectionTimeout() const { return activeConnectionTimeout_; }
    void SetActiveConnectionTimeout(int milliseconds);
    // How long the engine waits for each reply line of a command.
    int CommandTimeout() const { return commandTimeout_; }
    void SetCommandTimeout(int milliseconds);
    // Bounds of one whole reply beside the per-line time-out, so that a server cannot keep a
    // wait going for ever: all its lines (continuation and preliminary lines included) within
    // ReplyTimeout milliseconds (or the line time-out of the wait, when that is longer), at
    // most MaxReplyLines lines and MaxReplyBytes bytes. MaxReplyBytes also bounds what the
    // reply reader holds unread, so a flood costs no more memory than that.
    int ReplyTimeout() const { return replyTimeout_; }
    void SetReplyTimeout(int milliseconds);
    int MaxReplyLines() const { return maxReplyLines_; }
    void SetMaxReplyLines(int lines);
    int MaxReplyBytes() const { return maxReplyBytes_.load(); }
    void SetMaxReplyBytes(int bytes);
    // Milliseconds a whole login (FtpClient::Open: the connect, the greeting and the login's
    // commands) may take, beside the time-outs of each of its steps, so that no server holds a
    // login for longer, whatever it sends; the resolution of the host's name is part of the
    // connect. Other exchanges are bound by their lines and replies alone. The connect through
    // a proxy and a TLS handshake keep their own time-outs.
    int LoginTimeout() const { return loginTimeout_; }
    void SetLoginTimeout(int milliseconds);
    // Bytes a listing (LIST, NLST) may have; a larger one fails with FtpDataTransferException.
    std::int64_t MaxListingSize() const { return maxListingSize_; }
    void SetMaxListingSize(std::int64_t bytes);
    // Encoding of command lines and reply text.
    TextEncoding Encoding() const;
    void SetEncoding(TextEncoding encoding);
    // Deflate transfer mode; switching it while connected sends MODE Z or MODE S.
    bool IsCompressionEnabled() const { return isCompressionEnabled_; }
    void SetIsCompressionEnabled(bool enabled);
    const std::shared_ptr<proxy::IProxyConnector>& Proxy() const { return proxy_; }
    void SetProxy(std::shared_ptr<proxy::IProxyConnector> proxy) { proxy_ = std::move(proxy); }
    HashingAlgorithm HashAlgorithm() const { return hashAlgorithm_; }
    void SetHashAlgorithm(HashingAlgorithm algorithm) { hashAlgorithm_ = algorithm; }
    // Kept for the owner; the TLS layer offers no client certificates yet.
    std::vector<FtpCertificate>& ClientCertificates() { return clientCertificates_; }

    // ---- State of the last exchange ----
    const FtpResponse& LastResponse() const { return lastResponse_; }
    const FtpResponseCollection& LastResponseList() const { return lastResponseList_; }

    // ---- Events ----
    // Every reply line, raised by the thread that consumes it.
    FtpHandlerId AddServerResponse(FtpEvent<FtpResponseEventArgs>::Handler handler) {
        return serverResponse_.Add(std::move(handler));
    }
    void RemoveServerResponse(FtpHandlerId id) { serverResponse_.Remove(id); }
    // Every command, before it is written.
    FtpHandlerId AddClientRequest(FtpEvent<FtpRequestEventArgs>::Handler handler) {
        return clientRequest_.Add(std::move(handler));
    }
    void RemoveClientRequest(FtpHandlerId id) { clientRequest_.Remove(id); }
    // After every block of a transfer, on the transferring thread.
    FtpHandlerId AddTransferProgress(FtpEvent<TransferProgressEventArgs>::Handler handler) {
        return transferProgress_.Add(std::move(handler));
    }
    void RemoveTransferProgress(FtpHandlerId id) { transferProgress_.Remove(id); }
    // Once at the end of the data of a transfer.
    FtpHandlerId AddTransferComplete(FtpEvent<TransferCompleteEventArgs>::Handler handler) {
        return transferComplete_.Add(std::move(handler));
    }
    void RemoveTransferComplete(FtpHandlerId id) { transferComplete_.Remove(id); }
    // Lets the owner judge a server certificate (set IsCertificateValid to accept it).
    FtpHandlerId AddValidateServerCertificate(FtpEvent<ValidateServerCertificateEventArgs>::Handler handler) {
        return validateServerCertificate_.Add(std::move(handler));
    }
    void RemoveValidateServerCertificate(FtpHandlerId id) { validateServerCertificate_.Remove(id); }
    // The reply reader ended because the connection is gone (raised on the reader's thread).
    FtpHandlerId AddConnectionClosed(FtpEvent<ConnectionClosedEventArgs>::Handler handler) {
        return connectionClosed_.Add(std::move(handler));
    }
    void RemoveConnectionClosed(FtpHandlerId id) { connectionClosed_.Remove(id); }

    // ---- Control connection ----
    // The peer is still there (a closed or reset connection is seen at once).
    bool IsConnected() const;
    // Connects, starts the reply reader, secures the session as configured and reads the greeting.
    void OpenConnection();
    // Sends one command and waits for its reply: for one of its happy codes within
    // CommandTimeout per line, or, for a command without happy codes, a fixed pause (none after
    // QUIT). Error replies throw FtpResponseException.
    void SendRequest(const FtpRequest& request);
    void WaitForHappyCodes(const std::vector<FtpResponseCode>& happyCodes);
    void WaitForHappyCodes(int timeoutMilliseconds, const std::vector<FtpResponseCode>& happyCodes);
    // Closes the data connection, sends QUIT without waiting, closes the control connection and
    // stops the reply reader. The object can be opened again.
    void Close();
    // Releases everything (also done by the destructor).
    void Dispose();
    // Cuts the session short, from any thread, for an owner about to let it go (the program is
    // ending): the command, transfer or connect under way on another thread ends at once with
    // FtpOperationCanceledException, woken from whatever it waits for on the server (a reply,
    // data, a connection), and so does everything tried on this object afterwards. A transfer
    // cut short never counts as complete. The object can then only be closed or destroyed.
    void Interrupt();

    // ---- Asynchronous support ----
    bool IsBusy() const;
    void CreateAsyncWorker();
    BackgroundWorker* AsyncWorker() const { return asyncWorker_.get(); }
    void CancelAsync();
    bool CheckCanceled();
    bool IsAsyncCanceled() const { return isAsyncCanceled_.load(); }

protected:
    // What FtpClient builds its operations on.
    virtual void Dispose(bool disposing);

    // The login under way, for as long as this lives: every wait of the engine (the connect,
    // each reply line) ends by LoginTimeout after its making.
    class LoginBound {
    public:
        explicit LoginBound(FtpBase& engine);
        ~LoginBound();
        LoginBound(const LoginBound&) = delete;
        LoginBound& operator=(const LoginBound&) = delete;

    private:
        FtpBase& engine_;
    };

    // Interrupt has been called (the engine's tests ask).
    bool IsInterrupted() const { return interrupted_.load(); }

    // The first half of SendRequest: the command is written (and reported), its reply is left
    // in the queue for a later WaitForHappyCodes.
    void PostRequest(const FtpRequest& request);

    // One transfer command over a data connection: download into or upload from `stream`,
    // starting at `restartPosition` (REST) when it is above 0. Returns when the server's 226
    // has arrived, the data moved without error and, with HashAlgorithm set and a file
    // transfer, the hashes matched.
    void TransferData(TransferDirection direction, const FtpRequest& request, LocalStream& stream,
                      std::int64_t restartPosition = 0);
    // A download into memory, decoded with Encoding (listings).
    std::string TransferText(const FtpRequest& request);
    void SendModeZ();
    void SendModeStream();
    // The server's hash reply text for the whole file, or for the bytes start .. end.
    std::string GetServerHash(HashingAlgorithm algorithm, const std::string& path);
    std::string GetServerHash(HashingAlgorithm algorithm, const std::string& path, std::int64_t start,
                              std::int64_t end);
    // The hash of a local file or stream (from `start` to the end) as hexadecimal text.
    static std::string ComputeHash(HashingAlgorithm algorithm, const std::string& localPath);
    static std::string ComputeHash(HashingAlgorithm algorithm, LocalStream& stream);
    static std::string ComputeHash(HashingAlgorithm algorithm, LocalStream& stream, std::int64_t start);

    int LastActivePort() const { return lastActivePort_; }
    // The server certificate accepted by the certificate check; the same certificate passes
    // later handshakes (the data connections) at once.
    std::optional<FtpCertificate> AcceptedCertificate() const;

private:
    // The one lock of the process around every read of a control stream, every write to it
    // and its replacement by a TLS stream.
    static std::mutex& StreamLock();

    // The control connection of the moment (null when there is none).
    stream::TcpConnectionPtr ControlConnection() const;
    stream::TcpConnectionPtr DataConnection() const;

    void OpenControlSocket();
    void OpenSession();
    void NegotiateSecurity();
    // Runs a step of securing the session; its FTP failures become FtpSecureConnectionException.
    void Secure(const std::function<void()>& step);
    std::shared_ptr<stream::TlsStream> CreateSslStream(const std::shared_ptr<stream::Stream>& inner,
                                                       std::shared_ptr<const stream::TlsSession> resume);
    bool OnValidateServerCertificate(const stream::CertificateCheck& check);
    void StartResponseReader();
    void StopResponseReader();
    void ResponseReaderLoop(stream::TcpConnectionPtr connection, std::size_t bufferSize);
    void EnqueueLines(std::vector<std::uint8_t>& pending, std::size_t& scanned, bool all);
    FtpResponse TakeResponse();
    void FlushResponses();
    FtpResponse GetNextResponse(int timeoutMilliseconds, std::chrono::steady_clock::time_point replyDeadline);
    void WriteCommand(const FtpRequest& request);
    void SendQuit();
    void ThrowIfInterrupted() const;
    // A connection about to connect is within Interrupt's reach until it has connected or
    // failed; FtpOperationCanceledException when the session is interrupted already.
    void BeginConnecting(const stream::TcpConnectionPtr& connection);
    void EndConnecting();
    // TcpTimeout for a connect, within what is left of the login under way.
    std::chrono::milliseconds ConnectTimeout() const;
    void CheckNotConnected(const char* setting) const;
    void CheckNotBusy(const char* setting) const;
    [[noreturn]] void ThrowConnectionClosed() const;

    void OpenDataConnection();
    void WaitForActiveConnection();
    void CloseDataConnection();
    void OpenActiveDataConnection();
    void OpenPassiveDataConnection();
    int NextActivePort();
    void AcceptActiveConnection(const std::shared_ptr<stream::TcpListener>& listener,
                                std::string expectedPeer, int tcpTimeout);
    void ApplyDataSocketSettings(stream::TcpConnection& connection) const;
    std::shared_ptr<stream::TlsStream> SecureDataStream(const std::shared_ptr<stream::Stream>& connection);
    void TransferBytes(const std::function<std::size_t(std::span<std::uint8_t>)>& read,
                       const std::function<void(std::span<const std::uint8_t>)>& write, std::int64_t limit);
    static void Throttle(std::int64_t limit, std::int64_t total, std::chrono::steady_clock::duration elapsed);
    void VerifyTransferHash(const FtpRequest& request, LocalStream& stream, std::int64_t restartPosition);

    // Settings.
    std::string host_;
    int port_ = 21;
    FtpSecurityProtocol securityProtocol_ = FtpSecurityProtocol::None;
    TransferMode dataTransferMode_ = TransferMode::Passive;
    int maxUploadSpeed_ = 0;
    int maxDownloadSpeed_ = 0;
    int maxBufferSize_ = 8192;
    int tcpTimeout_ = 30000;
    int activeConnectionTimeout_ = 15000;
    int commandTimeout_ = 15000;
    int replyTimeout_ = 300000;
    int loginTimeout_ = 30000;
    // The end of the login under way (LoginBound); only the command thread touches it.
    std::optional<std::chrono::steady_clock::time_point> loginDeadline_;
    int maxReplyLines_ = 100000;
    std::atomic<int> maxReplyBytes_{16 * 1024 * 1024};  // the reply reader reads it
    std::int64_t maxListingSize_ = 256 * 1024 * 1024;
    int lastActivePort_ = 0;
    int activePortRangeMin_ = stream::kDefaultActivePortMin;
    int activePortRangeMax_ = stream::kDefaultActivePortMax;
    bool isCompressionEnabled_ = false;
    HashingAlgorithm hashAlgorithm_ = HashingAlgorithm::None;
    std::shared_ptr<proxy::IProxyConnector> proxy_;
    std::vector<FtpCertificate> clientCertificates_;
    mutable std::mutex encodingMutex_;  // the reply reader decodes with it
    TextEncoding encoding_;

    // Control connection. The pointer is guarded by connectionMutex_; the stream is replaced,
    // read and written under StreamLock().
    mutable std::mutex connectionMutex_;
    stream::TcpConnectionPtr controlConnection_;
    stream::TcpConnectionPtr connecting_;  // a control or data connection while it connects
    std::shared_ptr<stream::Stream> controlStream_;
    mutable std::mutex certificateMutex_;
    std::optional<stream::Certificate> acceptedCertificate_;

    // Reply reader.
    FtpResponseQueue responseQueue_;
    std::mutex replyMutex_;
    std::condition_variable replyArrived_;
    std::thread responseReaderThread_;
    std::atomic<bool> readerRunning_{false};
    std::atomic<bool> readerStopping_{false};
    std::atomic<std::size_t> queuedBytes_{0};  // bytes of the lines in responseQueue_
    std::atomic<bool> lineTooLong_{false};     // the reader holds a line of MaxReplyBytes unended
    FtpResponse lastResponse_;
    FtpResponseCollection lastResponseList_;

    // Data channel.
    mutable std::mutex dataMutex_;
    stream::TcpConnectionPtr dataConnection_;
    std::shared_ptr<stream::TcpListener> activeListener_;
    std::thread acceptThread_;
    ManualResetEvent activeConnectionSignal_;

    // Asynchronous support.
    std::unique_ptr<BackgroundWorker> asyncWorker_;
    std::atomic<bool> isAsyncCanceled_{false};
    std::atomic<bool> interrupted_{false};
    bool disposed_ = false;

    FtpEvent<FtpResponseEventArgs> serverResponse_;
    FtpEvent<FtpRequestEventArgs> clientRequest_;
    FtpEvent<TransferProgressEventArgs> transferProgress_;
    FtpEvent<TransferCompleteEventArgs> transferComplete_;
    FtpEvent<ValidateServerCertificateEventArgs> validateServerCertificate_;
    FtpEvent<ConnectionClosedEventArgs> connectionClosed_;
};

}  // namespace kavrin::net::ftp
