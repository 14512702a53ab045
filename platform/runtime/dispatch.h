#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/signal.h"

namespace platform {

// What the process-wide unhandled-exception event carries: the exception and where it was
// caught (an event kind such as "timer", "touch", "thread").
struct UnhandledExceptionInfo {
    std::exception_ptr exception;
    std::string message;
    std::string where;
};

// Raised for every exception that escaped a callback of the program and was caught by the
// platform (event dispatch, run-loop work, thread bodies). Handlers run on the thread that
// caught the exception and must not throw.
Signal<const UnhandledExceptionInfo&>& UnhandledExceptionEvent();

// The message of an exception_ptr ("unknown exception" for a non-standard one).
std::string ExceptionMessage(const std::exception_ptr& exception);

// Runs one callback of the program. An exception escaping it is written to the console,
// reported through UnhandledExceptionEvent, and swallowed so that the loop goes on.
// Returns false when it caught one.
bool GuardedCall(std::string_view where, const std::function<void()>& callback);

}  // namespace platform
