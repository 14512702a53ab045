/*
 * Tests the process-wide services that other code builds on: time, console output, folder
 * locations and modes, command-line options and temporary folders. Scoped objects put a
 * replacement in place for a block and hand back the earlier state at its end, so the tests can
 * change global settings without affecting one another. The tests that create folders under a
 * fixed umask compare exact permission bits, and the umask is put back once the folders are made.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/base/platform_options.h"
#include "platform/base/temp_folder.h"
#include "testsupport/test_files.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

TEST(ClockTest, VirtualClockMovesOnlyWhenTold) {
    // sys_days is midnight UTC, so the start is 08:00 UTC on that day. A fixed start lets the
    // expected times be exact.
    auto start = std::chrono::sys_days{std::chrono::year{2026} / 12 / 15} + 8h;
    // Kept in a variable because the installed clock is reachable as a const Clock, which offers
    // no way to advance or set it.
    auto clock = std::make_shared<VirtualClock>(start);
    ScopedClock scoped(clock);

    EXPECT_EQ(Now(), start);
    // The steady clock's origin is arbitrary, so a first reading is taken and later ones are
    // compared with it.
    auto steady = SteadyNow();
    clock->Advance(1500ms);
    EXPECT_EQ(Now(), start + 1500ms);
    EXPECT_EQ(SteadyNow() - steady, 1500ms);

    // Setting the wall clock back must not move the steady clock backwards.
    clock->Set(start - 24h);
    EXPECT_EQ(Now(), start - 24h);
    EXPECT_EQ(SteadyNow() - steady, 1500ms);
}

TEST(ClockTest, ScopedClockRestoresThePreviousClock) {
    auto before = CurrentClock();
    {
        ScopedClock scoped(std::make_shared<VirtualClock>(Clock::WallTime{}));
        EXPECT_EQ(Now(), Clock::WallTime{});
    }
    // Compares pointers, so the very same clock object must be back, not just another one showing
    // a similar time.
    EXPECT_EQ(CurrentClock(), before);
}

TEST(ConsoleTest, CaptureCollectsLinesAndRestores) {
    {
        ConsoleCapture capture;
        ConsoleWriteLine("first");
        ConsoleWriteLine("second");
        EXPECT_EQ(capture.Text(), "first\nsecond\n");
    }
    ConsoleCapture outer;
    {
        // While the inner capture lives it takes the lines away from the outer one; the final
        // check finds no "inner" in the outer text.
        ConsoleCapture inner;
        ConsoleWriteLine("inner");
    }
    ConsoleWriteLine("outer");
    EXPECT_EQ(outer.Text(), "outer\n");
}

TEST(ConsoleTest, ControlCharactersOfALineAreWrittenVisibly) {
    ConsoleCapture capture;
    // Escape and bell come out as \x1B and \x07, carriage return and line feed as \r and \n, so
    // one call stays one line of output. The non-ASCII bytes pass unchanged, and the one real
    // newline is the one that ends the line.
    ConsoleWriteLine("reply: message=\x1B]0;owned\x07\x1B[2J\xE8\xAF\x9D\xE8\xB4\xB9\r\nforged line");
    EXPECT_EQ(capture.Text(),
              "reply: message=\\x1B]0;owned\\x07\\x1B[2J\xE8\xAF\x9D\xE8\xB4\xB9\\r\\nforged line\n");
}

TEST(FoldersTest, DocumentsLiesInsideHomeAndScopesRestore) {
    TempFolder home;
    auto previous = Folders::Home();
    {
        ScopedFolders scoped(home.Path(), home.Path() / "bundle");
        EXPECT_EQ(Folders::Documents(), home.Path() / "Documents");
        EXPECT_EQ(Folders::Bundle(), home.Path() / "bundle");
        Folders::EnsureCreated();
        EXPECT_TRUE(std::filesystem::is_directory(Folders::Documents()));
    }
    EXPECT_EQ(Folders::Home(), previous);
}

// The home holds the login and the subscriber's data: a home the platform makes is its
// owner's alone, while one that exists (a --home folder of the user's) keeps its mode.
TEST(FoldersTest, AHomeMadeByThePlatformIsPrivateAndAnExistingOneKeepsItsMode) {
    TempFolder temp;
    // A folder made with default permissions gets 0777 without 022, that is 0755, so a 0700 below
    // cannot be the mask's doing.
    const mode_t savedMask = ::umask(022);
    struct Case {
        std::string home;
        std::filesystem::path folder;
    };
    // The first home lacks its parent as well. The second ends in a slash, which gives a path with
    // an empty last component; the folder before the slash must still be private.
    const Case cases[] = {
        {(temp.Path() / "data/halvex").string(), temp.Path() / "data/halvex"},
        {(temp.Path() / "slash").string() + "/", temp.Path() / "slash"},
    };
    for (const Case& c : cases) {
        ScopedFolders scoped(c.home, temp.Path() / "bundle");
        Folders::EnsureCreated();
        EXPECT_EQ(testsupport::FileMode(c.folder), 0700u) << c.home;
        EXPECT_EQ(testsupport::FileMode(c.folder / "Documents"), 0700u) << c.home;
    }
    // This parent was made on the way to the home but is not part of it, so it has the ordinary
    // mode.
    EXPECT_EQ(testsupport::FileMode(temp.Path() / "data"), 0755u);

    const auto existing = temp.Path() / "mine";
    std::filesystem::create_directory(existing);
    // 0750 differs from both the private 0700 and the default 0755, so a change in either
    // direction would show. chmod sets it exactly, whatever the umask.
    ASSERT_EQ(::chmod(existing.c_str(), 0750), 0);
    {
        ScopedFolders scoped(existing, temp.Path() / "bundle");
        Folders::EnsureCreated();
        // The second call finds both folders in place and must leave their modes alone too.
        Folders::EnsureCreated();
    }
    ::umask(savedMask);
    EXPECT_EQ(testsupport::FileMode(existing), 0750u);
    EXPECT_EQ(testsupport::FileMode(existing / "Documents"), 0700u);

    // A regular file stands where the home should be, so creation has to fail with an exception
    // rather than pass the file off as a folder.
    testsupport::WriteFile(temp.Path() / "file", "not a folder");
    ScopedFolders scoped(temp.Path() / "file", temp.Path() / "bundle");
    EXPECT_THROW(Folders::EnsureCreated(), std::filesystem::filesystem_error);
}

// Every level the client makes for its files is private from its making on; the home's own
// parents keep the usual mode, and what exists keeps its mode.
TEST(FoldersTest, PrivateFoldersAreMadeLevelByLevelForTheirOwnerAlone) {
    TempFolder temp;
    const mode_t savedMask = ::umask(022);
    const auto home = temp.Path() / "share/halvex";
    ScopedFolders scoped(home, temp.Path() / "bundle");
    // One call has to make share, halvex, Documents, data and deep. The trailing slash must not
    // count as one more level.
    Folders::MakePrivateFolders(Folders::Documents() / "data/deep/");
    // This path lies outside the home, so its first level is private as well, unlike the home's
    // parent "share".
    Folders::MakePrivateFolders(temp.Path() / "elsewhere/logs");
    // Made by hand with its own mode, so the next call meets an existing level and has just
    // "inner" to create.
    std::filesystem::create_directory(Folders::Documents() / "kept");
    ASSERT_EQ(::chmod((Folders::Documents() / "kept").c_str(), 0750), 0);
    Folders::MakePrivateFolders(Folders::Documents() / "kept/inner");
    ::umask(savedMask);

    struct Case {
        std::filesystem::path folder;
        unsigned mode;
    };
    const Case cases[] = {
        {temp.Path() / "share", 0755u},
        {home, 0700u},
        {home / "Documents", 0700u},
        {home / "Documents/data", 0700u},
        {home / "Documents/data/deep", 0700u},
        {temp.Path() / "elsewhere", 0700u},
        {temp.Path() / "elsewhere/logs", 0700u},
        {home / "Documents/kept", 0750u},
        {home / "Documents/kept/inner", 0700u},
    };
    for (const Case& c : cases) EXPECT_EQ(testsupport::FileMode(c.folder), c.mode) << c.folder;

    testsupport::WriteFile(Folders::Documents() / "file", "not a folder");
    // The file blocks a middle level of the path, not its end, and that must throw as well.
    EXPECT_THROW(Folders::MakePrivateFolders(Folders::Documents() / "file/below"),
                 std::filesystem::filesystem_error);
}

// A home made before the client kept it private, or a --home of the user's, stays as it is:
// the console says so once per start for each folder others may enter.
TEST(FoldersTest, AHomeOrDocumentsOpenToOthersIsSaidOnceOnTheConsole) {
    struct Case {
        const char* name;
        unsigned home;
        unsigned documents;
        std::vector<std::string> warned;  // of "home", "Documents"
    };
    // A single bit for group or others is enough to warn: 0710 adds just the group's execute bit,
    // and 0704 just the others' read bit.
    const Case cases[] = {
        {"private", 0700, 0700, {}},
        {"an older home", 0755, 0755, {"home", "Documents"}},
        {"group may enter Documents", 0700, 0710, {"Documents"}},
        {"others may list the home", 0704, 0700, {"home"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const auto home = temp.Path() / "home";
        std::filesystem::create_directories(home / "Documents");
        // The modes are set after creation because create_directories is subject to the umask.
        ASSERT_EQ(::chmod(home.c_str(), c.home), 0);
        ASSERT_EQ(::chmod((home / "Documents").c_str(), c.documents), 0);
        ScopedFolders scoped(home, temp.Path() / "bundle");
        ConsoleCapture console;
        // Three calls in a row look at the same folders, yet the expected text holds each warning
        // once.
        Folders::EnsureCreated();
        Folders::EnsureCreated();
        Folders::MakePrivateFolders(Folders::Documents() / "logs");

        // Stays empty for the private case, so any console line at all fails it. Otherwise the
        // home's warning comes before that of Documents.
        std::string expected;
        for (const std::string& which : c.warned) {
            const std::string folder = (which == "home" ? home : home / "Documents").string();
            expected += std::string(kWarningMark) + folder +
                        " 可被其他用户访问，而其中存有登录信息和用户数据：chmod 700 " + folder + "\n";
        }
        EXPECT_EQ(console.Text(), expected);
        EXPECT_EQ(testsupport::FileMode(home), c.home) << "left as it is";
    }
}

// A program may refuse its command line before anything changes: reading the options sets no
// folder, applying them does.
TEST(PlatformOptionsTest, ParsingSetsNoFolderAndApplyingDoes) {
    ScopedFolders before("/before/home", "/before/bundle");
    // Two options lack a folder: "--bundle=" has nothing after the '=', and the last "--home" ends
    // the list. The first is the one reported. "x" is not taken as the bundle's value but goes to
    // the rest, and the bare "--home" does not wipe out the earlier "/h".
    std::vector<std::string> storage = {"app", "--home", "/h", "--bundle=", "x", "--bundle", "/b", "--home"};
    std::vector<char*> argv;
    // The pointers lead into the strings of storage, so that vector must not grow or change while
    // argv is in use.
    for (auto& argument : storage) argv.push_back(argument.data());
    const PlatformOptions options = PlatformOptions::Parse(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(options.home, std::filesystem::path("/h"));
    EXPECT_EQ(options.bundle, std::filesystem::path("/b"));
    EXPECT_EQ(options.missingFolder, "--bundle") << "the first one";
    EXPECT_EQ(options.rest, (std::vector<std::string>{"app", "x"}));
    EXPECT_EQ(Folders::Home(), std::filesystem::path("/before/home"));
    options.Apply();
    EXPECT_EQ(Folders::Home(), std::filesystem::path("/h"));
    EXPECT_EQ(Folders::Bundle(), std::filesystem::path("/b"));
}

TEST(TempFolderTest, RemovedWithItsContents) {
    // Declared outside the block so that the path can still be checked after the TempFolder is
    // gone.
    std::filesystem::path path;
    {
        TempFolder folder;
        path = folder.Path();
        // The file makes the folder non-empty, so removing it takes a recursive delete.
        testsupport::WriteFile(path / "file.txt", "x");
        EXPECT_TRUE(std::filesystem::exists(path / "file.txt"));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace platform
