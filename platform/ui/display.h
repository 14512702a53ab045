#pragma once

#include "platform/runtime/signal.h"

namespace platform {

// The screen as the person sees it between two turns of the run loop. Code that is about to
// block the main thread (a request waiting for its reply) flushes the display first, so that
// what it just put up (a busy overlay) is seen while the thread waits: the terminal prints the
// screen at once. Main thread only.
class Display {
public:
    Display() = delete;

    static void Flush();
    // Raised by each Flush.
    static Signal<>& Flushed();
    // Flushes so far (tests).
    static int FlushCount();
};

}  // namespace platform
