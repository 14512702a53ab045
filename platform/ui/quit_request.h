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

    // While it lives, each Raise calls `onQuit` on the raising thread. A request that no hook
    // heard (raised while none lived: the blocking work had not made its hook yet) is kept
    // for the next hook made, whose making calls `onQuit` on the making thread. Its destruction
    // waits for a call under way, so that what the call reaches may go right after it. Made and
    // destroyed on any thread, never from within a call.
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

    // Calls every hook that lives now, in the order they were made; with none, keeps the
    // request for the next one. Any thread.
    static void Raise();
    // Drops a request that no hook heard: the quit it stood for has been carried out.
    static void Withdraw();
};

}  // namespace platform
