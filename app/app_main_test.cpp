// The command line of the real halvex, as a person types it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/base/folders.h"
#include "platform/base/temp_folder.h"
#include "testsupport/program_run.h"
#include "testsupport/test_files.h"
#include "transfer/testpeer/peer_process.h"

namespace application {
namespace {

namespace fs = std::filesystem;

// --help answers and an argument halvex does not take is refused; either way before anything
// is made: neither the default home nor the one --home names.
TEST(HalvexCommandLineTest, HelpAndRefusedArgumentsTouchNoHome) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out, err;  // parts of what each stream shows
    };
    const Case cases[] = {
        {{"--help"}, 0, "--home 目录", ""},
        {{"--home", "{home}", "-h"}, 0, "--bundle 目录", ""},
        {{"--colour", "blue"}, 2, "", "未知选项：--colour"},
        {{"--home", "{home}", "--verbose"}, 2, "", "未知选项：--verbose"},
        {{"script.txt"}, 2, "", "多余的参数：script.txt"},
        {{"--manual-gps", "script.txt"}, 2, "", "多余的参数：script.txt"},
        {{"--home"}, 2, "", "选项缺少目录：--home"},
        {{"--bundle=", "--home", "{home}"}, 2, "", "选项缺少目录：--bundle"},
    };
    for (const Case& c : cases) {
        platform::TempFolder folder;
        const fs::path home = folder.Path() / "chosen";
        std::vector<std::string> arguments = c.arguments;
        for (auto& argument : arguments) {
            if (argument == "{home}") argument = home.string();
        }
        SCOPED_TRACE(::testing::PrintToString(arguments));
        // Its default home below the test's folder, where a run that made it would show it.
        const auto run = testsupport::RunProgram(HALVEX_EXE, arguments, folder.Path(),
                                                 {"XDG_DATA_HOME=" + (folder.Path() / "data").string()});
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        if (c.status != 0) {
            EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
        }
        EXPECT_FALSE(fs::exists(folder.Path() / "data")) << "the default home";
        EXPECT_FALSE(fs::exists(home));
    }
}

// A bundle the client cannot start from is refused in one line, as a mistyped option is, before
// any home is made; one that lacks a data file starts, and the screens read the file as missing.
TEST(HalvexCommandLineTest, ABundleThatCannotStartTheClientIsRefusedBeforeAnyHomeIsMade) {
    struct Case {
        std::vector<std::string> folders;  // those of the shipped bundle it holds; none: no bundle
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{}, 2, "没有这个应用资源目录："},
        {{"images"}, 2, "应用资源目录缺少 nibs/："},
        {{"nibs"}, 2, "应用资源目录缺少 images/："},
        {{"nibs", "images"}, 0, "data/menu_home.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.folders));
        platform::TempFolder folder;
        const fs::path bundle = folder.Path() / "bundle";
        if (!c.folders.empty()) fs::create_directories(bundle);
        for (const std::string& inside : c.folders)
            fs::copy(platform::Folders::Bundle() / inside, bundle / inside, fs::copy_options::recursive);
        const fs::path home = folder.Path() / "home";
        const auto run = testsupport::RunProgram(
            HALVEX_EXE, {"--home", home.string(), "--bundle", bundle.string()}, folder.Path());
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        if (c.status != 0) {
            EXPECT_NE(run.err.find(bundle.string()), std::string::npos) << "the folder, named: " << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_FALSE(fs::exists(home));
        } else {
            EXPECT_NE(run.out.find("== 哈维掌上营业厅 =="), std::string::npos) << run.out;
        }
    }
}

// A home that cannot be made ends the start: status 1, and one line on standard output, the
// prefix and the error's message, escaped, though it names a path with control characters.
TEST(HalvexCommandLineTest, AFatalStartEndsWithStatusOneAndAnEscapedLine) {
    platform::TempFolder folder;
    const fs::path file = folder.Path() / "plain\x1B[31m\nfile";
    testsupport::WriteFile(file, "not a folder");
    const auto run = testsupport::RunProgram(HALVEX_EXE, {"--home", (file / "home").string()}, folder.Path());
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_EQ(run.out.rfind("FATAL", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("plain\\x1B[31m\\nfile"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\x1B'), std::string::npos) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
}

// Every entry under the folder: its kind and mode, its size and its time of change.
std::map<std::string, std::tuple<unsigned, long long, long long, long long>> Snapshot(
    const fs::path& folder) {
    std::map<std::string, std::tuple<unsigned, long long, long long, long long>> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0) continue;
        entries[fs::relative(entry.path(), folder).string()] = {
            info.st_mode, static_cast<long long>(info.st_size), static_cast<long long>(info.st_mtim.tv_sec),
            static_cast<long long>(info.st_mtim.tv_nsec)};
    }
    return entries;
}

// Waits until `holds` or the bound has passed; whether it held.
bool WaitUntil(const std::function<bool()>& holds, std::chrono::seconds bound = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// One client at a time on a home: a second one, started while the first runs, says so in one line
// and ends with a failure, having written nothing there (the first is stopped meanwhile, so that
// whatever changes is the second's); --help needs no lock; once the first has ended, the next
// client runs.
TEST(HalvexCommandLineTest, ASecondClientOnAHomeInUseEndsAtOnceHavingWrittenNothing) {
    platform::TempFolder folder;
    const fs::path home = folder.Path() / "home";
    // The first client reads its commands from a FIFO that the test holds open.
    const fs::path commands = folder.Path() / "commands";
    ASSERT_EQ(::mkfifo(commands.c_str(), 0600), 0);
    const int typing = ::open(commands.c_str(), O_RDWR | O_CLOEXEC);  // opens without a reader
    ASSERT_GE(typing, 0);
    kavrin::net::testpeer::PeerProcess first(
        "/bin/sh", {"-c", "exec \"$0\" --home \"$1\" <\"$2\"", HALVEX_EXE, home.string(), commands.string()},
        folder.Path() / "first.log");
    // Its first screen: the lock is its own by then.
    ASSERT_TRUE(WaitUntil([&] { return first.Log().find("---\n") != std::string::npos; })) << first.Log();
    ASSERT_EQ(::kill(first.Pid(), SIGSTOP), 0);
    const auto before = Snapshot(home);

    const auto second = testsupport::RunProgram(HALVEX_EXE, {"--home", home.string()}, folder.Path());
    EXPECT_EQ(second.status, 1) << second.out << second.err;
    EXPECT_EQ(second.err.rfind("halvex: 主目录正被另一个客户端使用", 0), 0u) << second.err;
    EXPECT_NE(second.err.find(home.string()), std::string::npos) << second.err;
    EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(Snapshot(home), before) << "the second client wrote in the home";

    const auto help = testsupport::RunProgram(HALVEX_EXE, {"--home", home.string(), "--help"}, folder.Path());
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_NE(help.out.find("--home 目录"), std::string::npos) << help.out;

    ASSERT_EQ(::kill(first.Pid(), SIGCONT), 0);
    ASSERT_EQ(::write(typing, "quit\n", 5), 5);
    EXPECT_TRUE(WaitUntil([&] { return !first.Running(); })) << first.Log();
    ::close(typing);
    const auto next = testsupport::RunProgram(HALVEX_EXE, {"--home", home.string()}, folder.Path());
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.err.find("主目录正被"), std::string::npos) << next.err;
}

}  // namespace
}  // namespace application
