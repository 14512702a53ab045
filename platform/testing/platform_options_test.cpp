/*
 * Runs Application::ApplyPlatformOptions on a table of command lines. Each case checks the home
 * and bundle folders, the arguments handed back, and whether the console was told that an option
 * needs a folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/ui/application.h"

namespace platform {
namespace {

TEST(PlatformOptionsTest, HomeAndBundleSetTheFoldersAndTheRestIsKept) {
    struct Case {
        std::vector<std::string> arguments;
        std::string home, bundle;
        std::vector<std::string> rest;
        bool complains;
    };
    const Case cases[] = {
        {{"app"}, "/before/home", "/before/bundle", {"app"}, false},
        {{"app", "--home", "/h", "--bundle", "/b"}, "/h", "/b", {"app"}, false},
        {{"app", "--bundle=/b", "x", "--home=/h"}, "/h", "/b", {"app", "x"}, false},
        {{"app", "--home"}, "/before/home", "/before/bundle", {"app"}, true},  // no folder after it
        {{"app", "--home="}, "/before/home", "/before/bundle", {"app"}, true},
        {{"app", "--homes", "/h"}, "/before/home", "/before/bundle", {"app", "--homes", "/h"}, false},
    };
    for (const auto& c : cases) {
        // Every case starts from the same folders, so "/before" in a result means the option
        // changed nothing.
        ScopedFolders folders("/before/home", "/before/bundle");
        ConsoleCapture console;
        // argv points into these strings, so they must outlive the call and not be resized after
        // the pointers are taken.
        std::vector<std::string> storage = c.arguments;
        std::vector<char*> argv;
        for (auto& argument : storage) argv.push_back(argument.data());
        auto rest = Application::ApplyPlatformOptions(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(Folders::Home(), std::filesystem::path(c.home)) << c.arguments.size();
        EXPECT_EQ(Folders::Bundle(), std::filesystem::path(c.bundle));
        EXPECT_EQ(rest, c.rest);
        // Both sides are booleans, so an unexpected complaint fails as a lacking one does.
        EXPECT_EQ(console.Text().find("needs a folder") != std::string::npos, c.complains);
    }
}

}  // namespace
}  // namespace platform
