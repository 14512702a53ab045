#pragma once

#include <string>

#include "foundation/common/errors.h"

// Failures of the byte-stream layer. The libraries built on it (proxy, FTP) wrap these into
// their own exceptions; everything here is an I/O error of the platform's kind.
namespace kavrin::net::stream {

// A socket operation that failed; ErrorCode() is the system's errno value (0 when none applies).
class SocketException : public kavrin::IOException {
public:
    SocketException(const std::string& message, int errorCode)
        : kavrin::IOException(message), errorCode_(errorCode) {}
    int ErrorCode() const noexcept { return errorCode_; }

private:
    int errorCode_;
};

// A connect, read or write that did not finish within its time-out.
class SocketTimeoutException : public SocketException {
public:
    explicit SocketTimeoutException(const std::string& message) : SocketException(message, 0) {}
};

// A host name that the resolver could not turn into an address.
class HostResolutionException : public SocketException {
public:
    HostResolutionException(const std::string& message, int errorCode)
        : SocketException(message, errorCode) {}
};

// A TLS failure after the handshake (a broken record, an unexpected alert).
class TlsException : public kavrin::IOException {
public:
    using kavrin::IOException::IOException;
};

// The TLS handshake failed or the server certificate was rejected.
class TlsHandshakeException : public TlsException {
public:
    using TlsException::TlsException;
};

// Compressed data that zlib cannot decode, or that ends before its last block.
class CompressionException : public kavrin::IOException {
public:
    using kavrin::IOException::IOException;
};

}  // namespace kavrin::net::stream
