#pragma once

#include <functional>

namespace platform {

// A quit the person has asked for, told at once to work that blocks the main thread meanwhile
// (a login that waits on a server), which the quit command itself reaches only once the main
// thread is free again. The terminal reads its commands on a thread of its own and raises it
// there, for a quit that is the next command the main thread will take.
class QuitRequest {
public:
    QuitRequest() = delete;

    // While it lives, each Raise calls `onQuit` on the raising thread. A request stays raised
    // until it is withdrawn: every hook made meanwhile calls `onQuit` at its making, on the
    // making thread, whether or not another hook heard the request before (blocking work on
    // another thread that starts after the quit was read ends too). Its destruction waits for a
    // call under way, so that what the call reaches may go right after it: a hook must not be
    // made or destroyed under a lock that its `onQuit` takes. Made and destroyed on any thread,
    // never from within a call.
    class Hook {
    public:
        explicit Hook(std::function<void()> onQuit);
        ~Hook();
        Hook(const Hook&) = delete;
        Hook& operator=(const Hook&) = delete;

    private:
        friend class QuitRequest;
        std::function<void()> onQuit_;
    };

    // Calls every hook that lives now, in the order they were made, and keeps the request
    // raised for the hooks made later. Any thread.
    static void Raise();
    // Drops the request: the quit it stood for has been carried out.
    static void Withdraw();
};

}  // namespace platform
