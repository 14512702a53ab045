/*
 * Runs a TLS client over another stream by giving OpenSSL a custom BIO whose callbacks read and
 * write the inner stream. The constructor configures the context, shakes hands and then judges the
 * certificate, so construction succeeds only once both steps have passed. Reads, writes and probes
 * go through Locked, which holds mutex_ for one OpenSSL call; longer waits for inner data happen
 * between calls, with the mutex free. Verification errors gather in check_, and the newest session
 * lands in latestSession_ for a later connection to resume.
 */
#include "transfer/stream/tls_stream.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <utility>

#include "foundation/common/errors.h"
#include "transfer/stream/ip_address.h"
#include "transfer/stream/stream_errors.h"

namespace kavrin::net::stream {
namespace {

// Empties the queue, oldest entry first. The queue belongs to the calling thread, so callers may
// read it after Locked has released the mutex.
std::string TakeErrorQueue() {
    std::string text;
    while (const unsigned long code = ERR_get_error()) {
        char line[256];
        ERR_error_string_n(code, line, sizeof line);
        if (!text.empty()) text += "; ";
        text += line;
    }
    return text;
}

std::string NameText(const X509_NAME* name) {
    BIO* bio = BIO_new(BIO_s_mem());
    X509_NAME_print_ex(bio, name, 0, XN_FLAG_RFC2253);
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    // The pointer leads into the BIO's own memory, with no terminating zero promised, so the text
    // is copied by length before the BIO is freed.
    std::string text(data, static_cast<std::size_t>(length));
    BIO_free(bio);
    return text;
}

}  // namespace

// Copies what it needs and takes no reference, so the caller keeps ownership and may free the
// certificate right afterwards, as Judge does.
Certificate::Certificate(x509_st* certificate) {
    subject_ = NameText(X509_get_subject_name(certificate));
    issuer_ = NameText(X509_get_issuer_name(certificate));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    X509_digest(certificate, EVP_sha256(), digest, &length);
    static const char hex[] = "0123456789ABCDEF";
    // Two digits per byte, high half first: 0xA7 gives "A7", and the 32 bytes of SHA-256 give 64
    // characters.
    for (unsigned int i = 0; i < length; ++i) {
        fingerprint_ += hex[digest[i] >> 4];
        fingerprint_ += hex[digest[i] & 15];
    }
    // The first call only measures. The second moves its pointer past the end, hence the separate
    // variable out; if measuring fails, der_ stays empty.
    const int size = i2d_X509(certificate, nullptr);
    if (size > 0) {
        der_.resize(static_cast<std::size_t>(size));
        unsigned char* out = der_.data();
        i2d_X509(certificate, &out);
    }
}

TlsSession::TlsSession(ssl_session_st* session) : session_(session) {}
TlsSession::~TlsSession() {
    SSL_SESSION_free(session_);
}

// Releases both handles even when TlsStream's constructor throws half way, since handles_ is then
// a finished member; both free functions accept null.
struct TlsStream::Handles {
    SSL_CTX* context = nullptr;
    SSL* ssl = nullptr;
    ~Handles() {
        SSL_free(ssl);  // frees the BIO with it
        SSL_CTX_free(context);
    }
};

// The C callbacks of OpenSSL. Exceptions never cross them: an inner-stream failure is parked in
// innerError_ and raised again once the OpenSSL call has returned.
struct TlsCallbacks {
    static TlsStream* Of(BIO* bio) { return static_cast<TlsStream*>(BIO_get_data(bio)); }

    static int Write(BIO* bio, const char* data, size_t size, size_t* written) {
        TlsStream* stream = Of(bio);
        BIO_clear_retry_flags(bio);
        try {
            stream->inner_->Write(
                std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data), size));
            *written = size;
            return 1;
        } catch (...) {
            stream->innerError_ = std::current_exception();
            return 0;
        }
    }

    // Never blocks: with nothing to read it asks OpenSSL to retry, so the caller can wait for the
    // inner stream outside the lock and a writer in another thread is not held up.
    static int Read(BIO* bio, char* data, size_t size, size_t* read) {
        TlsStream* stream = Of(bio);
        // A retry flag left from an earlier call would make the end of the inner stream, a plain
        // 0, look like a request to wait.
        BIO_clear_retry_flags(bio);
        try {
            if (!stream->inner_->WaitReadable(std::chrono::milliseconds(0))) {
                BIO_set_retry_read(bio);
                return 0;
            }
            const std::size_t n =
                stream->inner_->Read(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(data), size));
            *read = n;
            return n > 0 ? 1 : 0;
        } catch (...) {
            stream->innerError_ = std::current_exception();
            return 0;
        }
    }

    // OpenSSL flushes the BIO during the handshake and takes 0 as failure, so flush must succeed
    // though nothing is buffered here.
    static long Control(BIO*, int command, long, void*) { return command == BIO_CTRL_FLUSH ? 1 : 0; }

    static int Create(BIO* bio) {
        BIO_set_init(bio, 1);
        return 1;
    }

    static const BIO_METHOD* Method() {
        static BIO_METHOD* method = [] {
            BIO_METHOD* made = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "halvex stream");
            BIO_meth_set_write_ex(made, &Write);
            BIO_meth_set_read_ex(made, &Read);
            BIO_meth_set_ctrl(made, &Control);
            BIO_meth_set_create(made, &Create);
            return made;
        }();
        return method;
    }

    // Collects what is wrong with the chain but lets the handshake go on: the decision is taken
    // afterwards, in C++, by the caller's hook or the default rule.
    static int Verify(int ok, X509_STORE_CTX* context) {
        if (ok) return 1;
        SSL* ssl =
            static_cast<SSL*>(X509_STORE_CTX_get_ex_data(context, SSL_get_ex_data_X509_STORE_CTX_idx()));
        auto* stream = static_cast<TlsStream*>(SSL_get_app_data(ssl));
        const int error = X509_STORE_CTX_get_error(context);
        // Can run several times in one handshake, so flags are combined and texts joined rather
        // than replaced.
        if (error == X509_V_ERR_HOSTNAME_MISMATCH || error == X509_V_ERR_IP_ADDRESS_MISMATCH) {
            stream->check_.policyErrors |= CertificateNameMismatch;
        } else {
            stream->check_.policyErrors |= CertificateChainErrors;
        }
        if (!stream->check_.errorText.empty()) stream->check_.errorText += "; ";
        stream->check_.errorText += X509_verify_cert_error_string(error);
        return 1;
    }

    static int NewSession(SSL* ssl, SSL_SESSION* session) {
        auto* stream = static_cast<TlsStream*>(SSL_get_app_data(ssl));
        // A TLS 1.3 server sends its tickets after the handshake, possibly several, so this can
        // run during a later read or probe; the newest session replaces the one before.
        stream->latestSession_ = std::make_shared<TlsSession>(session);  // runs under mutex_
        return 1;                                                        // the session is ours now
    }
};

template <typename Call>
int TlsStream::Locked(Call call, int& error) {
    std::exception_ptr raised;
    int rc;
    {
        std::lock_guard lock(mutex_);
        // SSL_get_error looks at this thread's queue, so a leftover entry could turn a plain
        // WANT_READ into a fatal error.
        ERR_clear_error();
        innerError_ = nullptr;
        rc = call(handles_->ssl);
        // Asked before the mutex is released, because another thread's call on the same SSL would
        // change the state it reads.
        error = rc > 0 ? SSL_ERROR_NONE : SSL_get_error(handles_->ssl, rc);
        // Moved to a local under the lock, so another thread's call cannot clear it before the
        // rethrow.
        raised = std::exchange(innerError_, nullptr);
    }
    if (raised) std::rethrow_exception(raised);
    return rc;
}

TlsStream::TlsStream(std::shared_ptr<Stream> inner, TlsClientOptions options)
    : inner_(std::move(inner)), options_(std::move(options)), handles_(std::make_unique<Handles>()) {
    if (!inner_) throw kavrin::ArgumentNullException("inner: a TLS stream needs a stream to run over");
    handles_->context = SSL_CTX_new(TLS_client_method());
    if (handles_->context == nullptr) throw TlsException("cannot create a TLS context: " + TakeErrorQueue());
    SSL_CTX* context = handles_->context;
    SSL_CTX_set_min_proto_version(
        context, options_.minimumVersion == TlsVersion::Tls13 ? TLS1_3_VERSION : TLS1_2_VERSION);
    SSL_CTX_set_default_verify_paths(context);
    // Many FTP servers end a data connection without the close notification; the transfer's
    // completion reply is what tells a whole file from a cut one.
    SSL_CTX_set_options(context, SSL_OP_IGNORE_UNEXPECTED_EOF);
    // Client caching is switched on so that the new-session callback runs; without the internal
    // store, latestSession_ is where this stream keeps its session.
    SSL_CTX_set_session_cache_mode(context, SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL_STORE);
    SSL_CTX_sess_set_new_cb(context, &TlsCallbacks::NewSession);

    handles_->ssl = SSL_new(context);
    if (handles_->ssl == nullptr) throw TlsException("cannot create a TLS session: " + TakeErrorQueue());
    SSL* ssl = handles_->ssl;
    // The callbacks find the stream through this raw pointer, and the BIO holds one too, so the
    // object must stay at its address.
    SSL_set_app_data(ssl, this);
    SSL_set_verify(ssl, SSL_VERIFY_PEER, &TlsCallbacks::Verify);
    // An IP literal is matched against the certificate's address entries and sends no server name,
    // since that extension carries only DNS names.
    if (IpAddress::Parse(options_.host)) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), options_.host.c_str());
    } else if (!options_.host.empty()) {
        SSL_set_tlsext_host_name(ssl, options_.host.c_str());
        SSL_set1_host(ssl, options_.host.c_str());
    }
    if (options_.resume) SSL_set_session(ssl, options_.resume->Native());
    BIO* bio = BIO_new(TlsCallbacks::Method());
    BIO_set_data(bio, this);
    SSL_set_bio(ssl, bio, bio);
    check_.host = options_.host;

    Handshake();
    Judge();
}

TlsStream::~TlsStream() = default;

// A positive ReadTimeout limits each wait, not the whole operation: at 5000 ms, data arriving
// every 4000 ms never times out. Zero waits without limit, in one-hour slices.
void TlsStream::WaitInner(const char* during) {
    const auto timeout = inner_->ReadTimeout();
    if (timeout.count() > 0) {
        if (!inner_->WaitReadable(timeout)) {
            throw SocketTimeoutException(std::string("no TLS data arrived within ") +
                                         std::to_string(timeout.count()) + " ms " + during);
        }
        return;
    }
    while (!inner_->WaitReadable(std::chrono::hours(1))) {
    }
}

void TlsStream::Handshake() {
    for (;;) {
        int error = 0;
        if (Locked([](SSL* ssl) { return SSL_connect(ssl); }, error) == 1) return;
        if (error == SSL_ERROR_WANT_READ) {
            WaitInner("during the handshake");
            continue;
        }
        if (error == SSL_ERROR_WANT_WRITE) continue;
        std::string reason = TakeErrorQueue();
        if (reason.empty()) reason = "the server closed the connection";
        throw TlsHandshakeException("TLS handshake with " + options_.host + " failed: " + reason);
    }
}

void TlsStream::Judge() {
    SSL* ssl = handles_->ssl;
    // This call adds a reference, so the leaf is freed here; the chain below still belongs to the
    // SSL and must not be freed.
    if (X509* leaf = SSL_get1_peer_certificate(ssl)) {
        check_.certificate.emplace(leaf);
        X509_free(leaf);
    } else {
        check_.policyErrors |= CertificateNotAvailable;
    }
    if (STACK_OF(X509)* chain = SSL_get_peer_cert_chain(ssl)) {
        for (int i = 0; i < sk_X509_num(chain); ++i) check_.chain.emplace_back(sk_X509_value(chain, i));
    }
    // A hook, when set, has the final word and sees the collected errors; without one, a single
    // error flag rejects.
    const bool accepted = options_.decide ? options_.decide(check_) : check_.policyErrors == CertificateOk;
    if (!accepted) {
        throw TlsHandshakeException("the certificate of " + options_.host + " was rejected" +
                                    (check_.errorText.empty() ? std::string() : ": " + check_.errorText));
    }
}

std::size_t TlsStream::Read(std::span<std::uint8_t> buffer) {
    // Elsewhere 0 means the end of the stream, so an empty buffer is answered before OpenSSL is
    // asked.
    if (buffer.empty()) return 0;
    for (;;) {
        std::size_t read = 0;
        int error = 0;
        if (Locked([&](SSL* ssl) { return SSL_read_ex(ssl, buffer.data(), buffer.size(), &read); }, error) ==
            1) {
            return read;
        }
        if (error == SSL_ERROR_ZERO_RETURN) return 0;
        if (error == SSL_ERROR_WANT_READ) {
            WaitInner("while reading");
            continue;
        }
        if (error == SSL_ERROR_WANT_WRITE) continue;
        std::string reason = TakeErrorQueue();
        if (reason.empty()) return 0;  // the inner stream ended
        throw TlsException("TLS read from " + options_.host + " failed: " + reason);
    }
}

void TlsStream::Write(std::span<const std::uint8_t> data) {
    std::size_t done = 0;
    while (done < data.size()) {
        std::size_t written = 0;
        int error = 0;
        // done moves only on success, so a retry repeats the same pointer and length; by default
        // OpenSSL rejects a retried write from another buffer.
        if (Locked(
                [&](SSL* ssl) { return SSL_write_ex(ssl, data.data() + done, data.size() - done, &written); },
                error) == 1) {
            done += written;
            continue;
        }
        if (error == SSL_ERROR_WANT_READ) {
            WaitInner("while writing");
            continue;
        }
        if (error == SSL_ERROR_WANT_WRITE) continue;
        throw TlsException("TLS write to " + options_.host + " failed: " + TakeErrorQueue());
    }
}

// Peeking leaves the byte for Read but may take records in from the inner stream. A partial
// record, or one holding only a session ticket, therefore gives Nothing although inner bytes
// arrived.
TlsStream::Probe TlsStream::ProbeData() {
    std::uint8_t byte;
    std::size_t read = 0;
    int error = 0;
    try {
        if (Locked([&](SSL* ssl) { return SSL_pending(ssl) > 0 ? 1 : SSL_peek_ex(ssl, &byte, 1, &read); },
                   error) == 1) {
            return Probe::Data;
        }
    } catch (...) {
        return Probe::EndOrError;  // Read raises it again
    }
    ERR_clear_error();
    return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE ? Probe::Nothing : Probe::EndOrError;
}

bool TlsStream::DataAvailable() {
    return ProbeData() == Probe::Data;
}

// True also at the end or on an error, so that the caller goes on to Read and learns which. Inner
// data may not complete a record, hence the loop: with 500 ms, a fragment after 200 ms leaves 300
// for the next wait. Zero makes one probe and no wait.
bool TlsStream::WaitReadable(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (ProbeData() != Probe::Nothing) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !inner_->WaitReadable(left)) return false;
    }
}

void TlsStream::Close() {
    {
        std::lock_guard lock(mutex_);
        if (closed_) return;
        closed_ = true;
    }
    int error = 0;
    // A result of 0 means our close notification went out and the peer's has not come; that counts
    // as closed, without waiting for the answer. closed_ is set beforehand, so a second Close does
    // nothing even if this one throws.
    if (Locked([](SSL* ssl) { return SSL_shutdown(ssl); }, error) < 0 && error != SSL_ERROR_WANT_READ) {
        throw TlsException("TLS close with " + options_.host + " failed: " + TakeErrorQueue());
    }
}

std::shared_ptr<const TlsSession> TlsStream::Session() const {
    // The returned pointer keeps its session alive even if a newer one replaces it here.
    std::lock_guard lock(mutex_);
    return latestSession_;
}

bool TlsStream::SessionReused() const {
    // An SSL object must not be used from two threads at once, so even a query takes the mutex.
    std::lock_guard lock(mutex_);
    return SSL_session_reused(handles_->ssl) == 1;
}

std::string TlsStream::ProtocolVersion() const {
    std::lock_guard lock(mutex_);
    return SSL_get_version(handles_->ssl);
}

}  // namespace kavrin::net::stream
