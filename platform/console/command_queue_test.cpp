#include "platform/console/command_queue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/console/terminal.h"
#include "platform/ui/quit_request.h"

namespace platform::console {
namespace {

// A quit request stays raised until the quit is carried out: each case withdraws its own.
struct WithdrawnAtEnd {
    ~WithdrawnAtEnd() { QuitRequest::Withdraw(); }
};

// A quit, as the terminal reads it, raises the request when the main thread has taken every
// command before it: only then is it the next command. Blank lines and comments are no commands.
// Anything else is no quit, or waits its turn.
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
        {"quit behind an empty line", {""}, "quit", true},
        {"quit behind blanks and a comment", {" \t\r", "# slow login", "  # again"}, "quit", true},
        {"quit behind a comment and a command", {"# then", "tap 1", ""}, "quit", false},
        {"quit with an argument, which is refused", {}, "quit now", false},
        {"a comment", {}, "# quit", false},
        {"another command", {}, "tap \"quit\"", false},
        {"the end of the input", {}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WithdrawnAtEnd withdrawn;
        int raised = 0;
        const QuitRequest::Hook hook([&] { ++raised; });
        CommandQueue queue(&Terminal::IsQuit, &Terminal::DoesNothing);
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
    const WithdrawnAtEnd withdrawn;
    int raised = 0;
    const QuitRequest::Hook hook([&] { ++raised; });
    CommandQueue queue(&Terminal::IsQuit, &Terminal::DoesNothing);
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

// The main thread takes the blank lines and comments before a quit as it takes commands: what is
// left before the quit counts, whatever it was.
TEST(CommandQueueTest, LinesThatDoNothingCountNeitherWaitingNorTaken) {
    const WithdrawnAtEnd withdrawn;
    int raised = 0;
    const QuitRequest::Hook hook([&] { ++raised; });
    CommandQueue queue(&Terminal::IsQuit, &Terminal::DoesNothing);
    const auto wake = [] {};
    for (const char* line : {"# a", "tap 1", "", "wait 1", "# b"}) ASSERT_TRUE(queue.Push(line, wake));
    std::optional<std::string> line;
    for (const char* taken : {"# a", "tap 1", ""}) {
        ASSERT_TRUE(queue.Pop(line));
        EXPECT_EQ(line, taken);
    }
    ASSERT_TRUE(queue.Push("quit", wake));
    EXPECT_EQ(raised, 0) << "wait 1 is still to run";
    ASSERT_TRUE(queue.Pop(line));
    EXPECT_EQ(raised, 1) << "taking wait 1 leaves the quit next, \"# b\" before it";
    ASSERT_TRUE(queue.Pop(line));
    ASSERT_TRUE(queue.Pop(line));
    EXPECT_EQ(line, "quit");
    EXPECT_EQ(raised, 1);
    ASSERT_TRUE(queue.Push("quit", wake));
    EXPECT_EQ(raised, 2);
}

// A quit read before the main thread took the last command before it (pasted with a tap) is the
// next command from the moment that command is taken: the request is raised then, once. A quit
// behind a command not taken yet waits for it.
TEST(CommandQueueTest, TakingTheLastCommandBeforeAQuitReadWithItRaisesTheRequest) {
    struct Case {
        const char* name;
        std::vector<std::optional<std::string>> lines;  // all read before the first is taken
        std::vector<int> raisedAfterEachPop;
    };
    const Case cases[] = {
        {"tap and quit", {"tap 1", "quit"}, {1, 1}},
        {"tap, a blank line and quit", {"tap 1", "", "quit"}, {1, 1, 1}},
        {"tap, blanks and a comment, quit", {"tap 1", " \t\r", "# held", "quit"}, {1, 1, 1, 1}},
        {"a blank line, tap and quit", {"", "tap 1", "quit"}, {0, 1, 1}},
        {"quit behind two commands", {"tap 1", "help", "quit"}, {0, 1, 1}},
        {"a comment that names quit", {"tap 1", "# quit"}, {0, 0}},
        {"a command after the quit", {"tap 1", "quit", "back"}, {1, 1, 1}},
        {"the end of the input", {"tap 1", std::nullopt}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WithdrawnAtEnd withdrawn;
        int raised = 0;
        const QuitRequest::Hook hook([&] { ++raised; });
        CommandQueue queue(&Terminal::IsQuit, &Terminal::DoesNothing);
        for (const auto& line : c.lines) ASSERT_TRUE(queue.Push(line, [] {}));
        ASSERT_EQ(raised, 0) << "every quit has a command before it";
        std::optional<std::string> line;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            ASSERT_TRUE(queue.Pop(line));
            EXPECT_EQ(line, c.lines[i]);
            EXPECT_EQ(raised, c.raisedAfterEachPop[i]) << "after taking line " << i;
        }
        EXPECT_FALSE(queue.Pop(line));
    }
}

// A quit read between the command that will block and the moment that command makes its hook is
// not lost, and neither is one that another hook heard first: every hook made until the quit is
// carried out (withdrawn) hears it at its making, a wait on another thread as much as the one
// that blocks the main thread. A hook made after the withdrawal hears nothing.
TEST(QuitRequestTest, ARaisedRequestReachesEveryHookMadeUntilItIsWithdrawn) {
    const WithdrawnAtEnd withdrawn;
    CommandQueue queue(&Terminal::IsQuit, &Terminal::DoesNothing);
    ASSERT_TRUE(queue.Push("quit", [] {}));
    int first = 0;
    int second = 0;
    {
        const QuitRequest::Hook hook([&] { ++first; });
        EXPECT_EQ(first, 1) << "made after the quit, it hears it at once";
        const QuitRequest::Hook next([&] { ++second; });
        EXPECT_EQ(second, 1) << "another hook's hearing it does not use it up";
        QuitRequest::Raise();
        EXPECT_EQ(first, 2);
        EXPECT_EQ(second, 2);
    }
    {
        const QuitRequest::Hook later([&] { ++first; });
        EXPECT_EQ(first, 3) << "still raised for a hook made after the others have gone";
    }

    QuitRequest::Withdraw();
    const QuitRequest::Hook afterTheQuit([&] { ++first; });
    EXPECT_EQ(first, 3) << "the quit was carried out before this hook";
}

}  // namespace
}  // namespace platform::console
