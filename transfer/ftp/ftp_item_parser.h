#pragma once

#include <optional>
#include <string_view>

#include "transfer/ftp/ftp_item.h"

namespace kavrin::net::ftp {

// Turns one line of a directory listing into an entry, or into nothing for a line that is
// not one (a totals line, a heading, an unknown layout).
class IFtpItemParser {
public:
    virtual ~IFtpItemParser() = default;
    virtual std::optional<FtpItem> ParseLine(std::string_view line) = 0;
};

}  // namespace kavrin::net::ftp
