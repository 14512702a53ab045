#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

// A thread of the program. Its body never lets an exception escape: one that does is written
// to the console and reported through UnhandledExceptionEvent, and the thread ends.
// A background thread does not keep the process alive: when its object goes away unjoined it
// is detached; a foreground thread is joined then.
class Thread {
public:
    explicit Thread(std::function<void()> body, std::string name = {}, bool background = true);
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    void Start();
    // Waits until the body has finished. On the main thread it serves main-thread hand-offs
    // while waiting, so a body that hands work to the main thread cannot dead-lock the join.
    void Join();
    bool IsStarted() const;
    bool IsFinished() const;
    bool IsBackground() const { return background_; }
    const std::string& Name() const { return name_; }

    // Waits for every started platform thread (tests, before they tear the application down).
    static void JoinAll();
    // Sleeps the calling thread on the real clock.
    static void Sleep(double seconds);

private:
    struct State;
    std::shared_ptr<State> state_;
    std::string name_;
    bool background_;
};

}  // namespace platform
