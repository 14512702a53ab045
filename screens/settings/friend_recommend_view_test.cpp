/*
 * Drives the contact screen from an address book file, through taps and typing, to the text
 * message the platform recorded. Each test calls Open first, since view is null until then. The
 * helpers run the loop until idle after each tap, so the checks that follow see a settled screen.
 */
#include "screens/settings/friend_recommend_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/testing/screen_fixture.h"
#include "platform/addressbook/address_book.h"
#include "platform/sms/message_compose.h"
#include "platform/testing/inspection.h"
#include "platform/ui/user_input.h"

namespace application {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// No menu opens the screen: the tests push it on the settings tab.
class FriendRecommendViewTest : public testing::ScreenTest {
protected:
    // The book is written before Launch, so the contacts are in place whenever the app reads them.
    // The navigation stack owns the pushed screen; view is a plain pointer and holds only while
    // the screen stays on that stack.
    void Open(const std::string& book) {
        std::filesystem::create_directories(Documents());
        std::ofstream(Documents() / platform::AddressBook::kFileName) << book;
        Launch();
        SelectTab(4);
        auto screen = std::make_shared<FriendRecommendView>();
        SelectedStack().PushViewController(screen, true);
        RunUntilIdle();
        view = screen.get();
    }
    platform::TableView& Table() { return *view->TableView(); }
    void TapRow(int section, int row) {
        platform::UserTapRow(Table(), {section, row});
        RunUntilIdle();
    }
    void Send() {
        platform::UserTapBarButton(*view->SendButton());
        RunUntilIdle();
    }

    FriendRecommendView* view = nullptr;
};

// Deliberately out of order: the entries belong under Z, L, W and A, so the expected sections
// appear only after sorting. 王五 has a home number ahead of the mobile one, to show that the first
// number is not simply taken.
constexpr const char* kSmallBook =
    "张三\t\t\tmobile=13800000001\n"
    "李四\t\t\tmobile=13900000002\n"
    "王五\t\t\thome=020-5555\tmobile=13700000003\n"
    "Anna\t\tBell\tmobile=13600000004\n";

TEST_F(FriendRecommendViewTest, ContactsComeInSortedSectionsWithAnIndex) {
    Open(kSmallBook);
    EXPECT_EQ(view->Title(), "推荐好友");
    EXPECT_THAT(Table().SectionIndexTitles(), ElementsAre("A", "L", "W", "Z"));
    EXPECT_EQ(Table().HeaderTitle(1), "L");
    // Section 2 is W, the third of A, L, W, Z.
    auto cell = Table().CellForRowAtIndexPath({2, 0});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->TextLabel()->Text(), "王五");
    EXPECT_EQ(cell->DetailTextLabel()->Text(), "13700000003") << "the carrier mobile number";
}

// 张三 is checked, 李四 is checked, then 张三 is unchecked and checked again. The second check appends,
// so 李四 comes first among the recipients although 张三 was tapped first.
TEST_F(FriendRecommendViewTest, CheckUncheckCheckGivesTheContactOnceInTheOrderChecked) {
    Open(kSmallBook);
    TapRow(3, 0);  // 张三
    TapRow(1, 0);  // 李四
    TapRow(3, 0);
    EXPECT_EQ(Table().CellForRowAtIndexPath({3, 0})->Accessory(), platform::CellAccessory::None);
    TapRow(3, 0);
    EXPECT_EQ(Table().CellForRowAtIndexPath({3, 0})->Accessory(), platform::CellAccessory::Checkmark);
    Send();
    ASSERT_EQ(platform::inspect::SmsComposed().size(), 1u);
    const auto& sms = platform::inspect::SmsComposed().back();
    EXPECT_THAT(sms.recipients, ElementsAre("13900000002", "13800000001"));
    EXPECT_EQ(sms.body, "我正在使用哈维掌上营业厅，查话费、办业务、找营业厅都很方便，推荐你也试试！");
    EXPECT_TRUE(view->SendButton()->Enabled());
}

// An empty selection is no error: one message is still composed, with an empty recipient list.
TEST_F(FriendRecommendViewTest, SendingWithNobodyCheckedOpensTheComposerWithoutRecipients) {
    Open(kSmallBook);
    Send();
    ASSERT_EQ(platform::inspect::SmsComposed().size(), 1u);
    EXPECT_THAT(platform::inspect::SmsComposed().back().recipients, IsEmpty());
}

// The 40 contacts share 20 first letters, A to T, two for each: numbers 0 and 20 both fall under
// A. K is the eleventh letter, hence section 10. Jumping there and back makes the table show other
// rows between the check and the last look at it.
TEST_F(FriendRecommendViewTest, ChecksSurviveScrollingInReusedRowsAndTheIndexJumps) {
    std::string book;
    for (int i = 0; i < 40; ++i) {
        const char first = static_cast<char>('A' + i % 20);
        book += std::string(1, first) + "user" + std::to_string(i) + "\t\t\tmobile=1380000" +
                std::to_string(1000 + i) + "\n";
    }
    Open(book);
    TapRow(0, 0);
    platform::UserTapSectionIndex(Table(), "K");
    RunUntilIdle();
    const auto visible = Table().IndexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.front().section, 10) << "the section of K at the top";
    // A recycled cell that kept the checkmark of its former row would fail here.
    for (const auto& cell : Table().VisibleCells())
        EXPECT_EQ(cell->Accessory(), platform::CellAccessory::None) << cell->TextLabel()->Text();
    platform::UserTapSectionIndex(Table(), "A");
    RunUntilIdle();
    EXPECT_EQ(Table().CellForRowAtIndexPath({0, 0})->Accessory(), platform::CellAccessory::Checkmark);
    // The other contact under A was never tapped, so a check that followed the section instead of
    // the record would show up here.
    EXPECT_EQ(Table().CellForRowAtIndexPath({0, 1})->Accessory(), platform::CellAccessory::None);
}

// "L" finds 李四 by its initial. Path {0, 0}, which was Anna in the full list, is now 李四, and the
// earlier check of 张三 yields no recipient.
TEST_F(FriendRecommendViewTest, ANewSearchTextNarrowsTheListAndForgetsTheChecks) {
    Open(kSmallBook);
    TapRow(3, 0);
    platform::UserType(*view->searchBar, "L");
    RunUntilIdle();
    EXPECT_EQ(Table().NumberOfSections(), 1);
    EXPECT_EQ(Table().CellForRowAtIndexPath({0, 0})->TextLabel()->Text(), "李四");
    Send();
    EXPECT_THAT(platform::inspect::SmsComposed().back().recipients, IsEmpty());
}

}  // namespace
}  // namespace application
