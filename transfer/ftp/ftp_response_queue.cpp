/*
 * Passes reply lines between threads through a deque that each operation locks for its own
 * duration, adding at the back and taking from the front.
 */
#include "transfer/ftp/ftp_response_queue.h"

#include "foundation/common/errors.h"
#include "transfer/ftp/texts.h"

namespace kavrin::net::ftp {

void FtpResponseQueue::Enqueue(FtpResponse response) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(response));
}

FtpResponse FtpResponseQueue::Dequeue() {
    std::lock_guard lock(mutex_);
    // Checked under the same lock as the removal, so no other caller can empty the queue in
    // between.
    if (items_.empty()) throw IndexOutOfRangeException(texts::kQueueEmpty);
    FtpResponse response = std::move(items_.front());
    items_.pop_front();
    return response;
}

std::size_t FtpResponseQueue::Count() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

}  // namespace kavrin::net::ftp
