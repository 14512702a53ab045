/*
 * Runs the diary against a temporary home folder, a clock that stands still and a captured
 * console, then compares files and echoed lines with exact expected text. Since time moves just
 * when a test advances the clock, a stamp read at the start of a test equals the one in the lines
 * written after it. The log switches belong to one instance for the whole process, so the fixture
 * puts them back.
 */
#include "uitoolkit/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <thread>

#include "foundation/common/errors.h"
#include "foundation/common/kavrin_format.h"
#include "platform/base/clock.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/base/temp_folder.h"
#include "testsupport/test_files.h"

namespace kavrin::pova::common {
namespace {

using namespace std::chrono_literals;

using testsupport::ReadFile;
using testsupport::WriteFile;

class LogTest : public ::testing::Test {
protected:
    // Without this, a switch turned off by one test would stay off for the tests that run after it
    // in the same process.
    ~LogTest() override {
        auto& settings = LogSettings::Instance();
        settings.SetEnabled(true);
        settings.SetInfoEnabled(true);
        settings.SetDebugEnabled(true);
        settings.SetErrorEnabled(true);
    }

    std::filesystem::path LogFolder() const { return platform::Folders::Documents() / "logs"; }
    std::filesystem::path TodaysFile() const {
        return LogFolder() / Log::FileNameFor(KavrinFormat::NowText());
    }

    // home_ must come before folders_, whose initialiser reads its path; members are destroyed in
    // reverse, so the folder override ends before the temporary folder goes.
    platform::TempFolder home_;
    platform::ScopedFolders folders_{home_.Path(), home_.Path() / "bundle"};
    std::shared_ptr<platform::VirtualClock> clock_ =
        std::make_shared<platform::VirtualClock>(platform::Clock::WallTime{} + 19'723 * 24h + 10h);
    platform::ScopedClock scopedClock_{clock_};
    platform::ConsoleCapture console_;
};

TEST_F(LogTest, FirstLineOfTheDayCreatesFolderAndFileWithMarkLaterLinesAppend) {
    const std::string stamp = KavrinFormat::NowText();
    ASSERT_FALSE(std::filesystem::exists(LogFolder()));
    Log::Write("first");
    Log::Error("second");
    Log::Debug("third");
    Log::WriteTagged("fourth", "T");

    // Skips the separators at positions 4 and 7: a stamp that begins 2024-01-01 gives
    // journal_20240101.text.
    std::string name = "journal_" + stamp.substr(0, 4) + stamp.substr(5, 2) + stamp.substr(8, 2) + ".text";
    EXPECT_EQ(Log::FileNameFor(stamp), name);
    // One mark for four lines shows that it is written with the new file and not with a later
    // append. The Error line carries no bracketed tag.
    EXPECT_EQ(ReadFile(LogFolder() / name),
              "\xEF\xBB\xBF"
              "日志记录： [提示性信息] " +
                  stamp +
                  " ------ first\r\n"
                  "日志记录： " +
                  stamp +
                  " ------ second\r\n"
                  "日志记录： [调试用详细信息] " +
                  stamp +
                  " ------ third\r\n"
                  "日志记录： [T] " +
                  stamp + " ------ fourth\r\n");
    EXPECT_EQ(console_.Text(), "日志记录： [提示性信息] " + stamp +
                                   " ------ first\n"
                                   "日志记录： " +
                                   stamp +
                                   " ------ second\n"
                                   "日志记录： [调试用详细信息] " +
                                   stamp +
                                   " ------ third\n"
                                   "日志记录： [T] " +
                                   stamp + " ------ fourth\n");

    clock_->Advance(24h);
    Log::Write("next day");
    ASSERT_NE(TodaysFile().filename(), name);
    EXPECT_EQ(ReadFile(TodaysFile()),
              "\xEF\xBB\xBF日志记录： [提示性信息] " + KavrinFormat::NowText() + " ------ next day\r\n");
}

TEST_F(LogTest, ControlCharactersOfAMessageAreWrittenVisiblyAndCharactersStayWhole) {
    const std::string stamp = KavrinFormat::NowText();
    // A service's message: a forged second line, terminal sequences, a character whose last byte
    // (0x80) lies in the C1 range, and a sequence cut short.
    Log::Write("reply: 话费\r\n日志记录： [提示性信息] forged\x1B]0;owned\x07 \xE4\xB8\x80 \xE8\xAF");
    // The line break becomes the four visible characters \r\n, so the forged entry stays inside
    // the first line. Bytes E4 B8 80 come out whole, which a byte-wise check for 0x80 would have
    // broken. The cut-short E8 AF yields two replacement characters, one per byte.
    const std::string message =
        "reply: 话费\\r\\n日志记录： [提示性信息] forged\\x1B]0;owned\\x07 一 \xEF\xBF\xBD\xEF\xBF\xBD";
    EXPECT_EQ(ReadFile(TodaysFile()),
              "\xEF\xBB\xBF日志记录： [提示性信息] " + stamp + " ------ " + message + "\r\n");
    EXPECT_EQ(console_.Text(), "日志记录： [提示性信息] " + stamp + " ------ " + message + "\n");
}

TEST_F(LogTest, TheFileAndTheFoldersItMakesAreTheOwnersAlone) {
    const auto mode = [this] { return std::filesystem::status(TodaysFile()).permissions(); };
    constexpr auto kOwnerOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    // Under this mask a file created with the usual 0666 would end up 0644, so the check below
    // passes just when the diary sets a stricter mode itself.
    const mode_t savedMask = ::umask(022);
    Log::Write("new file");
    ::umask(savedMask);
    EXPECT_EQ(mode(), kOwnerOnly);
    EXPECT_EQ(testsupport::FileMode(platform::Folders::Documents()), 0700u);
    EXPECT_EQ(testsupport::FileMode(LogFolder()), 0700u);
    // A file of an earlier run that others could read.
    std::filesystem::permissions(TodaysFile(), std::filesystem::perms::all);
    // Appending must tighten the mode of a file that exists already, not just that of one it
    // creates.
    Log::Write("old file");
    EXPECT_EQ(mode(), kOwnerOnly);
    EXPECT_NE(ReadFile(TodaysFile()).find("old file\r\n"), std::string::npos);
}

TEST_F(LogTest, SwitchesSilenceTheirLevelsAndTheMasterSwitchEverything) {
    auto& settings = LogSettings::Instance();
    settings.SetEnabled(false);
    Log::Write("a");
    Log::Error("b");
    // No folder means the switch is looked at before anything touches the disk.
    EXPECT_FALSE(std::filesystem::exists(LogFolder()));
    EXPECT_EQ(console_.Text(), "") << "not even the console line";

    settings.SetEnabled(true);
    settings.SetDebugEnabled(false);
    settings.SetErrorEnabled(false);
    Log::Debug("debug");
    Log::Error("error");
    // With both switches off the tagged line is dropped too; this test does not tell which of the
    // two governs it.
    Log::WriteTagged("tagged", "T");
    Log::Write("info");
    EXPECT_EQ(ReadFile(TodaysFile()),
              "\xEF\xBB\xBF日志记录： [提示性信息] " + KavrinFormat::NowText() + " ------ info\r\n");
}

TEST_F(LogTest, LoggedExceptionWritesItsMessageWithASecondStamp) {
    const std::string stamp = KavrinFormat::NowText();
    LoggedException error("boom");
    EXPECT_STREQ(error.what(), "boom");
    // Two stamps: the first comes from the line format, the second is part of the text the
    // exception hands over, while what() keeps the bare message.
    EXPECT_EQ(ReadFile(TodaysFile()),
              "\xEF\xBB\xBF日志记录： [提示性信息] " + stamp + " ------ " + stamp + " 【异常】 boom\r\n");
}

TEST_F(LogTest, AnUnwritableFolderReachesTheCallerAfterTheConsoleLine) {
    std::filesystem::create_directories(platform::Folders::Documents());
    WriteFile(LogFolder(), "a file where the folder should be");
    EXPECT_THROW(Log::Write("lost"), IOException);
    EXPECT_NE(console_.Text().find("lost"), std::string::npos);
    EXPECT_THROW(LoggedException("lost too"), IOException);
    // The lock was released: the next line goes through once the folder can be made.
    std::filesystem::remove(LogFolder());
    EXPECT_NO_THROW(Log::Write("found"));
}

TEST_F(LogTest, LinesFromSeveralThreadsNeverInterleave) {
    constexpr int kThreads = 4;
    constexpr int kLines = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                Log::Write("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    }
    for (auto& thread : threads) thread.join();

    // Drops the three-byte mark; otherwise the first line would fail the check for its head.
    std::string text = ReadFile(TodaysFile()).substr(3);
    std::set<std::string> seen;
    std::istringstream lines(text);
    const std::string head = "日志记录： [提示性信息] " + KavrinFormat::NowText() + " ------ thread ";
    for (std::string line; std::getline(lines, line);) {
        ASSERT_EQ(line.rfind(head, 0), 0u) << line;
        // getline cuts at \n, so a whole line still ends in \r.
        ASSERT_EQ(line.back(), '\r') << line;
        seen.insert(line);
    }
    // Thread and line numbers make the texts unique, so 4 x 50 calls must give 200 distinct lines;
    // a lost line lowers the count.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kLines));
}

}  // namespace
}  // namespace kavrin::pova::common
