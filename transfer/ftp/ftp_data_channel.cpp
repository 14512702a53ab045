// The data channel of the engine: active and passive data connections, one transfer over them
// with TLS and MODE Z, the transfer loop with its events and speed limit, the compression
// switch and the integrity hashes.
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>
#include <thread>

#include "foundation/common/ascii.h"
#include "foundation/common/errors.h"
#include "platform/base/console.h"
#include "transfer/ftp/crc32_hash.h"
#include "transfer/ftp/ftp_base.h"
#include "transfer/ftp/ftp_exceptions.h"
#include "transfer/ftp/passive_reply.h"
#include "transfer/ftp/texts.h"
#include "transfer/stream/deflate_stream.h"
#include "transfer/stream/ip_address.h"
#include "transfer/stream/stream_errors.h"

namespace kavrin::net::ftp {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

FtpTimeSpan ToTimeSpan(Clock::duration elapsed) {
    return std::chrono::duration_cast<FtpTimeSpan>(elapsed);
}

int ToRate(std::int64_t total, Clock::duration elapsed) {
    const double seconds = std::chrono::duration<double>(elapsed).count();
    const double rate = seconds < 1.0 ? static_cast<double>(total) : static_cast<double>(total) / seconds;
    return rate >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(rate);
}

// A hash over blocks: CRC-32 from the library, MD5 and SHA-1 from OpenSSL.
class BlockHasher {
public:
    explicit BlockHasher(HashingAlgorithm algorithm) {
        if (algorithm == HashingAlgorithm::Crc32) return;
        context_ = EVP_MD_CTX_new();
        EVP_DigestInit_ex(context_, algorithm == HashingAlgorithm::Md5 ? EVP_md5() : EVP_sha1(), nullptr);
    }
    ~BlockHasher() { EVP_MD_CTX_free(context_); }
    BlockHasher(const BlockHasher&) = delete;
    BlockHasher& operator=(const BlockHasher&) = delete;

    void Add(std::span<const std::uint8_t> block) {
        if (context_) {
            EVP_DigestUpdate(context_, block.data(), block.size());
        } else {
            crc_.TransformBlock(block);
        }
    }
    std::vector<std::uint8_t> Finish() {
        if (!context_) return crc_.TransformFinalBlock();
        std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
        unsigned int length = 0;
        EVP_DigestFinal_ex(context_, digest.data(), &length);
        digest.resize(length);
        return digest;
    }

private:
    EVP_MD_CTX* context_ = nullptr;
    Crc32Hash crc_;
};

std::string ToHex(const std::vector<std::uint8_t>& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// Reads the data connection in large pieces and hands them out in the transfer's blocks: the
// blocks and their events stay as they are, with a fraction of the system calls.
class ReadAheadStream : public stream::Stream {
public:
    ReadAheadStream(std::shared_ptr<stream::Stream> inner, std::size_t size)
        : inner_(std::move(inner)), buffer_(size) {}

    std::size_t Read(std::span<std::uint8_t> out) override {
        if (out.empty()) return 0;
        if (begin_ == end_) {
            if (out.size() >= buffer_.size()) return inner_->Read(out);
            begin_ = 0;
            end_ = inner_->Read(buffer_);
            if (end_ == 0) return 0;
        }
        const std::size_t n = std::min(out.size(), end_ - begin_);
        std::copy_n(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_), n, out.begin());
        begin_ += n;
        return n;
    }
    void Write(std::span<const std::uint8_t> data) override { inner_->Write(data); }
    using Stream::Write;
    bool DataAvailable() override { return begin_ < end_ || inner_->DataAvailable(); }
    bool WaitReadable(milliseconds timeout) override {
        return begin_ < end_ || inner_->WaitReadable(timeout);
    }
    milliseconds ReadTimeout() const override { return inner_->ReadTimeout(); }
    void Flush() override { inner_->Flush(); }

private:
    std::shared_ptr<stream::Stream> inner_;
    std::vector<std::uint8_t> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

constexpr std::size_t kReadAhead = 64 * 1024;

}  // namespace

stream::TcpConnectionPtr FtpBase::DataConnection() const {
    std::lock_guard lock(dataMutex_);
    return dataConnection_;
}

// ---- Opening and closing ----

void FtpBase::OpenDataConnection() {
    if (dataTransferMode_ == TransferMode::Active) {
        OpenActiveDataConnection();
    } else {
        OpenPassiveDataConnection();
    }
}

int FtpBase::NextActivePort() {
    if (lastActivePort_ < activePortRangeMin_ || lastActivePort_ >= activePortRangeMax_) {
        lastActivePort_ = activePortRangeMin_;
    } else {
        ++lastActivePort_;
    }
    return lastActivePort_;
}

// Time-outs only. The kernel's buffers of a data connection are left to the system: held to
// the block size (8 KB) they cut loopback throughput to a fifth, and shrinking them on an
// established connection stalls it for hundreds of milliseconds at a time.
void FtpBase::ApplyDataSocketSettings(stream::TcpConnection& connection) const {
    connection.SetReceiveTimeout(milliseconds(tcpTimeout_));
    connection.SetSendTimeout(milliseconds(tcpTimeout_));
}

void FtpBase::OpenActiveDataConnection() {
    // The address the server already reaches us on: the control connection's own end. Its peer
    // is the only one allowed to connect back.
    const stream::TcpConnectionPtr control = ControlConnection();
    if (!control) ThrowConnectionClosed();
    const auto local = control->LocalEndpoint();
    const auto peer = control->RemoteEndpoint();
    const auto address = local ? stream::IpAddress::Parse(local->address) : std::nullopt;
    if (!address || address->AddressFamily() != stream::IpAddress::Family::V4 || !peer) {
        throw std::runtime_error(texts::kNoActiveAddress);
    }

    activeConnectionSignal_.Reset();
    std::shared_ptr<stream::TcpListener> listener;
    int port = 0;
    // Each port of the range is tried once.
    const int ports = activePortRangeMax_ - activePortRangeMin_ + 1;
    for (int failures = 0;;) {
        port = NextActivePort();
        try {
            listener = std::make_shared<stream::TcpListener>(local->address, port, 1);
            break;
        } catch (const stream::SocketException& error) {
            if (error.ErrorCode() == EADDRINUSE && ++failures < ports) continue;
            throw FtpDataConnectionException(
                std::string(texts::kActiveListenFailed) + " " + local->address + ":" + std::to_string(port),
                std::current_exception());
        }
    }
    {
        // Under the lock that Interrupt takes to stop it: either it finds the listener, or the
        // listener does not wait for the server.
        std::lock_guard lock(dataMutex_);
        if (interrupted_.load()) listener->Stop();
        activeListener_ = listener;
    }
    ThrowIfInterrupted();
    if (acceptThread_.joinable()) acceptThread_.join();
    acceptThread_ = std::thread([this, listener, expected = peer->address, timeout = tcpTimeout_] {
        AcceptActiveConnection(listener, expected, timeout);
    });

    const auto bytes = address->Bytes();
    const std::string argument = std::to_string(bytes[0]) + "," + std::to_string(bytes[1]) + "," +
                                 std::to_string(bytes[2]) + "," + std::to_string(bytes[3]) + "," +
                                 std::to_string(port / 256) + "," + std::to_string(port % 256);
    try {
        SendRequest(FtpRequest(Encoding(), FtpCommand::Port, {argument}));
    } catch (const FtpException&) {
        throw FtpDataConnectionException(texts::kPortRefused + argument, std::current_exception());
    }
}

// Runs on its own thread until a connection from the server's address arrives or the
// listener is stopped. Connections from anywhere else are closed unread.
void FtpBase::AcceptActiveConnection(const std::shared_ptr<stream::TcpListener>& listener,
                                     std::string expectedPeer, int tcpTimeout) {
    try {
        pthread_setname_np(pthread_self(), texts::kAcceptThreadName);
        for (;;) {
            stream::TcpConnectionPtr connection = listener->Accept();
            const auto remote = connection->RemoteEndpoint();
            if (!remote || remote->address != expectedPeer) {
                platform::ConsoleWriteLine("ftp: refused a data connection from " +
                                           (remote ? remote->address : std::string("an unknown address")));
                connection->Close();
                continue;
            }
            // As ApplyDataSocketSettings, with the value taken when the transfer started.
            connection->SetReceiveTimeout(milliseconds(tcpTimeout));
            connection->SetSendTimeout(milliseconds(tcpTimeout));
            {
                std::lock_guard lock(dataMutex_);
                // As a passive connection made just after an interruption.
                if (interrupted_.load()) connection->Shutdown();
                dataConnection_ = std::move(connection);
            }
            break;
        }
    } catch (...) {
        // Stopped, or the accept failed: the waiting transfer finds no data connection.
    }
    activeConnectionSignal_.Set();
}

void FtpBase::WaitForActiveConnection() {
    if (dataTransferMode_ != TransferMode::Active) return;
    const bool signalled = activeConnectionSignal_.Wait(milliseconds(activeConnectionTimeout_));
    // Interrupt stops the listener, which ends the wait without a connection.
    ThrowIfInterrupted();
    if (signalled) return;
    if (lastResponse_.Code() == FtpResponseCode::CannotOpenDataConnection) {
        throw FtpDataConnectionException(texts::kActiveConnectRefused + std::to_string(lastActivePort_));
    }
    throw FtpDataConnectionTimeoutException(texts::kActiveConnectTimeout);
}

void FtpBase::OpenPassiveDataConnection() {
    try {
        SendRequest(FtpRequest(Encoding(), FtpCommand::Pasv));
    } catch (const FtpException& error) {
        throw FtpDataConnectionException(WithCause(texts::kPasvFailed, error, FtpResponse()),
                                         std::current_exception());
    }
    // The reply's address is not used, only its port (below).
    const int port = ParsePassiveReply(lastResponse_.Text()).port;

    // The reply's address is not trusted (it may name another host, or a private address behind
    // a router): the data goes to the server the control connection reached.
    std::string host = host_;
    if (!proxy_) {
        const stream::TcpConnectionPtr control = ControlConnection();
        const auto peer = control ? control->RemoteEndpoint() : std::nullopt;
        if (peer) host = peer->address;
    }
    stream::TcpConnectionPtr connection;
    try {
        if (proxy_) {
            connection = proxy_->CreateConnection(host, port);
        } else {
            connection = std::make_shared<stream::TcpConnection>();
            connection->SetConnectTimeout(milliseconds(tcpTimeout_));
            BeginConnecting(connection);
            connection->Connect(host, port);
            EndConnecting();
        }
        ApplyDataSocketSettings(*connection);
    } catch (const std::exception&) {
        EndConnecting();
        if (connection) connection->Close();
        ThrowIfInterrupted();
        throw FtpDataConnectionException(
            std::string(texts::kPassiveConnectFailed) + " " + host + ":" + std::to_string(port),
            std::current_exception());
    }
    std::lock_guard lock(dataMutex_);
    // Interrupt shuts down what it finds here; a connection made just after it is shut down
    // the same way.
    if (interrupted_.load()) connection->Shutdown();
    dataConnection_ = std::move(connection);
}

void FtpBase::CloseDataConnection() {
    stream::TcpConnectionPtr connection;
    std::shared_ptr<stream::TcpListener> listener;
    {
        std::lock_guard lock(dataMutex_);
        connection = std::move(dataConnection_);
        listener = std::move(activeListener_);
    }
    if (connection) connection->Close();
    if (listener) listener->Stop();
    if (acceptThread_.joinable()) acceptThread_.join();
    // A connection the accept thread stored after the swap above.
    std::lock_guard lock(dataMutex_);
    if (dataConnection_) dataConnection_->Close();
    dataConnection_.reset();
}

std::shared_ptr<stream::TlsStream> FtpBase::SecureDataStream(
    const std::shared_ptr<stream::Stream>& connection) {
    // Servers require a data connection to resume the control connection's TLS session.
    std::shared_ptr<const stream::TlsSession> session;
    {
        std::lock_guard lock(StreamLock());
        if (const auto tls = std::dynamic_pointer_cast<stream::TlsStream>(controlStream_))
            session = tls->Session();
    }
    // Each data connection resumes a copy: one that ends without a clean TLS close marks the
    // session it resumed as spent, and the original must serve every later data connection.
    if (session) {
        if (SSL_SESSION* copy = SSL_SESSION_dup(session->Native()))
            session = std::make_shared<stream::TlsSession>(copy);
    }
    return CreateSslStream(connection, std::move(session));
}

// ---- One transfer ----

void FtpBase::TransferData(TransferDirection direction, const FtpRequest& request, LocalStream& stream,
                           std::int64_t restartPosition) {
    ThrowIfInterrupted();
    if (!IsConnected()) ThrowConnectionClosed();
    if (direction == TransferDirection::ToClient && !stream.CanWrite()) {
        throw FtpDataTransferException(texts::kStreamNotWritable);
    }
    if (direction == TransferDirection::ToServer && !stream.CanRead()) {
        throw FtpDataTransferException(texts::kStreamNotReadable);
    }
    if (restartPosition > 0 && !stream.CanSeek()) throw FtpDataTransferException(texts::kStreamNotSeekable);

    std::exception_ptr failure;
    bool commandAccepted = false;  // the server started the transfer and owes its final reply
    try {
        OpenDataConnection();
        if (restartPosition > 0) {
            SendRequest(FtpRequest(Encoding(), FtpCommand::Rest, {std::to_string(restartPosition)}));
            stream.SetPosition(restartPosition);
        }
        SendRequest(request);
        commandAccepted = true;
        WaitForActiveConnection();
        const stream::TcpConnectionPtr connection = DataConnection();
        if (!connection) throw FtpDataConnectionException(texts::kNoDataConnection);

        std::shared_ptr<stream::Stream> channel = connection;
        if (direction == TransferDirection::ToClient) {
            channel = std::make_shared<ReadAheadStream>(connection,
                                                        std::max<std::size_t>(kReadAhead, maxBufferSize_));
        }
        std::shared_ptr<stream::TlsStream> tls;
        if (securityProtocol_ != FtpSecurityProtocol::None) {
            tls = SecureDataStream(channel);
            channel = tls;
        }
        if (direction == TransferDirection::ToClient) {
            std::shared_ptr<stream::Stream> source = channel;
            bool empty = false;
            if (isCompressionEnabled_) {
                // The zlib header; the raw deflate data follows, with or without the checksum
                // trailer behind it.
                std::uint8_t header[2];
                std::size_t got = 0;
                while (got < 2) {
                    const std::size_t n = channel->Read(std::span<std::uint8_t>(header + got, 2 - got));
                    if (n == 0) break;
                    got += n;
                }
                if (got == 1)
                    throw stream::CompressionException("the compressed data ends inside its header");
                empty = got == 0;
                if (!empty)
                    source = std::make_shared<stream::InflateStream>(channel, stream::DeflateFormat::Raw);
            }
            TransferBytes(
                [&](std::span<std::uint8_t> buffer) { return empty ? std::size_t(0) : source->Read(buffer); },
                [&](std::span<const std::uint8_t> data) { stream.Write(data); },
                static_cast<std::int64_t>(maxDownloadSpeed_) * 1024);
            stream.Flush();
        } else {
            std::shared_ptr<stream::Stream> sink = channel;
            std::shared_ptr<stream::DeflateStream> deflate;
            if (isCompressionEnabled_) {
                // A complete zlib stream: header, deflate data and the checksum trailer.
                deflate = std::make_shared<stream::DeflateStream>(channel, stream::DeflateFormat::Zlib, 9);
                sink = deflate;
            }
            TransferBytes([&](std::span<std::uint8_t> buffer) { return stream.Read(buffer); },
                          [&](std::span<const std::uint8_t> data) { sink->Write(data); },
                          static_cast<std::int64_t>(maxUploadSpeed_) * 1024);
            if (deflate) deflate->Finish();
            if (tls) {
                // End the data the way the server can tell from a cut (the close notification),
                // then read until the server closes too: a record left unread here would turn
                // our close into a reset, which can cost the server data it has not read yet.
                tls->Close();
                connection->ShutdownSend();
                std::uint8_t scrap[512];
                try {
                    while (tls->Read(scrap) > 0) {
                    }
                } catch (const kavrin::IOException&) {
                    // The server closing its side ends the drain, however it closes.
                }
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        CloseDataConnection();
    } catch (...) {
        // The transfer has its outcome already; a failed close adds nothing to it.
    }

    // Whatever an interruption made of the steps above (a cut connection, a stream that ended
    // early), it is the interruption.
    ThrowIfInterrupted();
    // A transfer command that was refused, or never sent, has no final reply to wait for.
    if (failure && !commandAccepted) std::rethrow_exception(failure);
    try {
        WaitForHappyCodes(commandTimeout_, {FtpResponseCode::ClosingDataConnection});
    } catch (const FtpResponseException& error) {
        if (!failure) throw;
        throw FtpResponseException(error.BaseMessage(), error.Response(), failure);
    }
    // The server may report success for data that went wrong on this side.
    if (failure) std::rethrow_exception(failure);
    if (hashAlgorithm_ != HashingAlgorithm::None && request.IsFileTransfer()) {
        VerifyTransferHash(request, stream, restartPosition);
    }
}

namespace {

// A listing in memory, refused once it outgrows its bound.
class BoundedMemoryStream : public LocalMemoryStream {
public:
    explicit BoundedMemoryStream(std::int64_t limit) : limit_(limit) {}
    void Write(std::span<const std::uint8_t> data) override {
        if (static_cast<std::int64_t>(data.size()) > limit_ - Length()) {
            throw FtpDataTransferException(texts::kListingTooLarge + std::to_string(limit_));
        }
        LocalMemoryStream::Write(data);
    }

private:
    std::int64_t limit_;
};

}  // namespace

std::string FtpBase::TransferText(const FtpRequest& request) {
    BoundedMemoryStream memory(maxListingSize_);
    TransferData(TransferDirection::ToClient, request, memory, 0);
    return Encoding().GetString(memory.Contents());
}

void FtpBase::TransferBytes(const std::function<std::size_t(std::span<std::uint8_t>)>& read,
                            const std::function<void(std::span<const std::uint8_t>)>& write,
                            std::int64_t limit) {
    const std::size_t blockSize = limit > 0 && limit < maxBufferSize_
                                      ? static_cast<std::size_t>(limit)
                                      : static_cast<std::size_t>(maxBufferSize_);
    std::vector<std::uint8_t> buffer(blockSize);
    const auto start = Clock::now();
    std::int64_t total = 0;
    Clock::duration elapsed{};
    int rate = 0;
    for (;;) {
        const std::size_t n = read(buffer);
        if (n == 0) break;
        total += static_cast<std::int64_t>(n);
        write(std::span<const std::uint8_t>(buffer.data(), n));
        elapsed = Clock::now() - start;
        rate = ToRate(total, elapsed);
        TransferProgressEventArgs progress(static_cast<int>(n), rate, ToTimeSpan(elapsed));
        transferProgress_.Raise(*this, progress);
        if (CheckCanceled() || interrupted_.load())
            throw FtpOperationCanceledException(texts::kTransferCanceled);
        if (limit > 0 && rate > limit) Throttle(limit, total, elapsed);
    }
    // The end an interruption's shutdown makes is not the end of the data.
    if (interrupted_.load()) throw FtpOperationCanceledException(texts::kTransferCanceled);
    TransferCompleteEventArgs complete(total, rate, ToTimeSpan(elapsed));
    transferComplete_.Raise(*this, complete);
}

void FtpBase::Throttle(std::int64_t limit, std::int64_t total, Clock::duration elapsed) {
    const std::int64_t elapsedMs = std::chrono::duration_cast<milliseconds>(elapsed).count();
    const std::int64_t targetMs = total / (limit / 1000);
    const std::int64_t pause = std::min<std::int64_t>(targetMs - elapsedMs, INT_MAX);
    if (pause > 0) std::this_thread::sleep_for(milliseconds(pause));
}

// ---- Compression switch ----

void FtpBase::SendModeZ() {
    try {
        SendRequest(FtpRequest(Encoding(), FtpCommand::Mode, {"Z"}));
    } catch (const FtpException&) {
        throw FtpDataCompressionException(texts::kModeZFailed, std::current_exception());
    }
}

void FtpBase::SendModeStream() {
    try {
        SendRequest(FtpRequest(Encoding(), FtpCommand::Mode, {"S"}));
    } catch (const FtpException&) {
        throw FtpDataCompressionException(texts::kModeStreamFailed, std::current_exception());
    }
}

void FtpBase::SetIsCompressionEnabled(bool enabled) {
    if (IsBusy()) throw FtpException(texts::kCompressionWhileBusy);
    if (IsConnected() && enabled != isCompressionEnabled_) {
        try {
            if (enabled) {
                SendModeZ();
            } else {
                SendModeStream();
            }
        } catch (const FtpException&) {
            throw FtpDataCompressionException(texts::kCompressionSwitchFailed, std::current_exception());
        }
    }
    isCompressionEnabled_ = enabled;
}

// ---- Integrity ----

void FtpBase::VerifyTransferHash(const FtpRequest& request, LocalStream& stream,
                                 std::int64_t restartPosition) {
    const std::vector<std::string> arguments = request.Arguments();
    const std::string path = arguments.empty() ? std::string() : arguments.front();
    const std::int64_t end = stream.Length();
    const std::string local = ComputeHash(hashAlgorithm_, stream, restartPosition);
    const std::string server = GetServerHash(hashAlgorithm_, path, restartPosition, end);
    if (!kavrin::ascii::EqualsIgnoreCase(local, server)) {
        throw FtpFileIntegrityException(std::string(texts::kIntegrityMismatch) + ": server " + server +
                                        ", file " + path + ", local " + local);
    }
}

std::string FtpBase::GetServerHash(HashingAlgorithm algorithm, const std::string& path) {
    return GetServerHash(algorithm, path, 0, 0);
}

std::string FtpBase::GetServerHash(HashingAlgorithm algorithm, const std::string& path, std::int64_t start,
                                   std::int64_t end) {
    if (algorithm == HashingAlgorithm::None) throw kavrin::ArgumentException(texts::kNoHashAlgorithm);
    if (start < 0 || end < 0 || start > end) {
        throw kavrin::ArgumentOutOfRangeException("start, end: must not be negative, and start not past end");
    }
    const FtpCommand command = algorithm == HashingAlgorithm::Crc32 ? FtpCommand::Xcrc
                               : algorithm == HashingAlgorithm::Md5 ? FtpCommand::Xmd5
                                                                    : FtpCommand::Xsha1;
    std::vector<std::string> arguments{path};
    if (start > 0) {
        arguments.push_back(std::to_string(start));
        arguments.push_back(std::to_string(end));
    }
    SendRequest(FtpRequest(Encoding(), command, std::move(arguments)));
    return lastResponse_.Text();
}

std::string FtpBase::ComputeHash(HashingAlgorithm algorithm, const std::string& localPath) {
    if (!std::filesystem::is_regular_file(localPath)) {
        throw kavrin::ArgumentException("localPath: no such file: " + localPath);
    }
    LocalFileStream file(localPath, FileMode::Open, FileAccess::Read);
    return ComputeHash(algorithm, file, 0);
}

std::string FtpBase::ComputeHash(HashingAlgorithm algorithm, LocalStream& stream) {
    return ComputeHash(algorithm, stream, 0);
}

std::string FtpBase::ComputeHash(HashingAlgorithm algorithm, LocalStream& stream, std::int64_t start) {
    if (algorithm == HashingAlgorithm::None) throw kavrin::ArgumentException(texts::kNoHashAlgorithm);
    if (!stream.CanRead() || !stream.CanSeek()) {
        throw kavrin::ArgumentException("stream: hashing needs a stream that can be read and can seek");
    }
    if (start < 0) throw kavrin::ArgumentOutOfRangeException("start: must not be negative");
    stream.SetPosition(start);
    BlockHasher hasher(algorithm);
    std::vector<std::uint8_t> buffer(64 * 1024);
    while (const std::size_t n = stream.Read(buffer))
        hasher.Add(std::span<const std::uint8_t>(buffer.data(), n));
    return ToHex(hasher.Finish());
}

}  // namespace kavrin::net::ftp
