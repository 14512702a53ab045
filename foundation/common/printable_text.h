#pragma once

#include "platform/base/printable_text.h"

namespace kavrin {

// Text received from a peer made fit for an error message or a log line (control characters
// become visible escapes): the platform's, which the console and the terminal use as well.
using platform::PrintableText;

}  // namespace kavrin
