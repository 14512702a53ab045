// Tables: header views, the section index, scroll positions, reloads, highlighted and editing
// cells.
#include <gtest/gtest.h>

#include "platform/testing/harness.h"
#include "platform/testing/inspection.h"
#include "platform/ui/table_view.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"

namespace platform {
namespace {

using Calls = std::vector<std::string>;

// Records the state changes the table and a person's touches make.
class RecordingCell : public TableViewCell {
public:
    // The cell keeps a bare pointer, so the list has to outlive every state change. The reuse name
    // "Row" must match the one LetterSource dequeues by.
    RecordingCell(Calls* calls) : TableViewCell(CellStyle::Default, "Row"), calls_(calls) {}
    // The base class runs first, so the cell is already in its new state when the entry is
    // written.
    void SetHighlighted(bool highlighted, bool animated) override {
        TableViewCell::SetHighlighted(highlighted, animated);
        calls_->push_back(highlighted ? "highlight" : "unhighlight");
    }
    void SetSelected(bool selected, bool animated) override {
        TableViewCell::SetSelected(selected, animated);
        // Deselecting leaves no entry, so the expected lists hold none for it.
        if (selected) calls_->push_back("select");
    }
    void SetEditing(bool editing, bool animated) override {
        TableViewCell::SetEditing(editing, animated);
        calls_->push_back(editing ? "edit" : "done");
    }

private:
    Calls* calls_;
};

// Five lettered sections of ten rows, each with a header view 30 points high made anew each
// time it scrolls in, and the letters as the section index.
class LetterSource : public TableViewSource {
public:
    // Read afresh on each call: a test changes `sections` and then calls ReloadData to make the
    // table take it up.
    int NumberOfSectionsInTableView(TableView&) override { return sections; }
    int NumberOfRowsInSection(TableView&, int) override { return 10; }
    std::shared_ptr<TableViewCell> CellForRowAtIndexPath(TableView& table, const IndexPath& path) override {
        // A reused cell still carries its old row's text, so the text is set below for new and
        // reused cells alike. Section 1, row 5 reads "B5".
        auto cell = table.DequeueReusableCell("Row");
        if (!cell) cell = std::make_shared<RecordingCell>(&calls);
        cell->TextLabel()->SetText(std::string(1, static_cast<char>('A' + path.section)) +
                                   std::to_string(path.row));
        return cell;
    }
    double HeightForHeaderInSection(TableView&, int) override { return 30; }
    std::shared_ptr<View> ViewForHeaderInSection(TableView&, int section) override {
        // The origin here is only a start: the table moves the label to its section, y 470 for
        // section 1.
        auto label = std::make_shared<Label>(Rect{0, 0, 320, 30});
        label->SetText("header " + std::string(1, static_cast<char>('A' + section)));
        ++headersMade;
        return label;
    }
    std::vector<std::string> SectionIndexTitlesForTableView(TableView&) override {
        return {"A", "B", "C", "D", "E"};
    }
    // Goes into the same list as the cells' entries, so a single comparison checks the order
    // between cell and source.
    void DidSelectRowAtIndexPath(TableView&, const IndexPath& path) override {
        calls.push_back("did-select " + std::to_string(path.section) + "." + std::to_string(path.row));
    }

    Calls calls;
    int headersMade = 0;
    int sections = 5;
};

class TableSectionsTest : public ::testing::Test {
protected:
    TableSectionsTest() {
        window_->AddSubview(table_);
        table_->SetSource(source_);
        window_->MakeKeyAndVisible();
        // Lays the table out now, so that the first rows and headers exist before a test body
        // looks for them.
        table_->LayoutIfNeeded();
    }
    // Runs before the members below are destroyed, so the windows close while the table, its
    // source and the harness still exist.
    ~TableSectionsTest() override { Window::CloseAll(); }

    // Declared first, so it is built before the window and table and destroyed after them.
    AppHarness harness_{std::filesystem::path(HALVEX_SOURCE_DIR) / "platform/testing/testdata"};
    std::shared_ptr<Window> window_ = std::make_shared<Window>();
    std::shared_ptr<TableView> table_ = std::make_shared<TableView>(Rect{0, 0, 320, 400}, TableStyle::Plain);
    std::shared_ptr<LetterSource> source_ = std::make_shared<LetterSource>();
};

TEST_F(TableSectionsTest, HeaderViewsTakeTheirHeightAndAreAskedForAsTheyScrollIn) {
    // 30 + 10 rows of 44 per section.
    EXPECT_EQ(table_->RectForHeaderInSection(1), (Rect{0, 470, 320, 30}));
    EXPECT_EQ(table_->RectForRowAtIndexPath({1, 0}), (Rect{0, 500, 320, 44}));
    auto first = table_->HeaderView(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Frame(), (Rect{0, 0, 320, 30}));
    EXPECT_EQ(table_->HeaderView(1), nullptr) << "below the visible window";

    // The window now shows 450 to 850: the header at 470 has come in and the one at 0 to 30 has
    // gone.
    UserScroll(*table_, 450);
    auto second = table_->HeaderView(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Frame(), (Rect{0, 470, 320, 30}));
    EXPECT_EQ(first->Superview(), nullptr) << "the scrolled-out header left the table";
    UserScroll(*table_, 0);
    // `first` still holds the old header, so its address cannot be used again and a different
    // pointer proves a new view.
    EXPECT_NE(table_->HeaderView(0), first) << "a header scrolling in again is asked for anew";

    std::string screen = inspect::RenderScreen().text;
    EXPECT_NE(screen.find("  header A\n  2: A0\n"), std::string::npos) << screen;
    // Row 8 starts at 30 + 8 * 44 = 382 and still shows in part, so nine of the fifty rows are
    // visible and 41 are left.
    EXPECT_NE(screen.find("(41 more rows below)"), std::string::npos) << screen;
}

TEST_F(TableSectionsTest, AReloadKeepsTheOffsetOnlyWithinTheNewContent) {
    int scrolled = 0;
    auto watch = table_->Scrolled().Connect([&] { ++scrolled; });
    // Five sections are 2350 points high, so the offset can go up to 1950 and 1900 is reached in
    // full.
    UserScroll(*table_, 1900);
    scrolled = 0;

    source_->sections = 1;  // 470 points of content in a 400-point window
    table_->ReloadData();
    // 470 - 400 = 70.
    EXPECT_DOUBLE_EQ(table_->ContentOffset().y, 70) << "as far down as the shorter content goes";
    ASSERT_FALSE(table_->IndexPathsForVisibleRows().empty()) << "its rows are seen, not a blank table";
    // Row 0 spans 30 to 74, so its last 4 points still show at offset 70.
    EXPECT_EQ(table_->IndexPathsForVisibleRows().front(), (IndexPath{0, 0}));

    source_->sections = 0;
    table_->ReloadData();
    // With no content the offset stops at 0 and does not go negative.
    EXPECT_DOUBLE_EQ(table_->ContentOffset().y, 0);

    source_->sections = 5;
    table_->ReloadData();
    UserScroll(*table_, 100);
    // The scroll just made was counted, so the count restarts here and the check below sees the
    // reload alone.
    scrolled = 0;
    table_->ReloadData();
    EXPECT_DOUBLE_EQ(table_->ContentOffset().y, 100) << "an offset inside the content stays";
    EXPECT_EQ(scrolled, 0) << "a reload is no scroll by a person";
}

TEST_F(TableSectionsTest, TheSectionIndexJumpsToItsSection) {
    EXPECT_EQ(table_->SectionIndexTitles(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    UserTapSectionIndex(*table_, "C");
    EXPECT_DOUBLE_EQ(table_->ContentOffset().y, 2 * 470) << "section C's header at the top";
    // By position, counted from 0, so 4 is "E". Its header at 1880 can reach the top because the
    // offset may go up to 1950.
    UserTapSectionIndex(*table_, 4);
    EXPECT_DOUBLE_EQ(table_->ContentOffset().y, 4 * 470);
    EXPECT_THROW(UserTapSectionIndex(*table_, "Z"), UserInputError);
    // Five titles end at position 4, so 5 is the first one out of range.
    EXPECT_THROW(UserTapSectionIndex(*table_, 5), UserInputError);
    EXPECT_NE(inspect::RenderScreen().text.find("index: A B C D E"), std::string::npos);
}

TEST_F(TableSectionsTest, SelectingWithAScrollPositionMovesTheRow) {
    struct Case {
        TableViewScrollPosition position;
        double offset;
    };
    // Row (1, 5) spans 720 .. 764 in a 400-point window.
    const Case cases[] = {
        {TableViewScrollPosition::Top, 720},
        {TableViewScrollPosition::Middle, 742 - 200},
        {TableViewScrollPosition::Bottom, 764 - 400},
        {TableViewScrollPosition::None, 0},  // selecting with no position does not scroll
    };
    for (const auto& c : cases) {
        // Each case starts from the top again; otherwise None would keep the offset of the case
        // before it.
        UserScroll(*table_, 0);
        // Row (1, 5) starts at 470 + 30 + 5 * 44 = 720. From the second case on it is already
        // selected, and the table must scroll all the same.
        table_->SelectRow({1, 5}, false, c.position);
        EXPECT_DOUBLE_EQ(table_->ContentOffset().y, c.offset) << static_cast<int>(c.position);
        EXPECT_EQ(table_->IndexPathForSelectedRow(), (IndexPath{1, 5}));
    }
    EXPECT_EQ(std::count(source_->calls.begin(), source_->calls.end(), "did-select 1.5"), 0)
        << "programmatic selection tells the source nothing";
}

TEST_F(TableSectionsTest, ATouchHighlightsTheCellAndEditingReachesEveryCell) {
    source_->calls.clear();
    UserTapRow(*table_, {0, 1});
    // The highlight ends before the selection begins, and the source hears of it last, when the
    // cell is already selected.
    EXPECT_EQ(source_->calls, (Calls{"highlight", "unhighlight", "select", "did-select 0.1"}));

    source_->calls.clear();
    table_->SetAllowsSelection(false);
    UserTapRow(*table_, {0, 2});
    EXPECT_EQ(source_->calls, Calls{}) << "a table that selects nothing highlights nothing";
    // Rows that can be tapped are listed as a number, a colon and the text, so ": A2" would show
    // only if the row had a number.
    EXPECT_EQ(inspect::RenderScreen().text.find(": A2"), std::string::npos) << "its rows are not numbered";

    table_->SetEditing(true);
    EXPECT_TRUE(table_->CellForRowAtIndexPath({0, 0})->IsEditing());
    // Brings in rows that were not on the screen when editing was turned on; their cells must take
    // up the state as they appear.
    UserScroll(*table_, 1500);
    for (const auto& cell : table_->VisibleCells()) EXPECT_TRUE(cell->IsEditing()) << "cells scrolled in";
    table_->SetAllowsSelectionDuringEditing(true);
    // Ordinary selection is still off from above, so while the table is editing the answer follows
    // the editing setting instead.
    EXPECT_TRUE(table_->SelectsRowsNow());
}

}  // namespace
}  // namespace platform
