#include "foundation/common/atomic_file.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "foundation/common/errors.h"
#include "platform/base/temp_folder.h"

namespace kavrin {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicWriteFileTest, CreatesAndReplacesLeavingOnlyTheTarget) {
    platform::TempFolder temp;
    const std::string path = (temp.Path() / "settings.xml").string();

    AtomicWriteFile(path, std::string("first\0version", 13));
    EXPECT_EQ(Slurp(path), std::string("first\0version", 13));

    AtomicWriteFile(path, "second");
    EXPECT_EQ(Slurp(path), "second");
    AtomicWriteFile(path, "");
    EXPECT_EQ(Slurp(path), "");
    EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{"settings.xml"});
}

TEST(AtomicWriteFileTest, ReplacementKeepsThePermissionBits) {
    platform::TempFolder temp;
    const std::string path = (temp.Path() / "login.xml").string();
    AtomicWriteFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    AtomicWriteFile(path, "new");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(AtomicWriteFileTest, FailuresRaiseAndLeaveNothingBehind) {
    platform::TempFolder temp;
    EXPECT_THROW(AtomicWriteFile((temp.Path() / "missing" / "f.txt").string(), "x"), IOException);
    fs::create_directory(temp.Path() / "folder");
    EXPECT_THROW(AtomicWriteFile((temp.Path() / "folder").string(), "x"), IOException);
    EXPECT_THROW(AtomicWriteFile("", "x"), IOException);
    EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{"folder"});
    EXPECT_TRUE(fs::is_empty(temp.Path() / "folder"));
}

// A write that breaks off half-way (here: the file-size limit) must not cost the old content.
TEST(AtomicWriteFileTest, AWriteThatFailsHalfWayKeepsTheOldFile) {
    platform::TempFolder temp;
    const std::string path = (temp.Path() / "cache.xml").string();
    AtomicWriteFile(path, "old content");

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    try {
        AtomicWriteFile(path, std::string(100000, 'n'));
    } catch (const IOException&) {
        raised = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_TRUE(raised);
    EXPECT_EQ(Slurp(path), "old content");
    EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{"cache.xml"});
}

}  // namespace
}  // namespace kavrin
