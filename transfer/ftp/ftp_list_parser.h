#pragma once

#include <optional>
#include <string_view>

#include "platform/base/clock.h"
#include "transfer/ftp/ftp_item_parser.h"
#include "transfer/ftp/regex.h"

namespace kavrin::net::ftp {

namespace detail {
// The current local year and month, read from the process clock.
struct LocalToday {
    int year = 0;
    int month = 0;
    std::optional<platform::Clock::WallTime> readAt;
    void Refresh();
};
}  // namespace detail

// Reads the two listing layouts servers send for LIST:
//   Unix:  drwxr-xr-x   2 owner group     4096 Mar  5 12:00 name
//          lrwxrwxrwx   1 owner group        7 Mar  5  2020 name -> target
//   DOS:   03-05-21  12:00PM       <DIR>          name
//          03-05-2021  13:45             1024 name
// Month names are the English ones and DOS dates month first, whatever the process locale.
// A Unix date without a year lies in the last twelve months: this year, or last year when its
// month is later than the current one.
//
// The compiled expressions are shared by every parser; a parser itself is used by one thread
// at a time (it keeps its match buffer).
class FtpListParser : public IFtpItemParser {
public:
    FtpListParser();

    std::optional<FtpItem> ParseLine(std::string_view line) override;

private:
    std::optional<FtpItem> ParseUnixLine(std::string_view line);
    std::optional<FtpItem> ParseDosLine(std::string_view line);

    RegexMatch match_;
    detail::LocalToday today_;
};

}  // namespace kavrin::net::ftp
