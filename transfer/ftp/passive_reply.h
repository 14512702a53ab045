#pragma once

#include <string>
#include <string_view>

namespace kavrin::net::ftp {

// Where a 227 reply asks the client to connect for passive data.
struct PassiveAddress {
    std::string host;  // h1.h2.h3.h4
    int port = 0;      // p1 × 256 + p2
};

// Reads the numbers h1,h2,h3,h4,p1,p2 between the first '(' and the first ')' of a PASV
// reply's text (blanks around a number are allowed, numbers after the sixth are ignored).
// No parentheses or fewer than six numbers: kavrin::ArgumentOutOfRangeException; a number
// that is not decimal: kavrin::FormatException; a number that is no byte (0 to 255):
// FtpDataConnectionException.
PassiveAddress ParsePassiveReply(std::string_view text);

}  // namespace kavrin::net::ftp
