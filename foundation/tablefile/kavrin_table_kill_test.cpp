// Insert and Pack in a child process killed (SIGKILL) at seeded random moments: the table the
// kill leaves is then, byte for byte, the table before the edit or the table after it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "foundation/tablefile/kavrin_table_file.h"
#include "foundation/tablefile/table_file_test_support.h"
#include "platform/base/temp_folder.h"
#include "testsupport/test_files.h"

namespace kavrin::data {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using FileBytes = std::vector<unsigned char>;

// NAME C(30) and QTY N(8): records of 39 bytes, half a megabyte of them, so that an edit
// takes long enough for kills to land inside it.
constexpr int kRecords = 12'000;
constexpr std::size_t kDataStart = 33 + 2 * 32;
constexpr std::size_t kRecordLength = 39;
constexpr int kInsertBefore = 1'000;  // record number, counting from 1

std::string Record(std::string name, std::int32_t quantity) {
    name.resize(30, ' ');
    std::string number = std::to_string(quantity);
    return ' ' + name + std::string(8 - number.size(), ' ') + number;
}

void SetCount(FileBytes& bytes, std::uint32_t count) {
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<unsigned char>(count >> (8 * i));
}

// A table of kRecords records, every third of them marked deleted when `withDeleted`,
// written byte by byte from the layout.
FileBytes MakeTable(bool withDeleted) {
    FileBytes bytes(32, 0);
    bytes[0] = 3;
    bytes[1] = 24;  // the date of the last update: 17 May 2024
    bytes[2] = 5;
    bytes[3] = 17;
    SetCount(bytes, kRecords);
    bytes[8] = kDataStart;
    bytes[10] = kRecordLength;
    const auto field = [&](const std::string& name, char type, int offset, int length) {
        FileBytes descriptor(32, 0);
        std::copy(name.begin(), name.end(), descriptor.begin());
        descriptor[11] = static_cast<unsigned char>(type);
        descriptor[12] = static_cast<unsigned char>(offset);
        descriptor[16] = static_cast<unsigned char>(length);
        bytes.insert(bytes.end(), descriptor.begin(), descriptor.end());
    };
    field("NAME", 'C', 1, 30);
    field("QTY", 'N', 31, 8);
    bytes.push_back(0x0D);
    for (int i = 0; i < kRecords; ++i) {
        std::string record = Record("record " + std::to_string(i), i);
        if (withDeleted && i % 3 == 0) record[0] = '*';
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    bytes.push_back(0x1A);
    return bytes;
}

// What the edits make of `before`, built from the layout alone.
FileBytes Inserted(const FileBytes& before, const std::string& record) {
    const auto at = before.begin() + kDataStart + (kInsertBefore - 1) * kRecordLength;
    FileBytes after(before.begin(), at);
    after.insert(after.end(), record.begin(), record.end());
    after.insert(after.end(), at, before.begin() + kDataStart + kRecords * kRecordLength);
    after.push_back(0x1A);
    SetCount(after, kRecords + 1);
    return after;
}

FileBytes Packed(const FileBytes& before) {
    FileBytes after(before.begin(), before.begin() + kDataStart);
    std::uint32_t kept = 0;
    for (std::size_t r = 0; r < kRecords; ++r) {
        const auto record = before.begin() + static_cast<std::ptrdiff_t>(kDataStart + r * kRecordLength);
        if (*record == '*') continue;
        after.insert(after.end(), record, record + kRecordLength);
        ++kept;
    }
    after.push_back(0x1A);
    SetCount(after, kept);
    return after;
}

// One edit in a child process. The child says 'r' on the pipe once the table is open and the
// edit is about to start, and 'd' once it is done.
class EditChild {
public:
    EditChild(const fs::path& path, const std::function<void(KavrinTableFile&)>& edit) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            int status = 1;
            try {
                KavrinTableFile table;
                table.Open(path.string());
                if (::write(fds[1], "r", 1) == 1) {
                    edit(table);
                    status = ::write(fds[1], "d", 1) == 1 ? 0 : 1;
                }
            } catch (const std::exception& error) {
                std::fprintf(stderr, "the edit failed: %s\n", error.what());
            }
            ::_exit(status);
        }
        ::close(fds[1]);
        pipe_ = fds[0];
    }
    ~EditChild() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            End();
        }
        if (pipe_ >= 0) ::close(pipe_);
    }
    EditChild(const EditChild&) = delete;
    EditChild& operator=(const EditChild&) = delete;

    bool Started() const { return pid_ > 0 && pipe_ >= 0; }

    // Waits at most `bound` for the child's next word; false when none came in time.
    bool Said(char word, std::chrono::nanoseconds bound) {
        pollfd entry{pipe_, POLLIN, 0};
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(bound);
        const timespec timeout{seconds.count(), (bound - seconds).count()};
        if (::ppoll(&entry, 1, &timeout, nullptr) != 1) return false;
        char got = 0;
        return ::read(pipe_, &got, 1) == 1 && got == word;
    }

    // Kills the child and waits for its end; true when the kill is what ended it.
    bool Kill() {
        ::kill(pid_, SIGKILL);
        return End() == -SIGKILL;
    }

    // Waits for the child's end: its exit status, or minus the signal that ended it.
    int End() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
    }

private:
    pid_t pid_ = -1;
    int pipe_ = -1;
};

std::string Described(const FileBytes& bytes) {
    if (bytes.size() < 8) return std::to_string(bytes.size()) + " bytes";
    const std::uint32_t count =
        bytes[4] | bytes[5] << 8 | bytes[6] << 16 | static_cast<std::uint32_t>(bytes[7]) << 24;
    return std::to_string(bytes.size()) + " bytes, header count " + std::to_string(count);
}

// The whole file, into a buffer used again and again: a fresh megabyte after every kill would
// grow the memory that each fork copies.
const FileBytes& Contents(const fs::path& path, FileBytes& bytes) {
    bytes.resize(static_cast<std::size_t>(fs::file_size(path)));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

struct KillCase {
    std::string name;
    bool withDeleted;
    std::function<void(KavrinTableFile&)> edit;
    std::function<FileBytes(const FileBytes&)> expected;
};

void PrintTo(const KillCase& c, std::ostream* out) {
    *out << c.name;
}

class KavrinTableKillTest : public ::testing::TestWithParam<KillCase> {};

// Half the kills come anywhere in the edit, half late in it, around the rename of the new table
// over the old one. Every table left is the old one or the new one; some must be old, or no
// kill came in time to prove anything.
TEST_P(KavrinTableKillTest, AnEditKilledAtAnyMomentLeavesTheOldTableOrTheNewOne) {
    const KillCase& c = GetParam();
    constexpr int kKills = 30;
    std::mt19937 random(44);
    platform::TempFolder folder;
    const fs::path path = folder.Path() / "table.dbf";
    const FileBytes before = MakeTable(c.withDeleted);
    const FileBytes after = c.expected(before);
    FileBytes buffer;
    buffer.reserve(std::max(before.size(), after.size()));

    // Uninterrupted, the edit writes exactly the new table; the middle of three runs sets the
    // span the kills are drawn from.
    std::vector<std::chrono::nanoseconds> runs;
    for (int run = 0; run < 3; ++run) {
        testing::WriteFile(path, before);
        EditChild child(path, c.edit);
        ASSERT_TRUE(child.Started());
        ASSERT_TRUE(child.Said('r', std::chrono::seconds(10)));
        const auto start = Clock::now();
        ASSERT_TRUE(child.Said('d', std::chrono::seconds(30)));
        runs.push_back(Clock::now() - start);
        ASSERT_EQ(child.End(), 0);
        const FileBytes& written = Contents(path, buffer);
        ASSERT_EQ(written, after) << Described(written) << "; expected " << Described(after);
    }
    std::sort(runs.begin(), runs.end());
    // A busy machine makes some edits quicker than others: an edit that ends before its kill
    // shortens the span, so that the kills keep landing inside the edit.
    auto span = runs[1];

    int kills = 0;
    int old = 0;
    for (int round = 1; kills < kKills && round <= 6 * kKills; ++round) {
        testing::WriteFile(path, before);
        const bool anywhere = round % 2 == 1;
        const double fraction = std::uniform_real_distribution<double>(anywhere ? 0.0 : 0.6, 1.05)(random);
        EditChild child(path, c.edit);
        ASSERT_TRUE(child.Started());
        ASSERT_TRUE(child.Said('r', std::chrono::seconds(10)));
        const auto start = Clock::now();
        if (child.Said('d', std::chrono::duration_cast<std::chrono::nanoseconds>(fraction * span))) {
            span = std::min(span, std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start));
            EXPECT_EQ(child.End(), 0);
        } else {
            kills += child.Kill() ? 1 : 0;
        }
        const FileBytes& left = Contents(path, buffer);
        old += left == before ? 1 : 0;
        EXPECT_TRUE(left == before || left == after)
            << "round " << round << ", killed at " << fraction << " of the edit: " << Described(left)
            << "; before " << Described(before) << ", after " << Described(after);
    }
    EXPECT_EQ(kills, kKills);
    EXPECT_GT(old, 0) << "no kill came before the new table was in place";

    // A kill leaves the new table's temporary file at most; the next edit removes it.
    KavrinTableFile table;
    table.Open(path.string());
    c.edit(table);
    table.Close();
    EXPECT_EQ(testsupport::EntryNames(folder.Path()), std::vector<std::string>{"table.dbf"});
}

INSTANTIATE_TEST_SUITE_P(Edits, KavrinTableKillTest,
                         ::testing::Values(KillCase{"Insert", false,
                                                    [](KavrinTableFile& table) {
                                                        table.GoTo(kInsertBefore);
                                                        table.SetText("NAME", "inserted");
                                                        table.SetInt("QTY", -1);
                                                        table.Insert();
                                                    },
                                                    [](const FileBytes& before) {
                                                        return Inserted(before, Record("inserted", -1));
                                                    }},
                                           KillCase{"Pack", true,
                                                    [](KavrinTableFile& table) { table.Pack(); }, Packed}),
                         [](const ::testing::TestParamInfo<KillCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kavrin::data
