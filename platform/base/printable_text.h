#pragma once

#include <string>
#include <string_view>

namespace platform {

// Text from outside (a service's reply, a peer's answer) made fit for a line of the console,
// the diary or the terminal: control characters, C0 and C1 alike (CR, LF, NUL, ESC, BEL,
// U+009B ...), become visible escapes ("\r", "\n", "\0", "\x1B", "\u009B"), so that the text
// can neither start a line of its own nor steer a terminal. Ill-formed UTF-8 reads as U+FFFD;
// every other character stays as it is, whole.
std::string PrintableText(std::string_view text);

}  // namespace platform
