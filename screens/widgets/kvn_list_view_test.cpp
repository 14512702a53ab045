/*
 * Taps rows of a three-item KVNListView and checks that the check mark, the selected index and the
 * signal agree. Show builds the list and collects each row the signal tells; Marks reads the check
 * marks back from the table's cells.
 */
#include "screens/widgets/kvn_list_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/screen_fixture.h"
#include "platform/ui/user_input.h"

namespace application {
namespace {

using ::testing::ElementsAre;

class KVNListViewTest : public testing::ScreenTest {
protected:
    // An index of -1 shows the list with no row checked. The index is set before the signal is
    // connected, so chosen holds nothing from the setup.
    std::shared_ptr<KVNListView> Show(int selected) {
        auto list = std::make_shared<KVNListView>();
        for (const char* item : {"自动定位", "手动选择", "不使用位置"}) list->AddItem(item);
        list->SetSelectedIndex(selected);
        list->RowSelected().Connect([this](std::int32_t row) { chosen.push_back(row); });
        SelectedStack().PushViewController(list, true);
        RunUntilIdle();
        return list;
    }
    // The three rows match the items Show adds; another item there needs a higher bound here.
    std::vector<platform::CellAccessory> Marks(KVNListView& list) {
        std::vector<platform::CellAccessory> marks;
        for (int row = 0; row < 3; ++row)
            marks.push_back(list.tableView->CellForRowAtIndexPath({0, row})->Accessory());
        return marks;
    }
    std::vector<std::int32_t> chosen;
};

constexpr auto kNone = platform::CellAccessory::None;
constexpr auto kCheck = platform::CellAccessory::Checkmark;

TEST_F(KVNListViewTest, ChoosingARowMovesTheCheckMarkAndTellsTheRow) {
    Launch();
    auto list = Show(-1);
    EXPECT_THAT(Marks(*list), ElementsAre(kNone, kNone, kNone));
    Tap("不使用位置");
    EXPECT_THAT(Marks(*list), ElementsAre(kNone, kNone, kCheck));
    EXPECT_EQ(list->SelectedIndex(), 2);
    Tap("自动定位");
    EXPECT_THAT(Marks(*list), ElementsAre(kCheck, kNone, kNone));
    EXPECT_THAT(chosen, ElementsAre(2, 0));
    // The check mark and the table's own selection are separate: the mark stays while the
    // highlight is cleared.
    EXPECT_FALSE(list->tableView->IndexPathForSelectedRow().has_value());
    EXPECT_EQ(TopScreen(), list.get()) << "the list stays open";
}

TEST_F(KVNListViewTest, ChoosingTheCheckedRowAgainTellsItAgain) {
    Launch();
    auto list = Show(1);
    EXPECT_THAT(Marks(*list), ElementsAre(kNone, kCheck, kNone));
    Tap("手动选择");
    EXPECT_THAT(Marks(*list), ElementsAre(kNone, kCheck, kNone));
    // The single 1 comes from the tap: the signal tells a choice even when the selected index does
    // not change.
    EXPECT_THAT(chosen, ElementsAre(1));
}

}  // namespace
}  // namespace application
