#include "platform/console/command_queue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/console/terminal.h"
#include "platform/ui/quit_request.h"

namespace platform::console {
namespace {

// A quit, as the terminal reads it, raises the request when the main thread has taken every line
// before it: only then is it the next command. Anything else is no quit, or waits its turn.
TEST(CommandQueueTest, AQuitRaisesTheRequestOnlyWhenItIsTheNextCommand) {
    struct Case {
        const char* name;
        std::vector<std::string> waiting;  // lines read before and not taken yet
        std::optional<std::string> line;
        bool raises;
    };
    const Case cases[] = {
        {"quit", {}, "quit", true},
        {"quit between blanks, CR LF", {}, " \tquit \r", true},
        {"quit in quotes, which the terminal runs", {}, "\"quit\"", true},
        {"an unclosed quote, which is refused", {}, "quit \"", false},
        {"quit behind a command", {"wait 5"}, "quit", false},
        {"quit with an argument, which is refused", {}, "quit now", false},
        {"a comment", {}, "# quit", false},
        {"another command", {}, "tap \"quit\"", false},
        {"the end of the input", {}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int raised = 0;
        const QuitRequest::Hook hook([&] { ++raised; });
        CommandQueue queue(&Terminal::IsQuit);
        int wakes = 0;
        const auto wake = [&] { ++wakes; };
        for (const std::string& line : c.waiting) ASSERT_TRUE(queue.Push(line, wake));
        ASSERT_TRUE(queue.Push(c.line, wake));
        EXPECT_EQ(raised, c.raises ? 1 : 0);
        EXPECT_EQ(wakes, static_cast<int>(c.waiting.size()) + 1);
    }
}

// Once the main thread has taken the lines before it, a quit is the next command again; once the
// queue is closed (the loop has ended), nothing is taken and nothing raised.
TEST(CommandQueueTest, AQuitIsNextOnceTheLinesBeforeItAreTakenAndNothingAfterTheClose) {
    int raised = 0;
    const QuitRequest::Hook hook([&] { ++raised; });
    CommandQueue queue(&Terminal::IsQuit);
    const auto wake = [] {};
    ASSERT_TRUE(queue.Push("tap 1", wake));
    std::optional<std::string> line;
    ASSERT_TRUE(queue.Pop(line));
    EXPECT_EQ(line, "tap 1");
    EXPECT_FALSE(queue.Pop(line));
    ASSERT_TRUE(queue.Push("quit", wake));
    EXPECT_EQ(raised, 1);
    queue.Close();
    EXPECT_FALSE(queue.Push("quit", wake));
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace platform::console
