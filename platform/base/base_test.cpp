#include <gtest/gtest.h>

#include "platform/base/clock.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/base/temp_folder.h"
#include "testsupport/test_files.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

TEST(ClockTest, VirtualClockMovesOnlyWhenTold) {
    auto start = std::chrono::sys_days{std::chrono::year{2026} / 12 / 15} + 8h;
    auto clock = std::make_shared<VirtualClock>(start);
    ScopedClock scoped(clock);

    EXPECT_EQ(Now(), start);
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
        ConsoleCapture inner;
        ConsoleWriteLine("inner");
    }
    ConsoleWriteLine("outer");
    EXPECT_EQ(outer.Text(), "outer\n");
}

TEST(ConsoleTest, ControlCharactersOfALineAreWrittenVisibly) {
    ConsoleCapture capture;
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

TEST(TempFolderTest, RemovedWithItsContents) {
    std::filesystem::path path;
    {
        TempFolder folder;
        path = folder.Path();
        testsupport::WriteFile(path / "file.txt", "x");
        EXPECT_TRUE(std::filesystem::exists(path / "file.txt"));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace platform
