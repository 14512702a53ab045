// The sample executable driven from a script on standard input, as a person or CI drives the
// application through the terminal front end.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/base/temp_folder.h"

#include "testsupport/test_files.h"

namespace {

using testsupport::ReadFile;

struct SampleRun {
    // Stays -1 for a run that did not end by exiting, so it cannot be mistaken for an exit code.
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the sample in `folder` with the script as its standard input; kills it after a minute.
SampleRun RunSample(const std::filesystem::path& folder, const std::filesystem::path& script) {
    // Output goes to files rather than pipes, so the child cannot block on a full pipe while the
    // parent is only waiting for it.
    auto out = folder / "out.txt";
    auto err = folder / "err.txt";
    // A home inside the test's own folder keeps one run's saved data away from another's.
    auto home = folder / "home";
    pid_t child = fork();
    if (child == 0) {
        int in = open(script.c_str(), O_RDONLY);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The files are opened before chdir, so a relative path would still be taken from the
        // test's directory. 126 marks a failed set-up, 127 below a failed start. _exit skips the
        // exit handlers and buffered output that the child inherited from the test process.
        if (in < 0 || o < 0 || e < 0 || chdir(folder.c_str()) != 0) _exit(126);
        // Descriptors 0, 1 and 2 survive execl, so the sample finds the script and the two files
        // as its standard streams.
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        // The program is named twice, as the file to run and as argv[0]. The null is cast because
        // a variadic call does not convert it to a pointer by itself.
        execl(HALVEX_SAMPLE_EXE, HALVEX_SAMPLE_EXE, "--home", home.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    SampleRun run;
    // The steady clock is not moved by changes to the system time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child still runs, which leaves room to check the
    // deadline.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // Waits without WNOHANG, so the killed child is collected and its status filled in.
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child ended by a signal, the timeout's included, gives -1 and fails the check for 0.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
}

// The screen printed after the command (the lines from its echo to the next "---").
std::string ScreenAfter(const std::string& out, const std::string& command) {
    // The newline is part of the search, so "tap 8" does not find "tap 80". The first match counts
    // when a command occurs more than once.
    auto start = out.find("> " + command + "\n");
    // An empty string fails any check that a text is present, but would pass a check that one is
    // absent. The tests pair the two kinds for that reason to hold.
    if (start == std::string::npos) return {};
    auto end = out.find("---\n", start);
    return out.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(SampleTerminalTest, AScriptOnStandardInputDrivesTheMapAndTheMessage) {
    platform::TempFolder folder;
    auto script =
        std::filesystem::path(HALVEX_SOURCE_DIR) / "platform/sample/testdata/map_and_message.script";
    SampleRun run = RunSample(folder.Path(), script);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& out = run.out;

    // The first screen comes before any command.
    EXPECT_EQ(out.rfind("== List ==\n", 0), 0u) << out;

    // The number before each item is what later commands use: the callout's button is listed as 8
    // and opened with "tap 8".
    std::string map = ScreenAfter(out, "wait 0.2");
    EXPECT_NE(map.find("3: map 23.13100,113.35200 span 0.05000x0.05000 (standard)"), std::string::npos)
        << "the first fix centred the map\n"
        << map;
    EXPECT_NE(map.find("7: pin (red) 23.13500,113.34000 青桐营业厅 | 青桐路100号 (selected)"),
              std::string::npos)
        << map;
    EXPECT_NE(map.find("callout: 青桐营业厅 | 青桐路100号\n      8: [>]"), std::string::npos) << map;
    EXPECT_NE(map.find("6: you 23.13100,113.35200 我的位置"), std::string::npos) << map;

    // 100 points at scale 1, the scale at which the whole screen is 320 by 480.
    EXPECT_NE(ScreenAfter(out, "tap 8").find("picture 100x100"), std::string::npos) << out;

    // Item 3 is the map. 1.2 seconds is longer than the one second the recogniser asks for.
    std::string dropped = ScreenAfter(out, "hold 3 1.2 200 100");
    EXPECT_NE(dropped.find("(changed)"), std::string::npos) << "the pin came while the finger was down\n"
                                                            << dropped;
    EXPECT_NE(dropped.find("5: pin (green) 23.14116,113.35825 这里 | 在此查找 (selected)"), std::string::npos)
        << dropped;
    EXPECT_EQ(dropped.find("营业厅"), std::string::npos) << "the places went with the press";

    // The button in the dropped pin's callout, which searches around that pin.
    std::string around = ScreenAfter(out, "tap 6");
    EXPECT_NE(around.find("青桐营业厅"), std::string::npos) << around;
    EXPECT_NE(around.find("pin (green)"), std::string::npos) << "the dropped pin stays\n" << around;

    // Takes everything from the last such command on. If it is missing, substr throws and the test
    // fails.
    std::string composer = out.substr(out.rfind("> tap \"Message\"\n"));
    EXPECT_NE(composer.find(
                  "== 1:[取消] 新信息 2:[发送] ==\n收件人: 106900001\n3: text \"你好，这是一条示例短信。\""),
              std::string::npos)
        << composer;
    EXPECT_NE(ScreenAfter(out, "sms send").find("!! Message: Message sent\n  buttons: 0:[OK]"),
              std::string::npos)
        << out;
    // The next command's echo is part of the expected text, which proves that the script was not
    // stopped.
    EXPECT_NE(out.find("> tap 99\n! there is no 99 on the screen\n> shot"), std::string::npos)
        << "a mistake is told and the script goes on\n"
        << out;

    // The picture: a PNG of the screen at its scale, said with its whole path.
    EXPECT_NE(out.find("shot " + (folder.Path() / "screen.png").string() + " 320x480\n"), std::string::npos)
        << out;
    std::string png = ReadFile(folder.Path() / "screen.png");
    // In a PNG the width is at bytes 16 to 19 and the height at 20 to 23, after the 8 byte
    // signature and the first chunk's length and type.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Reads a big-endian number. Bytes 0, 0, 1, 64 give 256 + 64 = 320. The cast to uint8_t comes
    // first because a char may be signed, and the low byte of 480, 224, would otherwise widen as a
    // negative number.
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t(std::uint8_t(png[at])) << 24) |
               (std::uint32_t(std::uint8_t(png[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(png[at + 2])) << 8) | std::uint32_t(std::uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 320u);
    EXPECT_EQ(be32(20), 480u);
    EXPECT_EQ(out.substr(out.size() - 7), "> quit\n");
}

TEST(SampleTerminalTest, AScriptNamesWhatItTapsByItsText) {
    platform::TempFolder folder;
    auto script = std::filesystem::path(HALVEX_SOURCE_DIR) / "platform/sample/testdata/list_and_form.script";
    SampleRun run = RunSample(folder.Path(), script);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& out = run.out;
    // A refused command prints a line starting with "! ", so none may occur in this run.
    EXPECT_EQ(out.find("\n! "), std::string::npos) << "every command could be done\n" << out;

    EXPECT_NE(ScreenAfter(out, "index \"M\"").find("-- More --"), std::string::npos) << out;
    EXPECT_NE(ScreenAfter(out, "done").find("field \"13800000000\"\n"), std::string::npos) << out;
    std::string saved = ScreenAfter(out, "tap \"Save\"");
    EXPECT_NE(saved.find(":Home(1)*"), std::string::npos) << saved;
    EXPECT_NE(saved.find("(icon badge 1)"), std::string::npos) << saved;
    EXPECT_NE(ScreenAfter(out, "tap \"Item 2\"").find("links: 0:[020-81230000]"), std::string::npos) << out;
    // The screen shows the number with its dash, the URL has it without, and the opening is told
    // on standard error.
    EXPECT_NE(run.err.find("open URL: tel:02081230000"), std::string::npos) << run.err;
    EXPECT_NE(ScreenAfter(out, "search").find("Found: 营业厅"), std::string::npos) << out;
    std::string cancelled = ScreenAfter(out, "cancel");
    EXPECT_NE(cancelled.find("search (Search)"), std::string::npos) << cancelled;
    // The search field checked above is still there, so the missing result means the search was
    // cleared and not that the screen was lost.
    EXPECT_EQ(cancelled.find("Found:"), std::string::npos) << cancelled;
}

}  // namespace
