#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace kavrin::net::proxy {

// Every failure of a proxy connect: the proxy could not be reached, refused, answered
// something unreadable or nothing in time. The failure underneath, if any, is the inner exception.
class ProxyException : public std::runtime_error {
public:
    ProxyException();
    explicit ProxyException(const std::string& message);
    ProxyException(const std::string& message, std::exception_ptr innerException);

    std::string Message() const { return what(); }
    const std::exception_ptr& InnerException() const { return innerException_; }
    // This message and those of the inner exceptions, outermost first, joined by " -> ".
    std::string FullMessage() const;

private:
    std::exception_ptr innerException_;
};

}  // namespace kavrin::net::proxy
