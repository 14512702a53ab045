#pragma once

// Pieces shared by the client's source files; not part of the library's interface.

#include <exception>
#include <string>
#include <utility>

#include "foundation/common/errors.h"
#include "transfer/ftp/ftp_client_texts.h"
#include "transfer/ftp/ftp_exceptions.h"
#include "transfer/ftp/ftp_response.h"

namespace kavrin::net::ftp::detail {

inline void CheckNotEmpty(const std::string& value, const char* parameter) {
    if (value.empty())
        throw kavrin::ArgumentException(std::string(parameter) + ": " + client_texts::kEmptyArgument);
}

// Runs one exchange and replaces any FtpException it raises by a plain FtpException with the
// operation's own message, the reply of the moment and the caught one inside. Other
// exceptions pass unchanged.
template <typename Owner, typename Exchange>
auto Wrapped(Owner& owner, const std::string& message, Exchange&& exchange) -> decltype(exchange()) {
    try {
        return exchange();
    } catch (const FtpException&) {
        throw FtpException(message, owner.LastResponse(), std::current_exception());
    }
}

// Backslashes become slashes: the slash is the separator of server paths.
inline std::string NormalisePath(std::string path) {
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

}  // namespace kavrin::net::ftp::detail
