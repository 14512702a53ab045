// An Append or a Flush on a really full file system, in a child process killed (SIGKILL) after
// each of its system calls in turn: the table the kill leaves opens with every flushed record.
// The child is traced (ptrace), so that each kill comes exactly between two calls, the only
// moments at which the file can be seen to change.

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/common/full_disk_test_support.h"
#include "foundation/tablefile/kavrin_table_file.h"
#include "foundation/tablefile/table_file_test_support.h"
#include "testsupport/test_files.h"

namespace kavrin::data {
namespace {

using Step = std::function<void(KavrinTableFile&)>;

// How the child of KillAfterCalls ended: killed as planned; at its end before the kill; unable
// to be traced; or failing before `act` or by a signal of its own.
enum class ChildEnd { Killed, Ended, Untraceable, Failed };

constexpr int kUntraceable = 3;

int Reaped(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Opens the table at `path` in a child process, takes `prepare`, then `act`, and kills the
// child once `calls` system calls of `act` have returned (0: before its first call).
ChildEnd KillAfterCalls(const std::string& path, const Step& prepare, const Step& act, int calls) {
    std::fflush(nullptr);  // nothing buffered for the child to write out again
    const pid_t child = ::fork();
    if (child < 0) return ChildEnd::Failed;
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(kUntraceable);
        KavrinTableFile table;
        try {
            table.Open(path);
            prepare(table);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "the child could not prepare the table: %s\n", error.what());
            ::_exit(1);
        }
        ::raise(SIGSTOP);  // the parent counts the calls from here
        try {
            act(table);
        } catch (const std::exception&) {
            // The failure the full disk causes; what the test looks at is the file.
        }
        ::_exit(0);  // no Close: the file is what a crash right after `act` would leave
    }
    int status = Reaped(child);
    if (!WIFSTOPPED(status)) {
        return WIFEXITED(status) && WEXITSTATUS(status) == kUntraceable ? ChildEnd::Untraceable
                                                                        : ChildEnd::Failed;
    }
    if (::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
        ::kill(child, SIGKILL);
        Reaped(child);
        return ChildEnd::Untraceable;
    }
    int returned = 0;
    bool inCall = false;  // syscall stops come in pairs: on the way in, on the way out
    int passOn = 0;       // a signal of the child's own, delivered as it resumes
    for (;;) {
        if (returned == calls) {
            ::kill(child, SIGKILL);
            Reaped(child);
            return ChildEnd::Killed;
        }
        ::ptrace(PTRACE_SYSCALL, child, nullptr, passOn);
        passOn = 0;
        status = Reaped(child);
        if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? ChildEnd::Ended : ChildEnd::Failed;
        if (WIFSIGNALED(status)) return ChildEnd::Failed;
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            returned += inCall ? 1 : 0;
            inCall = !inCall;
        } else if (WSTOPSIG(status) != SIGSTOP) {
            passOn = WSTOPSIG(status);
        }
    }
}

struct FullDiskKillCase {
    std::string name;
    int recordLength;
    int flushed;  // numbered records in the table before the child opens it
    Step prepare;
    Step act;
    std::vector<int> counts;  // what the table may hold after a kill; the last, after `act` ends
};

void PrintTo(const FullDiskKillCase& c, std::ostream* out) {
    *out << c.name;
}

class KavrinTableFullDiskKillTest : public ::testing::TestWithParam<FullDiskKillCase> {};

// A tmpfs of one page (4,096 bytes), of which the empty table takes 97.
TEST_P(KavrinTableFullDiskKillTest, AKillAtAnyMomentLeavesATableThatOpensWithEveryFlushedRecord) {
    const FullDiskKillCase& c = GetParam();
    const kavrin::testing::SmallFileSystem disk(4096);
    if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
    const std::string path = (disk.Path() / "full.dbf").string();
    testing::CreateNumberedTable(path, c.recordLength - 5);
    {
        KavrinTableFile table;
        table.Open(path);
        for (int n = 0; n < c.flushed; ++n) testing::AppendNumbered(table, n);
        table.Close();
    }
    const std::vector<std::uint8_t> before = testsupport::ReadBytes(path);

    int kills = 0;
    for (int calls = 0;; ++calls) {
        SCOPED_TRACE("killed after " + std::to_string(calls) + " calls");
        testsupport::WriteFile(path, before);
        const ChildEnd end = KillAfterCalls(path, c.prepare, c.act, calls);
        if (end == ChildEnd::Untraceable) GTEST_SKIP() << "this system lets no test trace its child (ptrace)";
        ASSERT_NE(end, ChildEnd::Failed) << "the child failed (its messages are above)";
        const bool ended = end == ChildEnd::Ended;
        const std::vector<std::uint8_t> left = testsupport::ReadBytes(path);
        const int count = left.size() < 8 ? -1 : testing::HeaderCount(left);
        if (ended) {
            EXPECT_EQ(count, c.counts.back()) << "after the child's end";
        } else {
            EXPECT_THAT(c.counts, ::testing::Contains(count));
        }
        testing::ExpectNumberedRecords(path, count);
        if (ended) break;
        ++kills;
        ASSERT_LT(calls, 10000) << "the child never came to its end";
    }
    EXPECT_GT(kills, 0);
}

// Records of 40 bytes: 99 of them and the end byte leave the page 38 bytes, and the next record
// finds 39 of the 40 it needs (its first byte takes the end byte's place). Records of 43 bytes:
// 93 fill the page exactly, and the end byte after them finds no room.
INSTANTIATE_TEST_SUITE_P(
    Tmpfs, KavrinTableFullDiskKillTest,
    ::testing::Values(FullDiskKillCase{"AnAppendThatFindsPartOfItsRoom",
                                       40,
                                       99,
                                       [](KavrinTableFile&) {},
                                       [](KavrinTableFile& table) { testing::AppendNumbered(table, 99); },
                                       {99}},
                      FullDiskKillCase{"AFlushWhoseEndByteFindsNoRoom",
                                       43,
                                       92,
                                       [](KavrinTableFile& table) { testing::AppendNumbered(table, 92); },
                                       [](KavrinTableFile& table) { table.Flush(); },
                                       {92, 93}}),
    [](const ::testing::TestParamInfo<FullDiskKillCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kavrin::data
