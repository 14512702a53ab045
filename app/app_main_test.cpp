// The command line of the real halvex, as a person types it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/temp_folder.h"
#include "testsupport/program_run.h"
#include "testsupport/test_files.h"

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

}  // namespace
}  // namespace application
