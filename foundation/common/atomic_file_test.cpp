#include "foundation/common/atomic_file.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <ostream>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/common/device_flush_test_support.h"
#include "foundation/common/errors.h"
#include "foundation/common/full_disk_test_support.h"
#include "platform/base/temp_folder.h"
#include "testsupport/test_files.h"

namespace kavrin {
namespace {

namespace fs = std::filesystem;

TEST(AtomicWriteFileTest, CreatesAndReplacesLeavingOnlyTheTarget) {
    platform::TempFolder temp;
    const std::string path = (temp.Path() / "settings.xml").string();

    AtomicWriteFile(path, std::string("first\0version", 13));
    EXPECT_EQ(testsupport::ReadFile(path), std::string("first\0version", 13));

    AtomicWriteFile(path, "second");
    EXPECT_EQ(testsupport::ReadFile(path), "second");
    AtomicWriteFile(path, "");
    EXPECT_EQ(testsupport::ReadFile(path), "");
    EXPECT_EQ(testsupport::EntryNames(temp.Path()), std::vector<std::string>{"settings.xml"});
}

// A crash between creating the temporary file and renaming it leaves it behind; the next
// save of the same file removes such leftovers, but never one a live writer holds, nor the
// files of other targets.
TEST(AtomicWriteFileTest, ASaveRemovesStaleTemporariesOfItsFileOnly) {
    platform::TempFolder temp;
    const fs::path folder = temp.Path();
    const std::vector<std::string> kept = {".other.xml.tmp-1-2-3", ".settings.xml.tmp-x",
                                           "settings.xml.tmp-1-2-3", ".settings.xml.tmp-1-2"};
    for (const std::string& name : kept) testsupport::WriteFile(folder / name, "keep");
    testsupport::WriteFile(folder / ".settings.xml.tmp-11-22-33", "left by a crash");
    testsupport::WriteFile(folder / ".settings.xml.tmp-44-55-66", "being written");
    const int live = ::open((folder / ".settings.xml.tmp-44-55-66").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);  // as the writing process holds it

    AtomicWriteFile((folder / "settings.xml").string(), std::string("new"));
    std::vector<std::string> expected = kept;
    expected.push_back(".settings.xml.tmp-44-55-66");
    expected.push_back("settings.xml");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(testsupport::EntryNames(folder), expected);
    EXPECT_EQ(testsupport::ReadFile(folder / "settings.xml"), "new");
    ::close(live);
}

TEST(AtomicWriteFileTest, ReplacementKeepsThePermissionBits) {
    platform::TempFolder temp;
    const std::string path = (temp.Path() / "login.xml").string();
    AtomicWriteFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    AtomicWriteFile(path, "new");
    EXPECT_EQ(testsupport::FileMode(path), 0640u);
}

struct Owner {
    uid_t user;
    gid_t group;
    mode_t mode;
    bool operator==(const Owner&) const = default;
};

void PrintTo(const Owner& owner, std::ostream* out) {
    *out << owner.user << ':' << owner.group << " mode " << std::oct << owner.mode << std::dec;
}

Owner OwnerOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return {info.st_uid, info.st_gid, info.st_mode & 07777};
}

// A file that another user's program rewrites (as root) stays that user's, set-ID bits
// included: they go with a change of owner, so they must come back after it. A private file
// becomes the writer's.
TEST(AtomicWriteFileTest, ReplacementKeepsTheOwnerAndGroupOfAUsualFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user takes root";
    platform::TempFolder temp;
    const std::string usual = (temp.Path() / "shared.xml").string();
    const std::string ownerOnly = (temp.Path() / "login.xml").string();
    for (const std::string& path : {usual, ownerOnly}) {
        AtomicWriteFile(path, "old");
        ASSERT_EQ(::chown(path.c_str(), 1234, 4321), 0);
        ASSERT_EQ(::chmod(path.c_str(), 06750), 0);
    }
    AtomicWriteFile(usual, "new");
    AtomicWriteFile(ownerOnly, "new", FileAccess::OwnerOnly);
    EXPECT_EQ(OwnerOf(usual), (Owner{1234, 4321, 06750}));
    EXPECT_EQ(OwnerOf(ownerOnly), (Owner{::geteuid(), ::getegid(), 0600}));
    EXPECT_EQ(testsupport::ReadFile(usual), "new");
}

// A writer that may not give the file to its owner keeps the group where it belongs to it, and
// writes the file all the same where it may keep neither.
TEST(AtomicWriteFileTest, AWriterThatMayNotKeepTheOwnerKeepsWhatItMay) {
    if (::geteuid() != 0) GTEST_SKIP() << "writing as another user takes root";
    struct Case {
        const char* name;
        std::vector<gid_t> groups;  // the writer's, besides its own 5000
        gid_t group;                // the file's afterwards
    };
    const Case cases[] = {
        {"a member of the file's group", {4321}, 4321},
        {"in other groups only", {}, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::TempFolder temp;
        ASSERT_EQ(::chown(temp.Path().c_str(), 1234, 5000), 0);
        const std::string path = (temp.Path() / "shared.xml").string();
        AtomicWriteFile(path, "old");
        ASSERT_EQ(::chown(path.c_str(), 999, 4321), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0664), 0);

        std::fflush(nullptr);  // nothing buffered for the child to write out again
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // In the folder first: a relative path needs no way through folders of root's.
            int status = 2;
            if (::chdir(temp.Path().c_str()) == 0 && ::setgroups(c.groups.size(), c.groups.data()) == 0 &&
                ::setgid(5000) == 0 && ::setuid(1234) == 0) {
                try {
                    AtomicWriteFile("shared.xml", "new");
                    status = 0;
                } catch (const IOException&) {
                    status = 1;
                }
            }
            ::_exit(status);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write failed; 2: the child could not become the writer";
        EXPECT_EQ(testsupport::ReadFile(path), "new");
        EXPECT_EQ(OwnerOf(path), (Owner{1234, c.group, 0664}));
    }
}

// A private file is the owner's alone from its first byte: under a umask that lets everybody
// read, and over an earlier version that everybody could read.
TEST(AtomicWriteFileTest, AnOwnerOnlyFileIsReadableByItsOwnerAlone) {
    platform::TempFolder temp;
    const std::string fresh = (temp.Path() / "login.xml").string();
    const std::string earlier = (temp.Path() / "bills.xml").string();
    AtomicWriteFile(earlier, "old");
    ASSERT_EQ(::chmod(earlier.c_str(), 0644), 0);

    const mode_t savedMask = ::umask(0);
    AtomicWriteFile(fresh, "number", FileAccess::OwnerOnly);
    AtomicWriteFile(earlier, "new", FileAccess::OwnerOnly);
    AtomicWriteFile((temp.Path() / "usual.xml").string(), "x");
    ::umask(savedMask);

    EXPECT_EQ(testsupport::FileMode(fresh), 0600u);
    EXPECT_EQ(testsupport::FileMode(earlier), 0600u);
    EXPECT_EQ(testsupport::ReadFile(earlier), "new");
    EXPECT_EQ(testsupport::FileMode((temp.Path() / "usual.xml").string()), 0666u);
}

TEST(AtomicWriteFileTest, FailuresRaiseAndLeaveNothingBehind) {
    platform::TempFolder temp;
    EXPECT_THROW(AtomicWriteFile((temp.Path() / "missing" / "f.txt").string(), "x"), IOException);
    fs::create_directory(temp.Path() / "folder");
    EXPECT_THROW(AtomicWriteFile((temp.Path() / "folder").string(), "x"), IOException);
    EXPECT_THROW(AtomicWriteFile("", "x"), IOException);
    EXPECT_EQ(testsupport::EntryNames(temp.Path()), std::vector<std::string>{"folder"});
    EXPECT_TRUE(fs::is_empty(temp.Path() / "folder"));
}

// A write that breaks off half-way (here: the file-size limit) must not cost the old content.
TEST(AtomicWriteFileTest, AWriteThatFailsHalfWayKeepsTheOldFile) {
    platform::TempFolder temp;
    const std::string path = (temp.Path() / "cache.xml").string();
    AtomicWriteFile(path, "old content");

    bool raised = false;
    {
        const testing::FileSizeLimit limit(4096);
        try {
            AtomicWriteFile(path, std::string(100000, 'n'));
        } catch (const IOException&) {
            raised = true;
        }
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(testsupport::ReadFile(path), "old content");
    EXPECT_EQ(testsupport::EntryNames(temp.Path()), std::vector<std::string>{"cache.xml"});
}

// Each flush of a replacement takes one rule: one that a signal interrupts is made again, EINVAL
// (no flush support) passes, and any other error fails the write, before the rename with the
// old content in place, after it (the folder's flush) with the new one.
TEST(AtomicWriteFileTest, FlushesRetryInterruptsPassUnsupportedAndFailOtherwise) {
    using testing::FlushOf;
    constexpr int kAlways = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        FlushOf of;
        int error;
        int times;
        bool fails;
        const char* left;  // the content at the path afterwards
    };
    const Case cases[] = {
        {"file interrupted once", FlushOf::Files, EINTR, 1, false, "new"},
        {"file without flush support", FlushOf::Files, EINVAL, kAlways, false, "new"},
        {"file flush failing", FlushOf::Files, EIO, kAlways, true, "old"},
        {"folder interrupted once", FlushOf::Folders, EINTR, 1, false, "new"},
        {"folder without flush support", FlushOf::Folders, EINVAL, kAlways, false, "new"},
        {"folder flush failing", FlushOf::Folders, EIO, kAlways, true, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::TempFolder temp;
        const std::string path = (temp.Path() / "cache.xml").string();
        AtomicWriteFile(path, "old");
        bool failed = false;
        {
            const testing::FailingFlushes flushes(c.of, c.error, c.times);
            try {
                AtomicWriteFile(path, "new");
            } catch (const IOException& error) {
                failed = true;
                EXPECT_THAT(error.what(), ::testing::HasSubstr(std::strerror(c.error)));
            }
            EXPECT_GE(flushes.Failed(), 1) << "no flush was made";
        }
        EXPECT_EQ(failed, c.fails);
        EXPECT_EQ(testsupport::ReadFile(path), c.left);
        EXPECT_EQ(testsupport::EntryNames(temp.Path()), std::vector<std::string>{"cache.xml"});
    }
}

// Content written piece by piece: the target keeps its old content until the commit, which
// hands back the new file open for reading and writing; one dropped without a commit leaves
// nothing of itself.
TEST(AtomicFileReplacementTest, TheTargetChangesAtTheCommitOnly) {
    platform::TempFolder temp;
    const std::string path = (temp.Path() / "table.dbf").string();
    AtomicWriteFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    {
        AtomicFileReplacement dropped(path);
        dropped.Write("never", 5);
    }
    EXPECT_EQ(testsupport::ReadFile(path), "old");
    EXPECT_EQ(testsupport::EntryNames(temp.Path()), std::vector<std::string>{"table.dbf"});

    AtomicFileReplacement replacement(path);
    replacement.Write("new ", 4);
    replacement.Write("content", 7);
    EXPECT_EQ(testsupport::ReadFile(path), "old");
    EXPECT_EQ(replacement.TakeDescriptor(), -1) << "before the commit";
    replacement.Commit();
    EXPECT_TRUE(replacement.Replaced());
    const int fd = replacement.TakeDescriptor();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(replacement.TakeDescriptor(), -1) << "taken once";
    EXPECT_EQ(testsupport::ReadFile(path), "new content");
    EXPECT_EQ(testsupport::FileMode(path), 0640u);
    EXPECT_EQ(testsupport::EntryNames(temp.Path()), std::vector<std::string>{"table.dbf"});
    char head[3] = {};
    ASSERT_EQ(::pread(fd, head, 3, 0), 3);
    EXPECT_EQ(std::string(head, 3), "new");
    ASSERT_EQ(::pwrite(fd, "N", 1, 0), 1);
    ::close(fd);
    EXPECT_EQ(testsupport::ReadFile(path), "New content");
}

}  // namespace
}  // namespace kavrin
