/*
 * Drives the log list and the log text screen against real files in the app's log folder. Each
 * test launches first, then clears or fills the folder, and only then calls Open(), because the
 * list is read once when its screen loads. Files written or deleted after Open() do not change the
 * rows, which one test relies on.
 */
#include "screens/settings/debug_log_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/testing/screen_fixture.h"
#include "platform/ui/user_input.h"
#include "uitoolkit/log.h"

namespace application {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

class DebugLogViewTest : public testing::ScreenTest {
protected:
    void Open() {
        SelectTab(4);
        Tap("调试日志");
        list = TopAs<DebugLogView>();
        ASSERT_NE(list, nullptr);
    }
    fs::path LogFolder() const { return kavrin::pova::common::Log::Folder(); }
    // Collects the row texts without the diary files, so the expected lists hold whether or not
    // the app has logged something meanwhile.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        auto& table = *list->tableView;
        // Today's diary may come and go with what the screens write.
        for (int row = 0; row < table.NumberOfRowsInSection(0); ++row) {
            auto text = table.CellForRowAtIndexPath({0, row})->TextLabel()->Text();
            // With start position 0, rfind can match only at the beginning, so this is a prefix
            // test.
            if (text.rfind("journal_", 0) != 0) rows.push_back(text);
        }
        return rows;
    }

    DebugLogView* list = nullptr;
};

TEST_F(DebugLogViewTest, WithoutALogFolderTheListIsEmpty) {
    Launch();
    // Done after Launch(), so that log files written during start-up are removed too.
    fs::remove_all(LogFolder());
    Open();
    EXPECT_EQ(list->Title(), "调试日志");
    EXPECT_THAT(Rows(), ::testing::IsEmpty());
}

TEST_F(DebugLogViewTest, TheFilesAreListedByNameAndAFileShowsWhole) {
    Launch();
    fs::remove_all(LogFolder());
    // The subfolder also creates the log folder itself, and must not appear as a row.
    fs::create_directories(LogFolder() / "older");
    std::string big;
    // 400 lines make the text taller than its view, which the scrolling check below needs.
    for (int i = 0; i < 400; ++i) big += "2012-04-20 09:00:00 line " + std::to_string(i) + "\n";
    // The later name is written first, so rows in order of creation would fail the check.
    std::ofstream(LogFolder() / "log20120421.txt") << "newer\n";
    std::ofstream(LogFolder() / "log20120420.txt") << big;
    Open();
    EXPECT_THAT(Rows(), ElementsAre("log20120420.txt", "log20120421.txt")) << "folders are not files";
    Tap("log20120420.txt");
    auto* detail = TopAs<DebugLogDetailView>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Title(), "日志内容");
    EXPECT_EQ(detail->memLog->Text(), big);
    EXPECT_GT(detail->memLog->ContentSize().height, detail->memLog->Frame().Height()) << "it scrolls";
    GoBack();
    // The tapped row is deselected again, so no highlight is left on return.
    EXPECT_FALSE(list->tableView->IndexPathForSelectedRow().has_value());
}

// The diary's files begin with the byte-order mark, which is not shown; text that merely holds
// the mark further on is shown as it is.
TEST_F(DebugLogViewTest, TheByteOrderMarkAtTheStartIsNotShown) {
    Launch();
    fs::remove_all(LogFolder());
    // Lets the app write a real diary file, mark included, into the emptied folder; it is then the
    // only entry, and its name is taken from the listing.
    kavrin::pova::common::Log::Write("更新文件已安装：Documents/update-staging/g/data/a.xml");
    std::vector<std::string> diaries;
    for (const auto& entry : fs::directory_iterator(LogFolder())) diaries.push_back(entry.path().string());
    ASSERT_EQ(diaries.size(), 1U);
    std::ofstream(LogFolder() / "log20120420.txt") << "older\n\xEF\xBB\xBF mid-text\n";
    struct Case {
        std::string row;
        std::string shown;
    };
    // The first text must begin right at its heading, so a mark left in front would fail. The
    // second has its mark after "older" and must keep it.
    const Case cases[] = {
        {fs::path(diaries[0]).filename().string(), "日志记录： "},
        {"log20120420.txt", "older\n\xEF\xBB\xBF mid-text\n"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Tap(c.row);
        auto* detail = TopAs<DebugLogDetailView>();
        ASSERT_NE(detail, nullptr);
        EXPECT_TRUE(detail->memLog->Text().starts_with(c.shown)) << detail->memLog->Text();
        GoBack();
    }
}

TEST_F(DebugLogViewTest, AFileDeletedAfterTheListingShowsTheNibText) {
    Launch();
    fs::remove_all(LogFolder());
    fs::create_directories(LogFolder());
    std::ofstream(LogFolder() / "log20120420.txt") << "gone soon\n";
    Open();
    // The row stays in the list although its file is gone, so the tap opens a detail screen that
    // has nothing to read.
    fs::remove(LogFolder() / "log20120420.txt");
    Tap("log20120420.txt");
    EXPECT_EQ(TopAs<DebugLogDetailView>()->memLog->Text(), "日志文件不存在。");
}

}  // namespace
}  // namespace application
