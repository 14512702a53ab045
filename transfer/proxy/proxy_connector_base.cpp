/*
 * Runs the connect frame around a protocol's Exchange: snapshot the settings, use the supplied
 * connection or open one, run the exchange, and on failure close what was opened and wrap the
 * error if the protocol asks for it. The background form runs the same Connect on a single worker
 * thread and hands its result to the registered handlers. Settings, handler list and worker each
 * have their own mutex. The worker is joined with asyncMutex_ held, so RunWorker itself must not
 * take that one. ReplyReader gives protocols reads that share one deadline per reply.
 */
#include "transfer/proxy/proxy_connector_base.h"

#include "foundation/common/errors.h"
#include "platform/base/console.h"
#include "transfer/proxy/proxy_exception.h"
#include "transfer/proxy/proxy_util.h"
#include "transfer/proxy/texts.h"
#include "transfer/stream/stream_errors.h"

namespace kavrin::net::proxy {
namespace {

// An exception_ptr can only be examined by rethrowing it. The pointer must not be null; the caller
// passes the exception it is just handling.
bool IsSocketError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const stream::SocketException&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Catch clauses are tried in order, so ProxyException comes first to have its FullMessage used.
// Something like a thrown int ends in the last clause.
std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ProxyException& proxy) {
        return proxy.FullMessage();
    } catch (const std::exception& other) {
        return other.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

ProxyConnectorBase::ProxyConnectorBase(TcpConnectionPtr connection) : supplied_(std::move(connection)) {
    // Only the constructor insists on a connection; SetTcpConnection accepts null, which makes the
    // connector open its own again.
    if (!supplied_) throw kavrin::ArgumentNullException(std::string(texts::kArgumentConnection));
}

ProxyConnectorBase::ProxyConnectorBase(const std::string& host, int port)
    : proxyHost_(host), proxyPort_(port) {
    // The setters store any value unchecked, which is why Connect tests host and port once more.
    if (host.empty()) throw kavrin::ArgumentNullException(std::string(texts::kArgumentHost));
    if (port < 1 || port > 65535)
        throw kavrin::ArgumentOutOfRangeException(texts::Format(texts::kArgumentPort, {"port"}));
}

ProxyConnectorBase::~ProxyConnectorBase() {
    // Finds nothing to join when the derived destructor has already waited. A std::thread
    // destroyed while still joinable would terminate the program.
    WaitForWorker();
}

void ProxyConnectorBase::WaitForWorker() {
    std::lock_guard lock(asyncMutex_);
    if (worker_.joinable()) worker_.join();
}

// Copy on write: a completion in progress keeps the list it started with, and adding or
// removing never waits for a handler to return.
HandlerId ProxyConnectorBase::AddCreateConnectionAsyncCompleted(
    CreateConnectionAsyncCompletedHandler handler) {
    std::lock_guard lock(handlersMutex_);
    // Ids count up from 1 and are not handed out again after a removal, so an old id cannot remove
    // a newer handler.
    const HandlerId id = nextHandler_++;
    auto next = std::make_shared<Handlers>(*handlers_);
    next->list.emplace_back(id, std::move(handler));
    handlers_ = std::move(next);
    return id;
}

void ProxyConnectorBase::RemoveCreateConnectionAsyncCompleted(HandlerId handler) {
    std::lock_guard lock(handlersMutex_);
    auto next = std::make_shared<Handlers>();
    // An unknown id simply leaves an equal copy. A completion already under way may still call the
    // handler removed here.
    for (const auto& entry : handlers_->list) {
        if (entry.first != handler) next->list.push_back(entry);
    }
    handlers_ = std::move(next);
}

std::string ProxyConnectorBase::ProxyHost() const {
    auto lock = LockSettings();
    return proxyHost_;
}

void ProxyConnectorBase::SetProxyHost(std::string host) {
    auto lock = LockSettings();
    proxyHost_ = std::move(host);
}

int ProxyConnectorBase::ProxyPort() const {
    auto lock = LockSettings();
    return proxyPort_;
}

void ProxyConnectorBase::SetProxyPort(int port) {
    auto lock = LockSettings();
    proxyPort_ = port;
}

TcpConnectionPtr ProxyConnectorBase::TcpConnection() const {
    auto lock = LockSettings();
    return supplied_;
}

void ProxyConnectorBase::SetTcpConnection(TcpConnectionPtr connection) {
    auto lock = LockSettings();
    supplied_ = std::move(connection);
}

void ProxyConnectorBase::CheckDestination(const std::string& host, int port) const {
    if (host.empty()) throw kavrin::ArgumentNullException(std::string(texts::kArgumentDestinationHost));
    if (port < 1 || port > 65535) {
        throw kavrin::ArgumentOutOfRangeException(texts::Format(texts::kArgumentPort, {"destinationPort"}));
    }
}

TcpConnectionPtr ProxyConnectorBase::CreateConnection(const std::string& destinationHost,
                                                      int destinationPort) {
    // The flag is dropped because only the background path needs it, to decide about closing a
    // connection nobody takes.
    return Connect(destinationHost, destinationPort).first;
}

// Returns the tunnelled connection and whether this connector opened it.
std::pair<TcpConnectionPtr, bool> ProxyConnectorBase::Connect(const std::string& host, int port) {
    CheckDestination(host, port);
    std::string proxyHost;
    int proxyPort;
    TcpConnectionPtr working;
    {
        // All three values are copied under one lock, so they belong together. It is released
        // before any network work: setters stay responsive, and Exchange may take the same
        // non-recursive mutex to store its reply.
        auto lock = LockSettings();
        proxyHost = proxyHost_;
        proxyPort = proxyPort_;
        working = supplied_;
    }
    // Has to be fixed now, since working is non-null in both cases once the connection below is
    // made.
    const bool created = !working;
    try {
        if (created) {
            // Host and port matter only when a connection has to be opened; with a supplied one
            // they may be unset.
            if (proxyHost.empty()) throw ProxyException(std::string(texts::kProxyHostMissing));
            if (proxyPort < 1 || proxyPort > 65535) throw ProxyException(std::string(texts::kProxyPortRange));
            // Assigned before connecting, so that the handler below can close it when Connect
            // throws.
            working = std::make_shared<stream::TcpConnection>();
            working->Connect(proxyHost, proxyPort);
        }
        Exchange(*working, host, port);
        return {working, created};
    } catch (...) {
        const auto error = std::current_exception();
        // Read before the close below, while the connection can still tell its remote end. After a
        // failed host or port check, working is still null here.
        const std::string hostText = ProxyUtil::RemoteHostText(working);
        const std::string portText = ProxyUtil::RemotePortText(working);
        // A connection of our own that failed is of no use to anyone; one the caller
        // supplied is the caller's to close.
        if (created && working) working->Close();
        // A socket failure is wrapped for every protocol. A refusal such as HTTP 403 is wrapped
        // only if WrapsEveryError says so, and otherwise goes on unchanged.
        if (WrapsEveryError() || IsSocketError(error)) {
            throw ProxyException(texts::Format(texts::kConnectFailed, {hostText, portText}), error);
        }
        // Still rethrows the original exception: the one rethrown inside IsSocketError was fully
        // handled there.
        throw;
    }
}

void ProxyConnectorBase::CreateConnectionAsync(const std::string& destinationHost, int destinationPort) {
    std::lock_guard lock(asyncMutex_);
    // A handler that starts another connect ends up here too, because busy_ stays true until all
    // handlers have returned.
    if (busy_) throw kavrin::InvalidOperationException(std::string(texts::kAsyncBusy));
    if (worker_.joinable()) worker_.join();  // the last one has finished its handlers already
    // With the old worker joined and the new one not yet started, no other thread touches this
    // field.
    asyncError_ = nullptr;
    cancelled_ = false;
    cancelPending_ = false;
    // Set before the thread exists; a quick worker could otherwise clear the flag first and leave
    // it true for good.
    busy_ = true;
    try {
        // Host and port are copied into the thread, as the caller's string may be gone before the
        // worker reads it.
        worker_ =
            std::thread([this, host = destinationHost, port = destinationPort] { RunWorker(host, port); });
    } catch (...) {
        // Starting a thread can fail; without this reset every later call would be turned away as
        // busy.
        busy_ = false;
        throw;
    }
}

void ProxyConnectorBase::CancelAsync() {
    std::lock_guard lock(asyncMutex_);
    // Only raises flags, and a repeated call changes nothing. The worker samples cancelled_ after
    // Connect has ended, so a call made while handlers run no longer reaches their arguments.
    if (worker_.joinable() && !cancelPending_ && busy_) {
        cancelled_ = true;
        cancelPending_ = true;
    }
}

void ProxyConnectorBase::RunWorker(std::string host, int port) {
    // A thread body lets nothing escape: failures go to the completion, handler errors to the console.
    TcpConnectionPtr connection;
    bool created = false;
    try {
        // If Connect throws, nothing is assigned: connection stays null and created stays false.
        std::tie(connection, created) = Connect(host, port);
    } catch (...) {
        asyncError_ = std::current_exception();
    }
    std::shared_ptr<const Handlers> handlers;
    {
        std::lock_guard lock(handlersMutex_);
        // Only the pointer is copied under the lock, so a handler may add or remove handlers
        // without blocking itself.
        handlers = handlers_;
    }
    if (handlers->list.empty()) {
        // Nobody takes the connection: one we opened would otherwise stay open for good.
        if (connection && created) connection->Close();
    } else {
        const CreateConnectionAsyncCompletedEventArgs arguments(asyncError_, cancelled_.load(), connection);
        // Every handler gets the same arguments and the same connection, and one that throws does
        // not keep the next from running.
        for (const auto& [id, handler] : handlers->list) {
            try {
                handler(*this, arguments);
            } catch (...) {
                platform::ConsoleWriteLine(
                    texts::Format(texts::kHandlerFailed, {MessageOf(std::current_exception())}));
            }
        }
    }
    // Comes last: from here a new background connect is accepted, and its join only has to wait
    // for this thread to finish.
    busy_ = false;
}

ProxyConnectorBase::ReplyReader::ReplyReader(stream::Stream& stream, std::chrono::milliseconds timeout,
                                             std::string timeoutMessage)
    : stream_(stream),
      deadline_(std::chrono::steady_clock::now() + timeout),
      timeoutMessage_(std::move(timeoutMessage)) {}

void ProxyConnectorBase::ReplyReader::Wait() {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
    // Each wait gets only what is left: with 300 ms in total and 120 used, 180 remain. Less than a
    // full millisecond counts as zero and times out without asking the stream.
    if (left.count() <= 0 || !stream_.WaitReadable(left)) throw ProxyException(timeoutMessage_);
}

void ProxyConnectorBase::ReplyReader::ReadExactly(std::span<std::uint8_t> buffer, std::size_t* partial) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        Wait();
        // A read may return less than asked: if 10 bytes come as 4 and 6, the second read fills
        // the buffer from offset 4.
        const std::size_t n = stream_.Read(buffer.subspan(done));
        if (n == 0) {
            if (partial != nullptr) {
                *partial = done;
                return;
            }
            throw ProxyException(std::string(texts::kClosedMidReply));
        }
        done += n;
    }
    if (partial != nullptr) *partial = done;
}

std::string ProxyConnectorBase::ReplyReader::ReadHeaderBlock(std::size_t limit, bool& complete) {
    std::string block;
    complete = false;
    // A block whose empty line ends exactly at the limit is still accepted; the throw comes when
    // that many bytes hold no end.
    while (block.size() < limit) {
        Wait();
        std::uint8_t byte;
        // Zero means the proxy closed. What has arrived is returned with complete still false, so
        // the caller can yet make use of a status line.
        if (stream_.Read(std::span<std::uint8_t>(&byte, 1)) == 0) return block;
        block.push_back(static_cast<char>(byte));
        // The block ends with an empty line; proxies end lines with CR LF, a few with LF alone.
        const std::string_view text(block);
        // The leading line feed belongs to the line before the empty one, so a CR LF at the very
        // start does not end the block.
        if (text.ends_with("\n\r\n") || text.ends_with("\n\n")) {
            complete = true;
            return block;
        }
    }
    throw ProxyException(texts::Format(texts::kHttpHeaderTooLong, {std::to_string(limit)}));
}

}  // namespace kavrin::net::proxy
