/*
 * Exercises the reply queue first on one thread, for order and the empty case, and then with a
 * reader and a waiter running at once.
 */
#include "transfer/ftp/ftp_response_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "foundation/common/errors.h"

namespace kavrin::net::ftp {
namespace {

TEST(FtpResponseQueueTest, EntriesComeOutInTheOrderTheyWentIn) {
    FtpResponseQueue queue;
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_THROW(queue.Dequeue(), IndexOutOfRangeException);
    for (const char* line : {"150 Opening", "226 Done", "221 Bye"}) queue.Enqueue(FtpResponse(line));
    EXPECT_EQ(queue.Count(), 3u);
    EXPECT_EQ(queue.Dequeue().RawText(), "150 Opening");
    // Added while two older lines still wait, so it must come out after both.
    queue.Enqueue(FtpResponse("200 Later"));
    EXPECT_EQ(queue.Dequeue().RawText(), "226 Done");
    EXPECT_EQ(queue.Dequeue().RawText(), "221 Bye");
    EXPECT_EQ(queue.Dequeue().RawText(), "200 Later");
    EXPECT_EQ(queue.Count(), 0u);
}

// The engine's pattern: a reader thread enqueues while the waiter polls Count and dequeues.
TEST(FtpResponseQueueTest, ReaderAndWaiterOnTwoThreadsKeepTheOrder) {
    constexpr int kLines = 20000;
    FtpResponseQueue queue;
    std::thread reader([&] {
        for (int i = 0; i < kLines; ++i) {
            queue.Enqueue(FtpResponse("200 " + std::to_string(i)));
            if (i % 1000 == 0) std::this_thread::yield();
        }
    });
    int next = 0;
    bool inOrder = true;
    while (next < kLines) {
        if (queue.Count() == 0) {
            std::this_thread::yield();
            continue;
        }
        // A non-zero Count guarantees a line here because this is the only thread that dequeues.
        const FtpResponse line = queue.Dequeue();
        // The line "200 7" has the text "7", so the text is the line's sequence number.
        inOrder = inOrder && line.Text() == std::to_string(next);
        ++next;
    }
    // Destroying a std::thread that is still joinable would terminate the program.
    reader.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(queue.Count(), 0u);
}

}  // namespace
}  // namespace kavrin::net::ftp
