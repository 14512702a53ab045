/*
 * Stops an exception that escapes a callback from unwinding into its caller: GuardedCall catches
 * it, gets its text from ExceptionMessage, logs it and raises the shared event on the same thread.
 */
#include "platform/runtime/dispatch.h"

#include "platform/base/console.h"

namespace platform {

Signal<const UnhandledExceptionInfo&>& UnhandledExceptionEvent() {
    // Built on first use, so a subscriber running during static initialisation still finds it
    // constructed.
    static Signal<const UnhandledExceptionInfo&> event;
    return event;
}

std::string ExceptionMessage(const std::exception_ptr& exception) {
    try {
        // A null pointer skips the rethrow and ends at the general text.
        if (exception) std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        // Not a std::exception: it carries no message, so the general text below stands.
    }
    return "unknown exception";
}

bool GuardedCall(std::string_view where, const std::function<void()>& callback) {
    try {
        callback();
        return true;
    } catch (...) {
        UnhandledExceptionInfo info{std::current_exception(), {}, std::string(where)};
        info.message = ExceptionMessage(info.exception);
        ConsoleWriteLine("unhandled exception in " + info.where + ": " + info.message);
        // A second guard, since a handler's own throw would otherwise leave GuardedCall and reach
        // the loop.
        try {
            UnhandledExceptionEvent().Emit(info);
        } catch (...) {
            ConsoleWriteLine("unhandled-exception handler threw; ignored");
        }
        return false;
    }
}

}  // namespace platform
