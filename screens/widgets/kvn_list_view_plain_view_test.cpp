/*
 * Runs KVNListViewPlainView through a subclass whose hooks write into one list of calls, so a test
 * can check which hooks ran and in what order. A test configures the list first; Show then pushes
 * it and lets the run loop settle. Taps, segment choices and clock advances come in through the
 * screen fixture. The outcome is read from the recorded calls, the busy overlay, the table and the
 * text of the screen.
 */
#include "screens/widgets/kvn_list_view_plain_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/testing/screen_fixture.h"
#include "platform/runtime/class_registry.h"
#include "platform/testing/inspection.h"
#include "platform/ui/user_input.h"
#include "uitoolkit/log.h"

namespace application {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// A subclass as the other-area list is one: it writes down every hook it is asked.
class RecordingList : public KVNListViewPlainView {
public:
    // Recorded before Refresh, so a tap reads "refresh button" and then the load entry that
    // Refresh causes.
    void OnRefreshButton(platform::Object*) override {
        calls.push_back("refresh button");
        Refresh();
    }
    void OnSegmentChanged(std::int32_t index) override {
        calls.push_back("segment " + std::to_string(index));
    }
    bool NeedsFirstRefresh() override {
        calls.push_back("first refresh?");
        return needsFirstRefresh;
    }
    // Whether the overlay shows can only be caught from inside the load, because Refresh hides it
    // again before it returns. The entry is written before the throw, so a failing load is
    // recorded too, and failLoad wins over reload.
    bool LoadData() override {
        calls.push_back(Busy()->IsVisibleOnScreen() ? "load, busy shown" : "load");
        if (failLoad) throw std::runtime_error("no data");
        return reload;
    }
    // Section and row both count from zero: the second row of the first section is "row 0.1".
    void RowSelected(platform::TableView&, const platform::IndexPath& path) override {
        calls.push_back("row " + std::to_string(path.section) + "." + std::to_string(path.row));
    }
    // The text carries section and row, so the screen's text alone tells which cells the table
    // asked for: "行1-0" is the first row of the second section.
    std::shared_ptr<platform::TableViewCell> GetCell(platform::TableView&,
                                                     const platform::IndexPath& path) override {
        auto cell = std::make_shared<platform::TableViewCell>();
        cell->TextLabel()->SetText("行" + std::to_string(path.section) + "-" + std::to_string(path.row));
        return cell;
    }

    std::vector<std::string> calls;
    // Read only when the list puts the question, about a second after it is shown, so a test has
    // to set it before that.
    bool needsFirstRefresh = false;
    // What LoadData returns: true makes Refresh give the table a new source, false leaves the
    // present one in place.
    bool reload = true;
    bool failLoad = false;
};

class PlainListTest : public testing::ScreenTest {
protected:
    // Runs before the test body, so the class is registered under its parent's name before Launch
    // and before a list is made.
    PlainListTest() {
        platform::ClassRegistry::Shared().Register<RecordingList>("RecordingList", "KVNListViewPlainView");
    }
    // Settling the run loop does not use up the second before the first-refresh question: a test
    // that advances 0.9 s after Show still finds no calls.
    std::shared_ptr<RecordingList> Show(std::shared_ptr<RecordingList> list) {
        SelectedStack().PushViewController(list, false);
        RunUntilIdle();
        return list;
    }
};

TEST_F(PlainListTest, WithoutARowCountTheTableCannotBeAnswered) {
    Launch();
    auto list = std::make_shared<RecordingList>();
    // The list is not pushed in this test; asking for its view is what gives it the table
    // dereferenced next.
    list->GetView();
    auto& table = *list->TableView();
    // A count never set differs from a count of zero: the first throws, the second is answered
    // with 0.
    EXPECT_THROW(table.Source()->NumberOfRowsInSection(table, 0), kavrin::pova::common::LoggedException);
    list->SetRowCount(0);
    EXPECT_EQ(table.Source()->NumberOfRowsInSection(table, 0), 0);
}

TEST_F(PlainListTest, TheDefaultsKeepTheNibLayoutWithoutRefreshButtonOrSegments) {
    Launch();
    auto list = std::make_shared<RecordingList>();
    list->SetRowCount(2);
    Show(list);
    EXPECT_EQ(list->GetNavigationItem()->RightBarButtonItem(), nullptr);
    EXPECT_TRUE(list->SegmentControl()->Hidden());
    EXPECT_EQ(list->TableView()->Frame().Y(), 0);
    EXPECT_THAT(Screen(), HasSubstr("行0-1"));
    EXPECT_NE(list->Busy(), nullptr);
    EXPECT_TRUE(list->Busy()->Hidden());
}

TEST_F(PlainListTest, ConfiguredSectionsSegmentsAndRefreshReachTheHooks) {
    Launch();
    auto list = std::make_shared<RecordingList>();
    list->SetRefreshTitle("刷新");
    list->SetSegmentTitles(std::vector<std::string>{"全部", "本地"});
    list->SetSelectedSegment(1);
    list->SetSectionCount(2);
    // A section title may be a number as well as a text; the 2 turns up as "-- 2 --" on the
    // screen.
    list->SetSectionTitles(std::vector<kavrin::DynamicValue>{"常用功能", 2});
    // One count for each section, giving rows 0-0, 0-1 and 1-0. The missing "行1-1" below shows
    // that the second section uses its own count and not the first one's.
    list->SetRowCounts(std::vector<std::int32_t>{2, 1});
    Show(list);

    const std::string screen = Screen();
    EXPECT_THAT(screen, HasSubstr("常用功能"));
    EXPECT_THAT(screen, HasSubstr("-- 2 --"));
    EXPECT_THAT(screen, HasSubstr("行1-0"));
    EXPECT_THAT(screen, Not(HasSubstr("行1-1")));
    EXPECT_EQ(list->SegmentControl()->NumberOfSegments(), 2);
    EXPECT_EQ(list->SegmentControl()->SelectedSegment(), 1);
    // With segments shown the table starts right below them, whereas without them it starts at 0.
    EXPECT_EQ(list->TableView()->Frame().Y(), list->SegmentControl()->Frame().Height());

    // Segment 1 was selected beforehand, so choosing 0 is a real change.
    platform::UserChooseSegment(*list->SegmentControl(), 0);
    Tap("刷新");
    Tap("行0-1");
    // The match is exact, so it also shows that selecting segment 1 in the setup told the hook
    // nothing. The load entry comes from the Refresh inside the button hook.
    EXPECT_THAT(list->calls, ElementsAre("segment 0", "refresh button", "load, busy shown", "row 0.1"));
    EXPECT_TRUE(list->Busy()->Hidden());
    EXPECT_FALSE(list->TableView()->IndexPathForSelectedRow().has_value()) << "the row is deselected";
}

TEST_F(PlainListTest, TheFirstRefreshComesASecondAfterLoadingWhenTheSubclassAsks) {
    Launch();
    for (bool asks : {false, true}) {
        SCOPED_TRACE(asks);
        auto list = std::make_shared<RecordingList>();
        list->SetRowCount(1);
        list->needsFirstRefresh = asks;
        Show(list);
        // The two advances lie on either side of the one-second mark: nothing at 0.9 s, the
        // question by 1.1 s.
        Advance(0.9);
        EXPECT_TRUE(list->calls.empty());
        Advance(0.2);
        // The question is put in both rounds; only the answer true is followed by a load.
        if (asks) {
            EXPECT_THAT(list->calls, ElementsAre("first refresh?", "load, busy shown"));
        } else {
            EXPECT_THAT(list->calls, ElementsAre("first refresh?"));
        }
        // The start-up offer of a new version comes up within the first second: answered, so
        // that back reaches the bar under it.
        while (platform::inspect::VisibleAlert()) PressAlertButton(0);
        GoBack();
    }
}

TEST_F(PlainListTest, RefreshHidesTheOverlayAlsoWhenLoadingFailsAndReloadsOnlyWhenAsked) {
    Launch();
    auto list = std::make_shared<RecordingList>();
    list->SetRowCount(1);
    Show(list);
    list->failLoad = true;
    // The exception passes through Refresh to its caller, and the overlay must be gone all the
    // same, or it would keep covering the list.
    EXPECT_THROW(list->Refresh(), std::runtime_error);
    EXPECT_TRUE(list->Busy()->Hidden());

    list->failLoad = false;
    list->reload = false;
    // The address of the source tells whether the table was reloaded: the same pointer means it
    // was left alone, another one that Refresh replaced it.
    auto* before = list->TableView()->Source();
    list->Refresh();
    EXPECT_EQ(list->TableView()->Source(), before);
    list->reload = true;
    list->Refresh();
    EXPECT_NE(list->TableView()->Source(), before);
}

}  // namespace
}  // namespace application
