#pragma once

#include <string>
#include <string_view>

namespace kavrin {

// Text received from a peer (a server's reply, a proxy's answer) made fit for an error message
// or a log line: control characters, C0 and C1 alike (CR, LF, NUL, ESC, U+009B ...), become
// visible escapes ("\r", "\n", "\0", "\x1B", "\u009B"), so a peer cannot start a line of its
// own or steer a terminal. Ill-formed UTF-8 reads as U+FFFD; everything else stays as it is.
std::string PrintableText(std::string_view text);

}  // namespace kavrin
