#include "transfer/update/staged_install.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/common/errors.h"
#include "platform/base/temp_folder.h"
#include "testsupport/test_files.h"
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

}  // namespace
}  // namespace kavrin::pova::orlen
