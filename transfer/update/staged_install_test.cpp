#include "transfer/update/staged_install.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/fs.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/common/errors.h"
#include "platform/base/folders.h"
#include "platform/base/temp_folder.h"
#include "testsupport/test_files.h"
#include "transfer/update/other_device_test_support.h"
#include "transfer/update/unchangeable_test_support.h"
#include "transfer/update/update_record.h"
#include "transfer/update/update_sync.h"

namespace kavrin::pova::orlen {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

TEST(StagedInstallTest, TheStagedFileReplacesTheTargetAndLeavesNothingBehind) {
    platform::TempFolder folder;
    const fs::path staged = folder.Path() / "staging/g/data/business.xml";
    const fs::path target = folder.Path() / "Documents/data/business.xml";
    WriteFile(staged, "new catalogue");
    WriteFile(target, "old catalogue, longer than the new one");
    WriteFile(folder.Path() / "Documents/data/halls.xml", "halls");

    InstallStagedFile(staged, target);
    EXPECT_EQ(ReadFile(target), "new catalogue");
    EXPECT_FALSE(fs::exists(staged));
    EXPECT_EQ(testsupport::EntryNames(target.parent_path()),
              (std::vector<std::string>{"business.xml", "halls.xml"}))
        << "no temporary file";
}

// Each folder made for a target is private, and its name is on the device before a file moves
// into it: its parent is flushed right after it is made. The file moved is the staged one.
TEST(StagedInstallTest, MissingFoldersOfTheTargetAreMadePrivateAndFlushedBeforeTheMove) {
    platform::TempFolder folder;
    const fs::path documents = folder.Path() / "Documents";
    const fs::path staged = folder.Path() / "staging/g/data/detail/business_VA2007.xml";
    const fs::path target = documents / "data/detail/business_VA2007.xml";
    WriteFile(staged, "detail");
    ::chmod(staged.c_str(), 0600);
    const auto identity = FileIdentity::Of(staged);
    fs::create_directories(documents);
    // What each flush found: its folder, and what the folder made before it held by then.
    std::vector<std::pair<fs::path, std::vector<std::string>>> flushes;
    SetSyncObserver([&](const fs::path& path) { flushes.emplace_back(path, testsupport::EntryNames(path)); });
    InstallStagedFile(staged, target);
    SetSyncObserver(nullptr);

    EXPECT_EQ(ReadFile(target), "detail");
    EXPECT_EQ(FileIdentity::Of(target), identity);
    using Flushes = std::vector<std::pair<fs::path, std::vector<std::string>>>;
    EXPECT_EQ(flushes, (Flushes{{documents, {"data"}}, {documents / "data", {"detail"}}}));
    for (const fs::path& made : {documents / "data", documents / "data/detail"})
        EXPECT_EQ(testsupport::FileMode(made), 0700U) << made;
    EXPECT_EQ(testsupport::FileMode(target), 0600U);
}

TEST(StagedInstallTest, AFailedInstallLeavesTheTargetAndTheStagedFileAsTheyWere) {
    platform::TempFolder folder;
    const fs::path staged = folder.Path() / "staging/g/data/business.xml";
    const fs::path target = folder.Path() / "Documents/data/business.xml";
    WriteFile(staged, "new catalogue");
    fs::create_directories(target / "in-the-way");  // a folder where the file belongs
    EXPECT_THROW(InstallStagedFile(staged, target), IOException);
    EXPECT_TRUE(fs::is_directory(target / "in-the-way"));
    EXPECT_EQ(ReadFile(staged), "new catalogue");

    EXPECT_THROW(
        InstallStagedFile(folder.Path() / "staging/missing.xml", folder.Path() / "Documents/data/x.xml"),
        IOException);
    EXPECT_FALSE(fs::exists(folder.Path() / "Documents/data/x.xml"));
    EXPECT_THROW(SyncFolder(folder.Path() / "no-such-folder"), IOException);
    EXPECT_NO_THROW(SyncFolder(target.parent_path()));
}

// Every place is looked at before anything moves: a folder where a file goes, and anything but a
// folder (or a link to one) where a folder goes, within what is there and within the install.
TEST(StagedInstallTest, APlaceThatCannotTakeItsFileIsSeenBeforeTheInstall) {
    platform::TempFolder folder;
    const fs::path documents = folder.Path() / "Documents";
    WriteFile(documents / "data/a.xml", "a file");
    fs::create_directories(documents / "data/folder.xml");
    fs::create_directories(documents / "elsewhere");
    fs::create_symlink(documents / "elsewhere", documents / "data/link");
    fs::create_symlink(documents / "nowhere", documents / "data/dangling");
    struct Case {
        std::vector<fs::path> targets;
        std::string obstacle;  // empty: the way is free
    };
    const Case cases[] = {
        {{documents / "data/a.xml", documents / "data/new/b.xml", documents / "data/link/c.xml"}, ""},
        {{documents / "data/dangling", documents / "new/data/x.xml"}, ""},
        {{documents / "data/b.xml", documents / "data/folder.xml"}, "安装位置已有同名文件夹："},
        {{documents / "data/a.xml/x.xml"}, "所需文件夹的位置已有同名文件："},
        {{documents / "data/dangling/x.xml"}, "所需文件夹的位置已有同名文件："},
        {{documents / "data/n/c.xml", documents / "data/n/c.xml/x.xml"},
         "所需文件夹的位置将安装本次更新的另一个文件："},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targets.back());
        if (c.obstacle.empty()) {
            EXPECT_NO_THROW(CheckInstallTargets(documents, c.targets));
            continue;
        }
        try {
            CheckInstallTargets(documents, c.targets);
            ADD_FAILURE() << "no obstacle seen";
        } catch (const InstallBlocked& blocked) {
            EXPECT_TRUE(std::string(blocked.what()).starts_with(c.obstacle)) << blocked.what();
        }
    }
    EXPECT_EQ(testsupport::EntryNames(documents / "data"),
              (std::vector<std::string>{"a.xml", "dangling", "folder.xml", "link"}))
        << "nothing made or moved";
}

// Whether a rename can take each place is looked at too: the folder where its name is made, for
// the user the client runs as, and a file in its place only for what stops a rename over it.
TEST(StagedInstallTest, APlaceNoRenameCanTakeIsSeenBeforeTheInstallAndAReadOnlyFileIsNot) {
    platform::TempFolder folder;
    const fs::path documents = folder.Path() / "Documents";
    WriteFile(documents / "data/a.xml", "a");
    WriteFile(documents / "data/read-only.xml", "r");
    ::chmod((documents / "data/read-only.xml").c_str(), 0444);
    WriteFile(documents / "data/sub/b.xml", "b");
    WriteFile(documents / "data/z.xml", "z");
    WriteFile(documents / "data/log/y.xml", "y");
    unchangeable::Place sub(documents / "data/sub");
    unchangeable::Place z(documents / "data/z.xml");
    // An append-only folder takes new names but lets none be replaced.
    const bool appendOnly = unchangeable::SetFlags(documents / "data/log", FS_APPEND_FL, true);
    struct Case {
        fs::path target;
        std::string obstacle;  // empty: the way is free
        bool applies;
    };
    const Case cases[] = {
        {documents / "data/a.xml", "", true},
        {documents / "data/read-only.xml", "", true},
        {documents / "data/sub/b.xml", "安装位置所在的文件夹无法写入：Documents/data/sub", sub.Works()},
        {documents / "data/sub/new/c.xml", "安装位置所在的文件夹无法写入：Documents/data/sub", sub.Works()},
        {documents / "data/z.xml", "安装位置的文件已设为不可更改：Documents/data/z.xml", z.Works()},
        {documents / "data/log/new.xml", "", appendOnly},
        {documents / "data/log/y.xml", "安装位置所在的文件夹无法写入：Documents/data/log", appendOnly},
    };
    const platform::ScopedFolders home(folder.Path(), platform::Folders::Bundle());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        if (!c.applies) continue;
        const std::vector<fs::path> targets{documents / "data/a.xml", c.target};
        if (c.obstacle.empty()) {
            EXPECT_NO_THROW(CheckInstallTargets(documents, targets));
            continue;
        }
        try {
            CheckInstallTargets(documents, targets);
            ADD_FAILURE() << "no obstacle seen";
        } catch (const InstallBlocked& blocked) {
            EXPECT_EQ(blocked.what(), c.obstacle);
        }
    }
    if (appendOnly) unchangeable::SetFlags(documents / "data/log", FS_APPEND_FL, false);
    if (!sub.Works() || !z.Works()) GTEST_SKIP() << "no place here can be made unchangeable";
}

// A read-only mount (here a bind mount of the home's data folder, in a mount namespace of a child
// of its own) refuses an install into it before anything moves.
TEST(StagedInstallTest, AFolderOnAReadOnlyMountIsSeenBeforeTheInstall) {
    platform::TempFolder folder;
    const fs::path documents = folder.Path() / "Documents";
    WriteFile(documents / "data/a.xml", "a");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const fs::path data = documents / "data";
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(data.c_str(), data.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, data.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            ::_exit(2);  // no mount can be made here
        try {
            CheckInstallTargets(documents, {data / "a.xml"});
        } catch (const InstallBlocked&) {
            ::_exit(0);
        } catch (...) {
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "this user may not make mounts";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the read-only folder was taken for one that can be written";
}

// Where the staged file lies on another file system than its place, the file is copied; a copy
// that fails is told as the update tells a file it cannot write, from the home on.
TEST(StagedInstallTest, AnInstallAcrossFileSystemsCopiesTheFileAndTellsItsFailureInTheUpdatesWords) {
    platform::TempFolder folder;
    const other_device::Folder elsewhere(folder.Path(), "halvex-staging");
    if (!elsewhere.Works()) GTEST_SKIP() << "no second file system to stage on";
    const fs::path& staging = elsewhere.Path();
    const fs::path staged = staging / "data/business.xml";
    const fs::path target = folder.Path() / "Documents/data/business.xml";
    WriteFile(staged, "new catalogue");
    WriteFile(target, "old catalogue");

    InstallStagedFile(staged, target);
    EXPECT_EQ(ReadFile(target), "new catalogue");
    EXPECT_EQ(ReadFile(staged), "new catalogue") << "the staged copy stays for an install done again";
    EXPECT_EQ(testsupport::FileMode(target), 0600U);

    WriteFile(staged, "newer catalogue");
    unchangeable::Place data(target.parent_path());
    if (!data.Works()) GTEST_SKIP() << "no folder here can be made unchangeable";
    const platform::ScopedFolders home(folder.Path(), platform::Folders::Bundle());
    try {
        InstallStagedFile(staged, target);
        ADD_FAILURE() << "the copy went into a folder that takes no new file";
    } catch (const IOException& failure) {
        const std::string message = failure.what();
        EXPECT_TRUE(message.starts_with("无法写入 Documents/data/business.xml：")) << message;
        EXPECT_EQ(message.find(folder.Path().string()), std::string::npos) << message;
    }
    data.Lift();
    EXPECT_EQ(ReadFile(target), "new catalogue");
}

}  // namespace
}  // namespace kavrin::pova::orlen
