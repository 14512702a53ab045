#pragma once

#include <cstddef>
#include <deque>
#include <mutex>

#include "transfer/ftp/ftp_response.h"

namespace kavrin::net::ftp {

// First-in first-out queue of reply lines between the engine's reply-reader thread and the
// thread that waits for replies. Every operation takes the queue's own lock for itself alone.
class FtpResponseQueue {
public:
    FtpResponseQueue() = default;
    FtpResponseQueue(const FtpResponseQueue&) = delete;
    FtpResponseQueue& operator=(const FtpResponseQueue&) = delete;

    void Enqueue(FtpResponse response);
    // Removes and returns the oldest line. The waiter calls it after Count() reported one;
    // on an empty queue it throws kavrin::IndexOutOfRangeException.
    FtpResponse Dequeue();
    std::size_t Count() const;

private:
    mutable std::mutex mutex_;
    std::deque<FtpResponse> items_;
};

}  // namespace kavrin::net::ftp
