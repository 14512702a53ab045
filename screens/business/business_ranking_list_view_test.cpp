/*
 * Drives the ranking screen through the launched app and checks rows, segments and what a tap
 * opens. The fixture's helpers open the tab, read a row's name and switch segments; the tests
 * compare the result with the catalogues. Expectations rest on the sample data, such as codes
 * PL1001 and VA2005, and on the area code being set before launch where a test needs another area.
 */
#include "screens/business/business_ranking_list_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/screen_fixture.h"
#include "appdata/session_hub.h"
#include "platform/ui/navigation.h"
#include "screens/business/business_ranking_list_view_data_source.h"
#include "screens/business/business_sub_menu_view.h"
#include "screens/business/new_business_detail.h"

namespace application {
namespace {

namespace orlen = kavrin::pova::orlen;
using Source = BusinessRankingListViewDataSource;

class BusinessRankingListViewTest : public testing::ScreenTest {
protected:
    // Tabs count from 0, so 3 is the fourth. The app has to be launched before a tab can be
    // selected.
    void OpenRanking() {
        Launch();
        SelectTab(3);
    }
    // Casting to a reference throws if the stack's root is another screen, which fails the test at
    // once.
    BusinessRankingListView& Ranking() {
        return dynamic_cast<BusinessRankingListView&>(*App().RankingStack()->RootViewController());
    }
    // Scrolls when needed, so after this call the row has a cell and a test may ask the table for
    // it directly.
    std::string RowName(int row) {
        auto cell = Ranking().tableView->CellForRowAtIndexPath({0, row});
        // A row outside the visible part has no cell until the table scrolls to it.
        if (!cell) {
            Ranking().tableView->ScrollToRow({0, row});
            cell = Ranking().tableView->CellForRowAtIndexPath({0, row});
        }
        return dynamic_cast<platform::Label&>(*cell->ContentView()->ViewWithTag(Source::kNameTag)).Text();
    }
    // Selecting the segment and sending the event together stand for a user's tap; the screen's
    // reaction is awaited before returning.
    void Choose(int segment) {
        Ranking().segmentControll->SetSelectedSegment(segment);
        Ranking().segmentControll->SendActions(platform::ControlEvent::ValueChanged);
        RunUntilIdle();
    }
};

// Rankings count from 0, so the second one is number 1.
TEST_F(BusinessRankingListViewTest, InsideTheHomeAreaTheSecondRankingShowsFirst) {
    OpenRanking();
    EXPECT_EQ(Ranking().SelectedRanking(), 1);
    ASSERT_NE(Ranking().RankedList, nullptr);
    EXPECT_FALSE(Ranking().segmentControll->Hidden());
    EXPECT_TRUE(Ranking().segmentControll->IsDescendantOf(App().RankingStack()->GetNavigationBar().get()));
    EXPECT_EQ(Ranking().tableView->RectForRowAtIndexPath({0, 0}).size.height, 65);
}

// Each ranking lists the businesses with a positive value in it, largest first, numbered from 1.
TEST_F(BusinessRankingListViewTest, EachSegmentShowsItsRankingFromTheTop) {
    OpenRanking();
    for (int segment : {0, 1, 2}) {
        // Scrolled away first; otherwise the offset check below would pass even if the screen
        // never returned to the top.
        Ranking().tableView->SetContentOffset({0, 200});
        Choose(segment);
        // The segment number doubles as the column of the ranking values, so the same index picks
        // the list and the value checked in the loop.
        const auto expected = orlen::RankingCategoryCatalog::Instance()->SelectByColumn(segment);
        ASSERT_EQ(Ranking().tableView->NumberOfRowsInSection(0), expected->Count());
        EXPECT_EQ(Ranking().tableView->ContentOffset().y, 0) << "back at the top";
        // Starts high enough for the first row to pass with a value up to 101; from then on each
        // value is held against the one above it.
        int previous = 101;
        for (int row = 0; row < expected->Count(); ++row) {
            const auto& ranked = Ranking().RankedList->GetItem(row);
            EXPECT_GT(ranked->Values()[static_cast<std::size_t>(segment)], 0);
            // Equal neighbours are allowed: 50 after 50 passes, 51 after 50 fails.
            EXPECT_LE(ranked->Values()[static_cast<std::size_t>(segment)], previous);
            previous = ranked->Values()[static_cast<std::size_t>(segment)];
        }
        EXPECT_EQ(RowName(0), "1. " + expected->GetItem(0)->Name());
        EXPECT_EQ(RowName(2), "3. " + expected->GetItem(2)->Name());
    }
    // The first business has no value in ranking 0 but one in ranking 1.
    Choose(0);
    EXPECT_EQ(Ranking().RankedList->FindByCode("PL1001"), nullptr);
    Choose(1);
    EXPECT_NE(Ranking().RankedList->FindByCode("PL1001"), nullptr);
}

TEST_F(BusinessRankingListViewTest, ARowShowsStarsAndThePictureAndOpensTheDetail) {
    OpenRanking();
    auto cell = Ranking().tableView->CellForRowAtIndexPath({0, 0});
    auto& stars = dynamic_cast<platform::ImageView&>(*cell->ContentView()->ViewWithTag(Source::kStarsTag));
    EXPECT_NE(stars.GetImage(), nullptr);
    EXPECT_EQ(stars.ContentMode(), platform::ViewContentMode::TopLeft);
    EXPECT_NE(cell->GetImageView()->GetImage(), nullptr);
    // Taken before the tap, so the detail can be checked for holding this very entry rather than
    // an equal one.
    const auto first = Ranking().RankedList->GetItem(0);
    Ranking().tableView->CellTapped(*cell);
    RunUntilIdle();
    auto* detail = TopAs<NewBusinessDetail>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->HomeRanking, first);
    EXPECT_EQ(detail->lblBusinessName->Text(), first->Name());
}

// A ranked code the catalogue lacks keeps its ranking name and stars, with the default picture,
// and cannot be accepted.
TEST_F(BusinessRankingListViewTest, ARankedCodeWithoutBusinessStillShows) {
    OpenRanking();
    auto ghost = std::make_shared<orlen::RankingCategory>();
    // Looking this code up finds no business, which forces the fallback for the picture.
    ghost->SetCode("XX9999");
    ghost->SetName("已下架业务");
    ghost->SetValues({50, 50, 50, 0, 0});
    // Goes straight into the list on screen, past selection and sorting, so it lands at the end.
    // With 7 entries afterwards, last is 6 and the row reads "7. ".
    Ranking().RankedList->Add(ghost);
    Ranking().tableView->ReloadData();
    const int last = Ranking().RankedList->Count() - 1;
    // RowName also scrolls the row into view, which the cell lookups after it depend on.
    EXPECT_EQ(RowName(last), std::to_string(last + 1) + ". 已下架业务");
    EXPECT_NE(Ranking().tableView->CellForRowAtIndexPath({0, last})->GetImageView()->GetImage(), nullptr);
    Ranking().tableView->CellTapped(*Ranking().tableView->CellForRowAtIndexPath({0, last}));
    RunUntilIdle();
    auto* detail = TopAs<NewBusinessDetail>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->lblBusinessName->Text(), "已下架业务");
    EXPECT_NE(detail->imgStar->GetImage(), nullptr);
    EXPECT_NE(detail->imgBusiness->GetImage(), nullptr);
    EXPECT_TRUE(detail->btnAcceptBusiness->Hidden());
    EXPECT_TRUE(detail->btnDownload->Hidden());
}

TEST_F(BusinessRankingListViewTest, AMenuBusinessOpensItsOperations) {
    OpenRanking();
    Choose(0);  // the business has no value in ranking 1
    // The position follows from the values in the sample data, so it is searched for by code; -1
    // means not found and stops the test at the assertion.
    const auto index = [&] {
        for (int row = 0; row < Ranking().RankedList->Count(); ++row)
            if (Ranking().RankedList->GetItem(row)->Code() == "VA2005") return row;
        return -1;
    }();
    ASSERT_GE(index, 0);
    // The tap dereferences the cell, so the row must be visible first.
    Ranking().tableView->ScrollToRow({0, index});
    Ranking().tableView->CellTapped(*Ranking().tableView->CellForRowAtIndexPath({0, index}));
    RunUntilIdle();
    EXPECT_NE(TopAs<BusinessSubMenuView>(), nullptr);
}

TEST_F(BusinessRankingListViewTest, OutsideTheHomeAreaTheOtherAreaListShowsWithoutSegments) {
    // Set before launch, so the screen is built for the other area from the start instead of
    // switching to it.
    orlen::SessionHub::Instance().SetAreaCode("22");
    OpenRanking();
    EXPECT_TRUE(Ranking().segmentControll->Hidden());
    const auto areaRanking = orlen::RankingCatalog::Instance();
    ASSERT_EQ(Ranking().tableView->NumberOfRowsInSection(0), areaRanking->Count());
    EXPECT_EQ(RowName(0), "1. " + areaRanking->GetItem(0)->Name());
    Ranking().tableView->CellTapped(*Ranking().tableView->CellForRowAtIndexPath({0, 0}));
    RunUntilIdle();
    auto* detail = TopAs<NewBusinessDetail>();
    ASSERT_NE(detail, nullptr);
    // Both sides come from the one shared catalogue, so the same entry is expected, not a copy.
    EXPECT_EQ(detail->AreaRanking, areaRanking->GetItem(0));
}

}  // namespace
}  // namespace application
