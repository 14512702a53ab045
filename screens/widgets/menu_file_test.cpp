/*
 * Checks LoadMenuFile and MenuRow against broken, absent and good menu files. Broken content is
 * written into the Documents folder, where the loader looks first, and the diary is read through a
 * console capture.
 */
#include "screens/widgets/menu_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/testing/screen_fixture.h"
#include "appdata/catalog_texts.h"
#include "platform/base/console.h"

namespace application {
namespace {

using ::testing::HasSubstr;
namespace orlen = kavrin::pova::orlen;
namespace files = orlen::catalog_texts::files;

class MenuFileTest : public testing::ScreenTest {
protected:
    std::filesystem::path InDocuments(std::string_view name) const { return Documents() / std::string(name); }
};

TEST_F(MenuFileTest, AnUnreadableMenuFileGivesNoRowsAndOneDiaryLineNamingIt) {
    Launch();
    struct Case {
        const char* what;
        std::string_view name;
        const char* content;  // null: no such file anywhere
    };
    // Three ways to fail: text that is no XML at all, XML that breaks off inside a tag, and a name
    // with no file behind it.
    for (const Case& c :
         {Case{"not a message", files::kSettingsMenu, "not xml <<<"},
          Case{"a message cut off", files::kHomeMenu, "<?xml version=\"1.0\"?><NetMessage><Ta"},
          Case{"no such file", "data/menu_nowhere.xml", nullptr}}) {
        SCOPED_TRACE(c.what);
        if (c.content) {
            const auto path = InDocuments(c.name);
            std::filesystem::create_directories(path.parent_path());
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before the file is loaded.
            std::ofstream(path, std::ios::trunc) << c.content;
        }
        // Created after Launch and anew for each case, so only lines written by this load are
        // counted.
        platform::ConsoleCapture console;
        const auto menu = LoadMenuFile(c.name);
        EXPECT_EQ(menu.Count(), 0);
        const std::string lines = console.Text();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
        EXPECT_THAT(lines, HasSubstr(std::string(c.name)));
    }
}

TEST_F(MenuFileTest, AReadableMenuFileGivesItsRowsAndRowsOutsideItAreEmpty) {
    Launch();
    const auto menu = LoadMenuFile(files::kSettingsMenu);
    // Asserted, because the row numbers below rest on it: with six rows the valid ones are 0 to 5.
    ASSERT_EQ(menu.Count(), 6);
    EXPECT_EQ(MenuRow(menu, 1).Title(), "客户端设置");
    // The nearest rows outside the list, one before the first and one after the last.
    for (int row : {-1, 6}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(MenuRow(menu, row).Title(), "");
        EXPECT_EQ(MenuRow(menu, row).IconName(), "");
    }
}

}  // namespace
}  // namespace application
