/*
 * Holds the message of a failed proxy connect together with its cause, and flattens the chain of
 * causes into one text. The constructors clean only their own message; the inner exception is
 * stored as it is and unwrapped by FullMessage.
 */
#include "transfer/proxy/proxy_exception.h"

#include "foundation/common/printable_text.h"

namespace kavrin::net::proxy {

ProxyException::ProxyException() : std::runtime_error("") {}
// A message may quote the proxy's answer: it is made printable, so no answer forges a log line.
ProxyException::ProxyException(const std::string& message) : std::runtime_error(PrintableText(message)) {}
ProxyException::ProxyException(const std::string& message, std::exception_ptr innerException)
    : std::runtime_error(PrintableText(message)), innerException_(std::move(innerException)) {}

std::string ProxyException::FullMessage() const {
    std::string text = what();
    std::exception_ptr inner = innerException_;
    while (inner) {
        try {
            std::rethrow_exception(inner);
        } catch (const ProxyException& proxy) {
            // Message and not FullMessage, because the loop visits deeper causes itself and they
            // would appear twice.
            text += " -> " + proxy.Message();
            inner = proxy.InnerException();
        } catch (const std::exception& other) {
            text += " -> " + std::string(other.what());
            inner = nullptr;
        } catch (...) {
            text += " -> (unknown error)";
            inner = nullptr;
        }
    }
    return text;
}

}  // namespace kavrin::net::proxy
