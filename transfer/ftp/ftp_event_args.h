#pragma once

#include <any>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "foundation/common/date_time.h"
#include "transfer/ftp/ftp_item_collection.h"
#include "transfer/ftp/ftp_request.h"
#include "transfer/ftp/ftp_response.h"

namespace kavrin::net::ftp {

// A time span of the transfer events, in the platform date's 100 ns ticks.
using FtpTimeSpan = DateTime::TickSpan;

// The control connection is gone (raised by the reply reader).
class ConnectionClosedEventArgs {};

// A command about to be written.
class FtpRequestEventArgs {
public:
    explicit FtpRequestEventArgs(FtpRequest request) : request_(std::move(request)) {}
    const FtpRequest& Request() const { return request_; }

private:
    FtpRequest request_;
};

// One reply line (a copy made for the event).
class FtpResponseEventArgs {
public:
    explicit FtpResponseEventArgs(FtpResponse response) : response_(std::move(response)) {}
    const FtpResponse& Response() const { return response_; }

private:
    FtpResponse response_;
};

// After each block of a transfer.
class TransferProgressEventArgs {
public:
    TransferProgressEventArgs(int bytesTransferred, int bytesPerSecond, FtpTimeSpan elapsedTime)
        : bytesTransferred_(bytesTransferred), bytesPerSecond_(bytesPerSecond), elapsedTime_(elapsedTime) {}
    // Bytes of the block just copied, not a running total.
    int BytesTransferred() const { return bytesTransferred_; }
    int BytesPerSecond() const { return bytesPerSecond_; }
    // Bytes per second divided by 1024, rounded toward zero.
    int KilobytesPerSecond() const { return bytesPerSecond_ / 1024; }
    // Since the transfer started.
    FtpTimeSpan ElapsedTime() const { return elapsedTime_; }

private:
    int bytesTransferred_;
    int bytesPerSecond_;
    FtpTimeSpan elapsedTime_;
};

// Once at the end of a transfer.
class TransferCompleteEventArgs {
public:
    TransferCompleteEventArgs(std::int64_t bytesTransferred, int bytesPerSecond, FtpTimeSpan elapsedTime)
        : bytesTransferred_(bytesTransferred), bytesPerSecond_(bytesPerSecond), elapsedTime_(elapsedTime) {}
    // Total bytes of the transfer.
    std::int64_t BytesTransferred() const { return bytesTransferred_; }
    int BytesPerSecond() const { return bytesPerSecond_; }
    int KilobytesPerSecond() const { return bytesPerSecond_ / 1024; }
    FtpTimeSpan ElapsedTime() const { return elapsedTime_; }

private:
    std::int64_t bytesTransferred_;
    int bytesPerSecond_;
    FtpTimeSpan elapsedTime_;
};

// A certificate as the TLS layer hands it to the validation callback: its DER bytes and
// its subject as text.
class FtpCertificate {
public:
    FtpCertificate() = default;
    FtpCertificate(std::vector<std::uint8_t> der, std::string subject)
        : der_(std::move(der)), subject_(std::move(subject)) {}
    const std::vector<std::uint8_t>& Der() const { return der_; }
    const std::string& Subject() const { return subject_; }
    bool operator==(const FtpCertificate&) const = default;

private:
    std::vector<std::uint8_t> der_;
    std::string subject_;
};

// The chain the TLS layer built, the server's certificate first.
using FtpCertificateChain = std::vector<FtpCertificate>;

// What the TLS layer found wrong with the server certificate (flags).
enum class SslPolicyErrors : int {
    None = 0,
    RemoteCertificateNotAvailable = 1,
    RemoteCertificateNameMismatch = 2,
    RemoteCertificateChainErrors = 4,
};

constexpr SslPolicyErrors operator|(SslPolicyErrors a, SslPolicyErrors b) {
    return static_cast<SslPolicyErrors>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr SslPolicyErrors operator&(SslPolicyErrors a, SslPolicyErrors b) {
    return static_cast<SslPolicyErrors>(static_cast<int>(a) & static_cast<int>(b));
}

// Lets the owner judge a server certificate; the only event argument a handler changes.
class ValidateServerCertificateEventArgs {
public:
    ValidateServerCertificateEventArgs(FtpCertificate certificate, FtpCertificateChain chain,
                                       SslPolicyErrors policyErrors)
        : certificate_(std::move(certificate)), chain_(std::move(chain)), policyErrors_(policyErrors) {}
    const FtpCertificate& Certificate() const { return certificate_; }
    const FtpCertificateChain& Chain() const { return chain_; }
    SslPolicyErrors PolicyErrors() const { return policyErrors_; }
    // False until a handler accepts the certificate.
    bool IsCertificateValid() const { return isCertificateValid_; }
    void SetIsCertificateValid(bool value) { isCertificateValid_ = value; }

private:
    FtpCertificate certificate_;
    FtpCertificateChain chain_;
    SslPolicyErrors policyErrors_;
    bool isCertificateValid_ = false;
};

// The end of an asynchronous operation: its error (null after success), whether it was
// cancelled, and the caller's state (never set by this library).
class AsyncCompletedEventArgs {
public:
    AsyncCompletedEventArgs(std::exception_ptr error, bool cancelled)
        : error_(std::move(error)), cancelled_(cancelled) {}
    const std::exception_ptr& Error() const { return error_; }
    bool Cancelled() const { return cancelled_; }
    const std::any& UserState() const { return userState_; }

private:
    std::exception_ptr error_;
    bool cancelled_;
    std::any userState_;
};

// A listing completed in the background; no listing after a failure.
class GetDirListAsyncCompletedEventArgs : public AsyncCompletedEventArgs {
public:
    GetDirListAsyncCompletedEventArgs(std::exception_ptr error, bool cancelled,
                                      std::optional<FtpItemCollection> directoryListing)
        : AsyncCompletedEventArgs(std::move(error), cancelled),
          directoryListing_(std::move(directoryListing)) {}
    const std::optional<FtpItemCollection>& DirectoryListing() const { return directoryListing_; }

private:
    std::optional<FtpItemCollection> directoryListing_;
};

class GetDirListDeepAsyncCompletedEventArgs : public AsyncCompletedEventArgs {
public:
    GetDirListDeepAsyncCompletedEventArgs(std::exception_ptr error, bool cancelled,
                                          std::optional<FtpItemCollection> directoryListing)
        : AsyncCompletedEventArgs(std::move(error), cancelled),
          directoryListing_(std::move(directoryListing)) {}
    const std::optional<FtpItemCollection>& DirectoryListing() const { return directoryListing_; }

private:
    std::optional<FtpItemCollection> directoryListing_;
};

class GetFileAsyncCompletedEventArgs : public AsyncCompletedEventArgs {
public:
    using AsyncCompletedEventArgs::AsyncCompletedEventArgs;
};

class PutFileAsyncCompletedEventArgs : public AsyncCompletedEventArgs {
public:
    using AsyncCompletedEventArgs::AsyncCompletedEventArgs;
};

class OpenAsyncCompletedEventArgs : public AsyncCompletedEventArgs {
public:
    using AsyncCompletedEventArgs::AsyncCompletedEventArgs;
};

class FxpCopyAsyncCompletedEventArgs : public AsyncCompletedEventArgs {
public:
    using AsyncCompletedEventArgs::AsyncCompletedEventArgs;
};

}  // namespace kavrin::net::ftp
