#include "transfer/ftp/ftp_base.h"

#include <pthread.h>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "foundation/common/errors.h"
#include "platform/base/console.h"
#include "transfer/ftp/ftp_exceptions.h"
#include "transfer/ftp/texts.h"
#include "transfer/proxy/proxy_exception.h"
#include "transfer/stream/stream_errors.h"

namespace kavrin::net::ftp {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Every final 4xx and 5xx reply ends a wait as a refusal: the usual list of error codes, and
// also those outside it, which would otherwise be skipped until the time-out.
bool IsUnhappyCode(FtpResponseCode code) {
    const int value = static_cast<int>(code);
    return value >= 400 && value <= 599;
}

bool IsExplicit(FtpSecurityProtocol protocol) {
    const int value = static_cast<int>(protocol);
    return value >= 1 && value <= 4;
}

bool IsImplicit(FtpSecurityProtocol protocol) {
    const int value = static_cast<int>(protocol);
    return value >= 5 && value <= 8;
}

// The kinds that allow TLS; those that would allow only SSL 3 or SSL 2 are refused.
bool IsSupported(FtpSecurityProtocol protocol) {
    switch (protocol) {
        case FtpSecurityProtocol::None:
        case FtpSecurityProtocol::Tls1Explicit:
        case FtpSecurityProtocol::Tls1OrSsl3Explicit:
        case FtpSecurityProtocol::Tls1Implicit:
        case FtpSecurityProtocol::Tls1OrSsl3Implicit:
            return true;
        default:
            return false;
    }
}

std::string HostPort(const std::string& host, int port) {
    return host + ":" + std::to_string(port);
}

SslPolicyErrors ToPolicyErrors(unsigned errors) {
    SslPolicyErrors result = SslPolicyErrors::None;
    if (errors & stream::CertificateNotAvailable)
        result = result | SslPolicyErrors::RemoteCertificateNotAvailable;
    if (errors & stream::CertificateNameMismatch)
        result = result | SslPolicyErrors::RemoteCertificateNameMismatch;
    if (errors & stream::CertificateChainErrors)
        result = result | SslPolicyErrors::RemoteCertificateChainErrors;
    return result;
}

FtpCertificate ToFtpCertificate(const stream::Certificate& certificate) {
    return FtpCertificate(certificate.Der(), certificate.Subject());
}

}  // namespace

void FtpPauses::Reset() {
    unawaitedCommand_ = 2000;
    loginStep_ = 500;
    poll_ = 10;
}

std::string FtpSecurityProtocolName(FtpSecurityProtocol protocol) {
    switch (protocol) {
        case FtpSecurityProtocol::None:
            return "None";
        case FtpSecurityProtocol::Tls1Explicit:
            return "Tls1Explicit";
        case FtpSecurityProtocol::Tls1OrSsl3Explicit:
            return "Tls1OrSsl3Explicit";
        case FtpSecurityProtocol::Ssl3Explicit:
            return "Ssl3Explicit";
        case FtpSecurityProtocol::Ssl2Explicit:
            return "Ssl2Explicit";
        case FtpSecurityProtocol::Tls1Implicit:
            return "Tls1Implicit";
        case FtpSecurityProtocol::Tls1OrSsl3Implicit:
            return "Tls1OrSsl3Implicit";
        case FtpSecurityProtocol::Ssl3Implicit:
            return "Ssl3Implicit";
        case FtpSecurityProtocol::Ssl2Implicit:
            return "Ssl2Implicit";
    }
    return std::to_string(static_cast<int>(protocol));
}

std::mutex& FtpBase::StreamLock() {
    static std::mutex lock;
    return lock;
}

FtpBase::FtpBase(int port, FtpSecurityProtocol securityProtocol)
    : port_(port), securityProtocol_(securityProtocol) {}

FtpBase::FtpBase(std::string host, int port, FtpSecurityProtocol securityProtocol)
    : host_(std::move(host)), port_(port), securityProtocol_(securityProtocol) {}

FtpBase::~FtpBase() {
    FtpBase::Dispose(true);
}

// ---- Settings ----

void FtpBase::CheckNotConnected(const char* setting) const {
    if (IsConnected()) throw FtpException(std::string(texts::kChangeWhileConnected) + setting);
}

void FtpBase::CheckNotBusy(const char* setting) const {
    if (IsBusy()) throw FtpException(std::string(texts::kChangeWhileBusy) + setting);
}

void FtpBase::SetHost(std::string host) {
    CheckNotConnected("Host");
    host_ = std::move(host);
}

void FtpBase::SetPort(int port) {
    CheckNotConnected("Port");
    port_ = port;
}

void FtpBase::SetSecurityProtocol(FtpSecurityProtocol protocol) {
    CheckNotConnected("SecurityProtocol");
    securityProtocol_ = protocol;
}

void FtpBase::SetDataTransferMode(TransferMode mode) {
    CheckNotBusy("DataTransferMode");
    dataTransferMode_ = mode;
}

void FtpBase::SetActivePortRangeMin(int port) {
    CheckNotBusy("ActivePortRangeMin");
    if (port < 1 || port > 65534) {
        throw kavrin::ArgumentOutOfRangeException("ActivePortRangeMin: must lie in 1 to 65534: " +
                                                  std::to_string(port));
    }
    if (port > activePortRangeMax_) {
        throw kavrin::ArgumentOutOfRangeException("ActivePortRangeMin: must not exceed the maximum " +
                                                  std::to_string(activePortRangeMax_) + ": " +
                                                  std::to_string(port));
    }
    activePortRangeMin_ = port;
}

void FtpBase::SetActivePortRangeMax(int port) {
    CheckNotBusy("ActivePortRangeMax");
    if (port < 1 || port > 65534) {
        throw kavrin::ArgumentOutOfRangeException("ActivePortRangeMax: must lie in 1 to 65534: " +
                                                  std::to_string(port));
    }
    if (port < activePortRangeMin_) {
        throw kavrin::ArgumentOutOfRangeException("ActivePortRangeMax: must not be below the minimum " +
                                                  std::to_string(activePortRangeMin_) + ": " +
                                                  std::to_string(port));
    }
    activePortRangeMax_ = port;
}

namespace {
constexpr int kMaxSpeed = 2097151;  // KB per second, so that the limit in bytes fits 32 bits
void CheckSpeed(const char* name, int value) {
    if (value < 0 || value > kMaxSpeed) {
        throw kavrin::ArgumentOutOfRangeException(std::string(name) +
                                                  ": must lie in 0 to 2097151: " + std::to_string(value));
    }
}
void CheckAtLeast(const char* name, int value, int minimum) {
    if (value < minimum) {
        throw kavrin::ArgumentOutOfRangeException(std::string(name) + ": must be at least " +
                                                  std::to_string(minimum) + ": " + std::to_string(value));
    }
}
}  // namespace

void FtpBase::SetMaxUploadSpeed(int kilobytesPerSecond) {
    CheckSpeed("MaxUploadSpeed", kilobytesPerSecond);
    maxUploadSpeed_ = kilobytesPerSecond;
}

void FtpBase::SetMaxDownloadSpeed(int kilobytesPerSecond) {
    CheckSpeed("MaxDownloadSpeed", kilobytesPerSecond);
    maxDownloadSpeed_ = kilobytesPerSecond;
}

void FtpBase::SetMaxBufferSize(int bytes) {
    CheckAtLeast("MaxBufferSize", bytes, 1);
    maxBufferSize_ = bytes;
}

void FtpBase::SetTcpTimeout(int milliseconds) {
    CheckAtLeast("TcpTimeout", milliseconds, 0);
    tcpTimeout_ = milliseconds;
}

void FtpBase::SetActiveConnectionTimeout(int milliseconds) {
    CheckAtLeast("ActiveConnectionTimeout", milliseconds, 1);
    activeConnectionTimeout_ = milliseconds;
}

void FtpBase::SetCommandTimeout(int milliseconds) {
    CheckAtLeast("CommandTimeout", milliseconds, 1);
    commandTimeout_ = milliseconds;
}

void FtpBase::SetReplyTimeout(int milliseconds) {
    CheckAtLeast("ReplyTimeout", milliseconds, 1);
    replyTimeout_ = milliseconds;
}

void FtpBase::SetMaxReplyLines(int lines) {
    CheckAtLeast("MaxReplyLines", lines, 1);
    maxReplyLines_ = lines;
}

void FtpBase::SetLoginTimeout(int milliseconds) {
    CheckAtLeast("LoginTimeout", milliseconds, 1);
    loginTimeout_ = milliseconds;
}

void FtpBase::SetMaxListingSize(std::int64_t bytes) {
    if (bytes < 1)
        throw kavrin::ArgumentOutOfRangeException("MaxListingSize: must be at least 1: " +
                                                  std::to_string(bytes));
    maxListingSize_ = bytes;
}

void FtpBase::SetMaxReplyBytes(int bytes) {
    CheckAtLeast("MaxReplyBytes", bytes, 1);
    maxReplyBytes_ = bytes;
}

TextEncoding FtpBase::Encoding() const {
    std::lock_guard lock(encodingMutex_);
    return encoding_;
}

void FtpBase::SetEncoding(TextEncoding encoding) {
    std::lock_guard lock(encodingMutex_);
    encoding_ = encoding;
}

std::optional<FtpCertificate> FtpBase::AcceptedCertificate() const {
    std::lock_guard lock(certificateMutex_);
    if (!acceptedCertificate_) return std::nullopt;
    return ToFtpCertificate(*acceptedCertificate_);
}

stream::TcpConnectionPtr FtpBase::ControlConnection() const {
    std::lock_guard lock(connectionMutex_);
    return controlConnection_;
}

// ---- Control connection ----

bool FtpBase::IsConnected() const {
    const stream::TcpConnectionPtr connection = ControlConnection();
    if (!connection || !connection->IsOpen()) return false;
    try {
        // Polls and peeks the socket: a zero-byte send would succeed on Linux after the peer has gone.
        return connection->IsConnected();
    } catch (...) {
        return false;
    }
}

void FtpBase::ThrowConnectionClosed() const {
    throw FtpConnectionClosedException(texts::kNotConnected);
}

void FtpBase::OpenControlSocket() {
    if (host_.empty()) throw FtpException(texts::kNoHost);
    stream::TcpConnectionPtr connection;
    try {
        if (proxy_) {
            connection = proxy_->CreateConnection(host_, port_);
        } else {
            connection = std::make_shared<stream::TcpConnection>();
            connection->SetConnectTimeout(ConnectTimeout());
            connection->SetReceiveBufferSize(maxBufferSize_);
            connection->SetSendBufferSize(maxBufferSize_);
            BeginConnecting(connection);
            connection->Connect(host_, port_);
            EndConnecting();
        }
        connection->SetReceiveBufferSize(maxBufferSize_);
        connection->SetSendBufferSize(maxBufferSize_);
        connection->SetReceiveTimeout(milliseconds(tcpTimeout_));
        connection->SetSendTimeout(milliseconds(tcpTimeout_));
        ThrowIfInterrupted();
    } catch (const FtpOperationCanceledException&) {
        EndConnecting();
        if (connection) connection->Close();
        throw;
    } catch (const proxy::ProxyException&) {
        if (connection) connection->Close();
        ThrowIfInterrupted();
        throw FtpProxyException(std::string(texts::kProxyConnectFailed) + " " + HostPort(host_, port_),
                                std::current_exception());
    } catch (const std::exception&) {
        EndConnecting();
        if (connection) connection->Close();
        ThrowIfInterrupted();
        throw FtpConnectionOpenException(std::string(texts::kConnectFailed) + " " + HostPort(host_, port_),
                                         std::current_exception());
    }
    {
        std::lock_guard lock(connectionMutex_);
        controlConnection_ = connection;
    }
    std::lock_guard lock(StreamLock());
    controlStream_ = connection;
}

void FtpBase::OpenConnection() {
    if (!IsSupported(securityProtocol_)) {
        throw FtpSecureConnectionException(std::string(texts::kUnsupportedSecurity) +
                                           FtpSecurityProtocolName(securityProtocol_));
    }
    ThrowIfInterrupted();
    StopResponseReader();  // the reader of an earlier session that the server ended
    while (responseQueue_.Count() > 0) TakeResponse();
    queuedBytes_ = 0;
    lineTooLong_ = false;
    OpenControlSocket();
    StartResponseReader();
    try {
        OpenSession();
    } catch (...) {
        // A session that could not be opened is of no use: its connection and reader go, so a
        // server that keeps talking costs nothing more.
        try {
            Close();
        } catch (...) {
            // The open failed already; that error is the one the caller gets.
        }
        throw;
    }
}

void FtpBase::OpenSession() {
    if (IsExplicit(securityProtocol_)) {
        NegotiateSecurity();
    } else if (IsImplicit(securityProtocol_)) {
        Secure([this] {
            const stream::TcpConnectionPtr connection = ControlConnection();
            std::lock_guard lock(StreamLock());
            controlStream_ = CreateSslStream(connection, nullptr);
        });
    }
    // With TLS the greeting is read past by the first exchange (AUTH, or the login's USER).
    if (!CheckCanceled() && securityProtocol_ == FtpSecurityProtocol::None) {
        WaitForHappyCodes(commandTimeout_, {FtpResponseCode::ServiceReady});
    }
}

void FtpBase::NegotiateSecurity() {
    const std::string mechanism = securityProtocol_ == FtpSecurityProtocol::Tls1Explicit ? "TLS" : "SSL";
    Secure([&] {
        SendRequest(FtpRequest(Encoding(), FtpCommand::Auth, {mechanism}));
        {
            const stream::TcpConnectionPtr connection = ControlConnection();
            std::lock_guard lock(StreamLock());
            controlStream_ = CreateSslStream(connection, nullptr);
        }
        SendRequest(FtpRequest(Encoding(), FtpCommand::Pbsz, {"0"}));
        SendRequest(FtpRequest(Encoding(), FtpCommand::Prot, {"P"}));
    });
}

void FtpBase::Secure(const std::function<void()>& step) {
    try {
        step();
    } catch (const FtpSecureConnectionException&) {
        throw;  // a rejected certificate: already the right kind
    } catch (const FtpSecureHandshakeException& error) {
        throw FtpSecureConnectionException(texts::kSecureHandshakeFailed + error.Message(), lastResponse_,
                                           std::current_exception());
    } catch (const FtpException& error) {
        throw FtpSecureConnectionException(texts::kSecureConnectionFailed + error.Message(), lastResponse_,
                                           std::current_exception());
    }
}

std::shared_ptr<stream::TlsStream> FtpBase::CreateSslStream(
    const std::shared_ptr<stream::Stream>& inner, std::shared_ptr<const stream::TlsSession> resume) {
    // The kind is one that allows TLS: OpenConnection refused the others, and it cannot change
    // while connected.
    stream::TlsClientOptions options;
    options.host = host_;
    options.minimumVersion = stream::TlsVersion::Tls12;
    options.decide = [this](const stream::CertificateCheck& check) {
        return OnValidateServerCertificate(check);
    };
    options.resume = std::move(resume);
    try {
        return std::make_shared<stream::TlsStream>(inner, std::move(options));
    } catch (const stream::TlsHandshakeException&) {
        throw FtpSecureHandshakeException(texts::kTlsAuthenticationFailed, std::current_exception());
    } catch (const kavrin::IOException&) {
        // The connection failed or fell silent during the handshake: the handshake failed.
        throw FtpSecureHandshakeException(texts::kTlsAuthenticationFailed, std::current_exception());
    }
}

bool FtpBase::OnValidateServerCertificate(const stream::CertificateCheck& check) {
    if (check.certificate) {
        std::lock_guard lock(certificateMutex_);
        if (acceptedCertificate_ && acceptedCertificate_->Fingerprint() == check.certificate->Fingerprint())
            return true;
    }
    auto keep = [&] {
        if (!check.certificate) return;
        std::lock_guard lock(certificateMutex_);
        acceptedCertificate_ = *check.certificate;
    };
    if (validateServerCertificate_.HasHandlers()) {
        FtpCertificateChain chain;
        for (const stream::Certificate& link : check.chain) chain.push_back(ToFtpCertificate(link));
        ValidateServerCertificateEventArgs arguments(
            check.certificate ? ToFtpCertificate(*check.certificate) : FtpCertificate(), std::move(chain),
            ToPolicyErrors(check.policyErrors));
        validateServerCertificate_.Raise(*this, arguments);
        if (!arguments.IsCertificateValid()) return false;
        keep();
        return true;
    }
    if (check.policyErrors == stream::CertificateOk) {
        keep();
        return true;
    }
    if (check.policyErrors & stream::CertificateNameMismatch) {
        throw FtpCertificateValidationException(
            std::string(texts::kCertificateNameMismatch) + " " + host_ + ": " +
            (check.certificate ? check.certificate->Subject() : std::string()));
    }
    return false;
}

// ---- Reply reader ----

void FtpBase::StartResponseReader() {
    if (responseReaderThread_.joinable()) {
        if (responseReaderThread_.get_id() == std::this_thread::get_id()) {
            responseReaderThread_.detach();
        } else {
            responseReaderThread_.join();
        }
    }
    const stream::TcpConnectionPtr connection = ControlConnection();
    readerStopping_ = false;
    readerRunning_ = true;
    const std::size_t bufferSize = static_cast<std::size_t>(maxBufferSize_);
    responseReaderThread_ =
        std::thread([this, connection, bufferSize] { ResponseReaderLoop(connection, bufferSize); });
}

void FtpBase::StopResponseReader() {
    readerStopping_ = true;
    if (!responseReaderThread_.joinable()) return;
    // A ConnectionClosed handler that closes the session runs on the reader itself: that thread
    // is ending anyway and is joined by the next start.
    if (responseReaderThread_.get_id() == std::this_thread::get_id()) return;
    responseReaderThread_.join();
}

void FtpBase::ResponseReaderLoop(stream::TcpConnectionPtr connection, std::size_t bufferSize) {
    bool lost = false;
    try {
        pthread_setname_np(pthread_self(), texts::kReaderThreadName);
        std::vector<std::uint8_t> buffer(bufferSize);
        std::vector<std::uint8_t> pending;  // bytes not yet cut into lines
        std::size_t scanned = 0;            // of which this many hold no line end
        while (!readerStopping_.load()) {
            // Unread lines, or one line without its end, as large as a whole reply may be: the
            // reader waits (and the server's sending with it) until lines are taken, so that
            // a flood costs bounded memory. The waiting command learns of an endless line.
            const auto bound = static_cast<std::size_t>(maxReplyBytes_.load());
            if (queuedBytes_.load() >= bound || pending.size() >= bound) {
                if (pending.size() >= bound && !lineTooLong_.exchange(true)) {
                    { std::lock_guard lock(replyMutex_); }
                    replyArrived_.notify_all();
                }
                if (!connection->IsConnected()) {
                    lost = true;
                    break;
                }
                std::this_thread::sleep_for(FtpPauses::Poll());
                continue;
            }
            std::shared_ptr<stream::Stream> stream;
            {
                std::lock_guard lock(StreamLock());
                stream = controlStream_;
            }
            if (!stream) {
                lost = true;
                break;
            }
            // Waiting happens outside the lock, so a command can be written meanwhile.
            bool readable = true;
            try {
                readable = stream->WaitReadable(FtpPauses::Poll());
            } catch (...) {
                // A failed wait reads as readable, so the read below meets the failure and reports it.
            }
            if (readerStopping_.load()) break;
            if (!readable) {
                if (!connection->IsConnected()) {
                    lost = true;
                    break;
                }
                continue;
            }
            std::size_t read = 0;
            bool ended = false;
            bool failed = false;
            {
                std::lock_guard lock(StreamLock());
                if (controlStream_ != stream) continue;  // secured meanwhile: wait on the TLS stream
                try {
                    // Only a read that cannot block is made under the lock: data is there, or
                    // the stream has ended (the read then returns at once).
                    if (!stream->DataAvailable() && !stream->WaitReadable(milliseconds(0))) continue;
                    read = stream->Read(buffer);
                    ended = read == 0;
                } catch (const stream::TlsException&) {
                    ended = true;  // the TLS session is broken: nothing more can be read
                } catch (...) {
                    failed = true;
                }
            }
            if (ended) {
                lost = true;
                break;
            }
            if (failed) {
                if (!connection->IsConnected()) {
                    lost = true;
                    break;
                }
                std::this_thread::sleep_for(FtpPauses::Poll());
                continue;
            }
            pending.insert(pending.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(read));
            EnqueueLines(pending, scanned, false);
        }
        if (lost && !pending.empty()) EnqueueLines(pending, scanned, true);  // a last line without its end
    } catch (const std::exception& error) {
        platform::ConsoleWriteLine(std::string("ftp: the reply reader failed: ") + error.what());
        lost = true;
    } catch (...) {
        lost = true;
    }
    {
        std::lock_guard lock(replyMutex_);
        readerRunning_ = false;
    }
    replyArrived_.notify_all();
    if (lost && !readerStopping_.load()) {
        try {
            ConnectionClosedEventArgs arguments;
            connectionClosed_.Raise(*this, arguments);
        } catch (const std::exception& error) {
            platform::ConsoleWriteLine(std::string("ftp: a connection-closed handler failed: ") +
                                       error.what());
        } catch (...) {
            // A handler that throws something else must not stop the reader thread either.
        }
    }
}

// Lines are cut from the bytes before they are decoded, so a character whose bytes arrive in
// two reads stays whole. CR and LF never occur inside a multi-byte UTF-8 character. The first
// `scanned` bytes are known to hold no line end: each byte is looked at once, however slowly
// a long line arrives.
void FtpBase::EnqueueLines(std::vector<std::uint8_t>& pending, std::size_t& scanned, bool all) {
    const TextEncoding encoding = Encoding();
    std::size_t begin = 0;
    std::size_t consumed = 0;
    bool added = false;
    auto enqueue = [&](std::size_t from, std::size_t to) {
        queuedBytes_ += to - from;
        responseQueue_.Enqueue(FtpResponse(encoding.GetString(pending.data() + from, to - from)));
        added = true;
    };
    for (std::size_t i = scanned; i < pending.size(); ++i) {
        if (pending[i] != '\r' && pending[i] != '\n') continue;
        if (i > begin) enqueue(begin, i);
        begin = i + 1;
        consumed = begin;
    }
    if (all && consumed < pending.size()) {
        enqueue(consumed, pending.size());
        consumed = pending.size();
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(consumed));
    scanned = pending.size();
    if (added) {
        { std::lock_guard lock(replyMutex_); }
        replyArrived_.notify_all();
    }
}

// ---- Commands and replies ----

FtpResponse FtpBase::TakeResponse() {
    FtpResponse response = responseQueue_.Dequeue();
    const std::size_t size = response.RawText().size();
    std::size_t queued = queuedBytes_.load();
    // The reader's count was made from the received bytes; the text may be longer once
    // decoded, so the count never goes below zero.
    while (!queuedBytes_.compare_exchange_weak(queued, queued > size ? queued - size : 0)) {
    }
    return response;
}

void FtpBase::FlushResponses() {
    if (responseQueue_.Count() == 0) return;
    lastResponseList_.Clear();
    while (responseQueue_.Count() > 0) {
        FtpResponse response = TakeResponse();
        lastResponseList_.Add(response);
        FtpResponseEventArgs arguments{FtpResponse(response)};
        serverResponse_.Raise(*this, arguments);
    }
    lastResponse_ = lastResponseList_.GetLast();
}

FtpResponse FtpBase::GetNextResponse(int timeoutMilliseconds, Clock::time_point replyDeadline) {
    const auto deadline = Clock::now() + milliseconds(timeoutMilliseconds);
    for (;;) {
        ThrowIfInterrupted();
        if (responseQueue_.Count() > 0) return TakeResponse();
        if (!readerRunning_.load()) {
            if (responseQueue_.Count() > 0) continue;  // the reader's last lines
            ThrowConnectionClosed();
        }
        if (lineTooLong_.load()) {
            throw FtpException(std::string(texts::kReplyLineTooLong) + std::to_string(maxReplyBytes_.load()));
        }
        if (CheckCanceled()) throw FtpOperationCanceledException(texts::kOperationCanceled);
        const auto now = Clock::now();
        if (loginDeadline_ && now >= *loginDeadline_) {
            throw FtpResponseTimeoutException(texts::kLoginUnendedBefore + std::to_string(loginTimeout_) +
                                              texts::kLoginUnendedLastReply + lastResponse_.Text() +
                                              texts::kReplyTimeoutAfter);
        }
        if (now >= replyDeadline) {
            throw FtpResponseTimeoutException(texts::kReplyUnendedBefore + lastResponse_.Text() +
                                              texts::kReplyTimeoutAfter);
        }
        if (now >= deadline) {
            throw FtpResponseTimeoutException(texts::kReplyTimeoutBefore + lastResponse_.Text() +
                                              texts::kReplyTimeoutAfter);
        }
        std::unique_lock lock(replyMutex_);
        auto wait = std::min<Clock::duration>({FtpPauses::Poll(), deadline - now, replyDeadline - now});
        if (loginDeadline_) wait = std::min<Clock::duration>(wait, *loginDeadline_ - now);
        replyArrived_.wait_for(lock, wait, [this] {
            return responseQueue_.Count() > 0 || !readerRunning_.load() || lineTooLong_.load() ||
                   interrupted_.load();
        });
    }
}

void FtpBase::WaitForHappyCodes(const std::vector<FtpResponseCode>& happyCodes) {
    WaitForHappyCodes(commandTimeout_, happyCodes);
}

void FtpBase::WaitForHappyCodes(int timeoutMilliseconds, const std::vector<FtpResponseCode>& happyCodes) {
    lastResponseList_.Clear();
    // A wait given more time for one line than a whole reply may take keeps that time.
    const auto replyDeadline = Clock::now() + milliseconds(std::max(replyTimeout_, timeoutMilliseconds));
    std::size_t lines = 0;
    std::size_t bytes = 0;
    for (;;) {
        FtpResponse response = GetNextResponse(timeoutMilliseconds, replyDeadline);
        bytes += response.RawText().size() + 2;
        if (++lines > static_cast<std::size_t>(maxReplyLines_)) {
            lastResponse_ = response;
            throw FtpException(texts::kReplyTooManyLines + std::to_string(maxReplyLines_), response);
        }
        if (bytes > static_cast<std::size_t>(maxReplyBytes_.load())) {
            lastResponse_ = response;
            throw FtpException(texts::kReplyTooLarge + std::to_string(maxReplyBytes_.load()), response);
        }
        lastResponseList_.Add(response);
        {
            FtpResponseEventArgs arguments{FtpResponse(response)};
            serverResponse_.Raise(*this, arguments);
        }
        if (response.IsContinuation()) continue;
        if (happyCodes.empty() ||
            std::find(happyCodes.begin(), happyCodes.end(), response.Code()) != happyCodes.end()) {
            lastResponse_ = lastResponseList_.GetLast();
            platform::ConsoleWriteLine(lastResponse_.RawText());
            return;
        }
        if (IsUnhappyCode(response.Code())) {
            lastResponse_ = response;
            throw FtpResponseException(texts::kErrorReply, response);
        }
        // Any other final line (a greeting, a preliminary reply) is read past.
    }
}

void FtpBase::WriteCommand(const FtpRequest& request) {
    const std::vector<std::uint8_t> bytes = request.GetBytes();
    // The same lock as the reader's reads: a TLS session is never read and written at once.
    std::lock_guard lock(StreamLock());
    if (!controlStream_) ThrowConnectionClosed();
    try {
        controlStream_->Write(std::span<const std::uint8_t>(bytes));
    } catch (const kavrin::IOException&) {
        throw FtpConnectionBrokenException(texts::kCommandWriteFailed, std::current_exception());
    }
}

void FtpBase::PostRequest(const FtpRequest& request) {
    ThrowIfInterrupted();
    if (!IsConnected()) ThrowConnectionClosed();
    // The command's name only: arguments may hold a password.
    platform::ConsoleWriteLine(FtpCommandName(request.Command()));
    FlushResponses();
    {
        FtpRequestEventArgs arguments(request);
        clientRequest_.Raise(*this, arguments);
    }
    WriteCommand(request);
}

void FtpBase::SendRequest(const FtpRequest& request) {
    PostRequest(request);
    if (request.HasHappyCodes()) {
        WaitForHappyCodes(commandTimeout_, request.HappyCodes());
    } else if (request.Command() != FtpCommand::Quit) {
        std::this_thread::sleep_for(FtpPauses::UnawaitedCommand());
        FlushResponses();
    }
}

// ---- End of a session ----

void FtpBase::SendQuit() {
    const stream::TcpConnectionPtr connection = ControlConnection();
    if (!connection) return;
    if (IsConnected()) {
        readerStopping_ = true;  // the server's close after QUIT is no lost connection
        try {
            SendRequest(FtpRequest(Encoding(), FtpCommand::Quit));
        } catch (...) {
            // The connection is closed below whatever QUIT met; a dead link cannot take QUIT.
        }
    }
    connection->Shutdown();
}

void FtpBase::Close() {
    try {
        CloseDataConnection();
    } catch (...) {
        // Closing goes on to the control connection whatever the data connection met.
    }
    SendQuit();
    StopResponseReader();
    stream::TcpConnectionPtr connection;
    {
        std::lock_guard lock(connectionMutex_);
        connection = std::move(controlConnection_);
    }
    {
        std::lock_guard lock(StreamLock());
        controlStream_.reset();
    }
    if (connection) connection->Close();
}

void FtpBase::Dispose() {
    Dispose(true);
}

void FtpBase::Dispose(bool disposing) {
    if (!disposing || disposed_) return;
    disposed_ = true;
    try {
        if (asyncWorker_ && asyncWorker_->IsBusy()) CancelAsync();
        // Wake every blocking read, so a running operation ends before its connections go.
        if (const auto connection = ControlConnection()) connection->Shutdown();
        if (const auto data = DataConnection()) data->Shutdown();
        if (asyncWorker_) asyncWorker_->Join();
        CloseDataConnection();
        StopResponseReader();
        std::lock_guard lock(connectionMutex_);
        if (controlConnection_) controlConnection_->Close();
        controlConnection_.reset();
    } catch (const std::exception& error) {
        platform::ConsoleWriteLine(std::string("ftp: releasing the connections failed: ") + error.what());
    } catch (...) {
        // Releasing happens in a destructor or a close that must not throw.
    }
    std::lock_guard lock(StreamLock());
    controlStream_.reset();
}

void FtpBase::Interrupt() {
    interrupted_ = true;
    // The server's close that follows is no lost connection.
    readerStopping_ = true;
    // Every blocking read, write, accept and connect of the session wakes; the thread that
    // runs the operation closes what it opened, as after any failure.
    stream::TcpConnectionPtr control;
    stream::TcpConnectionPtr connecting;
    {
        std::lock_guard lock(connectionMutex_);
        control = controlConnection_;
        connecting = connecting_;
    }
    if (control) control->Shutdown();
    if (connecting) connecting->Shutdown();
    stream::TcpConnectionPtr data;
    std::shared_ptr<stream::TcpListener> listener;
    {
        std::lock_guard lock(dataMutex_);
        data = dataConnection_;
        listener = activeListener_;
    }
    if (data) data->Shutdown();
    if (listener) listener->Stop();
    { std::lock_guard lock(replyMutex_); }
    replyArrived_.notify_all();
}

FtpBase::LoginBound::LoginBound(FtpBase& engine) : engine_(engine) {
    engine_.loginDeadline_ = Clock::now() + milliseconds(engine_.loginTimeout_);
}

FtpBase::LoginBound::~LoginBound() {
    engine_.loginDeadline_.reset();
}

milliseconds FtpBase::ConnectTimeout() const {
    const milliseconds own(tcpTimeout_);
    if (!loginDeadline_) return own;
    // At least a millisecond: a connect given none would wait without a limit.
    const auto left =
        std::max(milliseconds(1), std::chrono::ceil<milliseconds>(*loginDeadline_ - Clock::now()));
    return own.count() == 0 ? left : std::min(own, left);
}

void FtpBase::ThrowIfInterrupted() const {
    if (interrupted_.load()) throw FtpOperationCanceledException(texts::kOperationCanceled);
}

void FtpBase::BeginConnecting(const stream::TcpConnectionPtr& connection) {
    std::lock_guard lock(connectionMutex_);
    // Under the lock that Interrupt takes to reach the connection: either it finds the
    // connection, or the connection is not made.
    ThrowIfInterrupted();
    connecting_ = connection;
}

void FtpBase::EndConnecting() {
    std::lock_guard lock(connectionMutex_);
    connecting_.reset();
}

// ---- Asynchronous support ----

bool FtpBase::IsBusy() const {
    return asyncWorker_ && asyncWorker_->IsBusy();
}

void FtpBase::CreateAsyncWorker() {
    isAsyncCanceled_ = false;
    asyncWorker_ = std::make_unique<BackgroundWorker>();
    asyncWorker_->SetWorkerSupportsCancellation(true);
}

void FtpBase::CancelAsync() {
    if (asyncWorker_ && asyncWorker_->IsBusy() && !asyncWorker_->CancellationPending()) {
        isAsyncCanceled_ = true;
        asyncWorker_->CancelAsync();
    }
}

// Only a running worker's request counts: once it has finished, a synchronous operation on the
// same object is not cancelled by the old request.
bool FtpBase::CheckCanceled() {
    if (asyncWorker_ && asyncWorker_->IsBusy() && asyncWorker_->CancellationPending()) {
        isAsyncCanceled_ = true;
        return true;
    }
    return false;
}

}  // namespace kavrin::net::ftp
