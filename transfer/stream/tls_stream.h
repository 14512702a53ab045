#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "transfer/stream/stream.h"

struct ssl_st;
struct ssl_ctx_st;
struct ssl_session_st;
struct x509_st;

namespace kavrin::net::stream {

enum class TlsVersion { Tls12, Tls13 };

// What is wrong with a server certificate; flags, 0 when nothing is.
enum CertificatePolicyErrors : unsigned {
    CertificateOk = 0,
    CertificateNotAvailable = 1,  // the server sent none
    CertificateNameMismatch = 2,  // it does not name the host that was asked for
    CertificateChainErrors = 4,   // it does not lead to a trusted root, has expired, ...
};

// A copy of one certificate of the server's chain.
class Certificate {
public:
    explicit Certificate(x509_st* certificate);

    const std::string& Subject() const { return subject_; }
    const std::string& Issuer() const { return issuer_; }
    // SHA-256 of the DER form, upper-case hexadecimal: a stable identity of this certificate.
    const std::string& Fingerprint() const { return fingerprint_; }
    const Bytes& Der() const { return der_; }

private:
    std::string subject_;
    std::string issuer_;
    std::string fingerprint_;
    Bytes der_;
};

// Everything the caller's decision hook gets to judge a server certificate.
struct CertificateCheck {
    std::string host;
    std::optional<Certificate> certificate;
    std::vector<Certificate> chain;  // as the server sent it, its own certificate first
    unsigned policyErrors = CertificateOk;
    std::string errorText;  // the verifier's reasons, for diagnostics
};

// Returns true to accept. Runs on the handshaking thread after the TLS handshake itself;
// an exception it throws leaves the TlsStream constructor unchanged.
using CertificateDecision = std::function<bool(const CertificateCheck&)>;

// A TLS session that a later connection to the same server may resume (an FTP data
// connection resumes the control connection's session).
class TlsSession {
public:
    explicit TlsSession(ssl_session_st* session);  // takes ownership
    ~TlsSession();
    TlsSession(const TlsSession&) = delete;
    TlsSession& operator=(const TlsSession&) = delete;
    ssl_session_st* Native() const { return session_; }

private:
    ssl_session_st* session_;
};

struct TlsClientOptions {
    // The server's name or address: sent as SNI (names only) and checked against the certificate.
    std::string host;
    TlsVersion minimumVersion = TlsVersion::Tls12;
    // Without a hook a certificate is accepted exactly when it has no policy errors. Trust comes
    // from the system store (which SSL_CERT_FILE / SSL_CERT_DIR can point elsewhere).
    CertificateDecision decide;
    std::shared_ptr<const TlsSession> resume;
};

// The client side of TLS over another stream, which stays open when this one goes away.
// The handshake runs in the constructor and waits for the inner stream within its ReadTimeout.
// Failures: TlsHandshakeException for the handshake and a rejected certificate, TlsException for
// a broken session later, and the inner stream's own exceptions unchanged (SocketException,
// SocketTimeoutException). One thread may read while another writes.
class TlsStream : public Stream {
public:
    TlsStream(std::shared_ptr<Stream> inner, TlsClientOptions options);
    ~TlsStream() override;

    std::size_t Read(std::span<std::uint8_t> buffer) override;  // 0 after the server's close
    void Write(std::span<const std::uint8_t> data) override;
    using Stream::Write;
    bool DataAvailable() override;
    bool WaitReadable(std::chrono::milliseconds timeout) override;
    std::chrono::milliseconds ReadTimeout() const override { return inner_->ReadTimeout(); }

    // Sends the close notification (once). The destructor sends nothing.
    void Close();

    // The newest session the server offered for resumption (none before it offered one).
    std::shared_ptr<const TlsSession> Session() const;
    bool SessionReused() const;
    std::string ProtocolVersion() const;
    const CertificateCheck& ServerCertificate() const { return check_; }
    Stream& Inner() { return *inner_; }

private:
    enum class Probe { Data, Nothing, EndOrError };
    struct Handles;

    void Handshake();
    void Judge();
    void WaitInner(const char* during);
    Probe ProbeData();
    template <typename Call>
    int Locked(Call call, int& error);

    friend struct TlsCallbacks;

    std::shared_ptr<Stream> inner_;
    TlsClientOptions options_;
    std::unique_ptr<Handles> handles_;
    mutable std::mutex mutex_;
    std::exception_ptr innerError_;  // raised by the inner stream inside an OpenSSL call
    std::shared_ptr<const TlsSession> latestSession_;
    CertificateCheck check_;
    bool closed_ = false;
};

}  // namespace kavrin::net::stream
