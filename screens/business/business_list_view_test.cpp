/*
 * Walks into the catalogue by tapping row names and checks which screen each tap leaves on top.
 * The path goes from the catalogue list to a category or an operations menu, and from a category
 * to a business's detail, menu or SMS command. The area held by the shared SessionHub changes the
 * outcome, so the tests for outside open their list first and move just before the tap in
 * question. Expected names, codes and counts are tied to the catalogue data, so a change there has
 * to be followed here.
 */
#include "screens/business/business_list_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/screen_fixture.h"
#include "appdata/session_hub.h"
#include "screens/business/business_category_view.h"
#include "screens/business/business_category_view_data_source.h"
#include "screens/business/business_detail_view.h"
#include "screens/business/business_sms_send_view.h"
#include "screens/business/business_sub_menu_view.h"
#include "screens/widgets/kvn_detail_message_view.h"

namespace application {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace orlen = kavrin::pova::orlen;

class BusinessListViewTest : public testing::ScreenTest {
protected:
    void OpenCatalogue() {
        Launch();
        Tap("业务大厅");
    }
    // Changes only the session's area codes; the screens already open stay, and the next tap is
    // decided by the new area.
    static void MoveOutside() {
        orlen::SessionHub::Instance().SetAreaCode("22");
        orlen::SessionHub::Instance().SetSubAreaCode("221");
    }
    // Dereferences without a check, so a category must be on top when this is called.
    BusinessCategoryView& Category() { return *TopAs<BusinessCategoryView>(); }
    // Collects the codes, not the display names, in the order of the source's items.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        auto* source = dynamic_cast<BusinessCategoryViewDataSource*>(Category().tableView->Source());
        for (int i = 0; i < source->Items()->Count(); ++i)
            names.push_back(source->Items()->GetItem(i)->Code());
        return names;
    }
};

TEST_F(BusinessListViewTest, TheMenuFileGivesTheRowsWithTitleDetailAndIcon) {
    OpenCatalogue();
    auto* list = TopAs<BusinessListView>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Title(), "业务大厅");
    EXPECT_EQ(list->tableView->NumberOfRowsInSection(0), 9);
    auto cell = list->tableView->CellForRowAtIndexPath({0, 0});
    EXPECT_EQ(cell->TextLabel()->Text(), "套餐业务");
    EXPECT_EQ(cell->DetailTextLabel()->Text(), "通话、短信与流量的组合套餐");
    EXPECT_NE(cell->GetImageView()->GetImage(), nullptr);
}

// Inside the home area a row with an operations-menu definition opens the menu, one without a
// definition its category; outside the home area every row is a category.
TEST_F(BusinessListViewTest, ARowOpensItsCategoryOrItsOperationsMenu) {
    OpenCatalogue();
    Tap("套餐业务");
    ASSERT_NE(TopAs<BusinessCategoryView>(), nullptr);
    EXPECT_EQ(Category().Title(), "套餐业务");
    EXPECT_EQ(Category().CategoryCode, "plans");
    GoBack();
    Tap("WLAN服务");
    ASSERT_NE(TopAs<BusinessSubMenuView>(), nullptr);
    EXPECT_EQ(TopScreen()->Title(), "WLAN服务");
    EXPECT_FALSE(TopAs<BusinessSubMenuView>()->tableView->IndexPathForSelectedRow());
}

TEST_F(BusinessListViewTest, ACategoryWithoutBusinessesShowsTheNotSupportedScreen) {
    OpenCatalogue();
    MoveOutside();
    Tap("WLAN服务");  // no definition is looked at outside, and no business has this category
    EXPECT_NE(TopAs<MessageFunctionNotSupportView>(), nullptr);
}

// The brand segments narrow the plan category: 0 any brand, 1 to 3 one brand each.
TEST_F(BusinessListViewTest, TheBrandSegmentsFilterTheCategory) {
    OpenCatalogue();
    Tap("套餐业务");
    EXPECT_FALSE(Category().segmentControl->Hidden());
    struct Case {
        int segment;
        std::vector<std::string> codes;
    };
    // Segment 0 comes last, so it also shows that the full list returns after narrowing.
    for (const Case& c :
         {Case{1, {"PL1001", "PL1002"}}, Case{2, {"PL1003", "PL1004"}}, Case{3, {"PL1005", "PL1006"}},
          Case{0, {"PL1001", "PL1002", "PL1003", "PL1004", "PL1005", "PL1006"}}}) {
        Category().segmentControl->SetSelectedSegment(c.segment);
        // The selection is made in code, so the change event is sent explicitly to run the filter.
        Category().segmentControl->SendActions(platform::ControlEvent::ValueChanged);
        EXPECT_EQ(Names(), c.codes) << "segment " << c.segment;
        // The identifier carries the segment, such as BIZC1 for segment 1, so cells of different
        // filters are kept apart.
        EXPECT_EQ(Category().tableView->CellForRowAtIndexPath({0, 0})->ReuseIdentifier(),
                  "BIZC" + std::to_string(c.segment));
    }
}

TEST_F(BusinessListViewTest, OtherCategoriesHideTheBrandsAndStartAtTheTop) {
    OpenCatalogue();
    Tap("手机上网");
    EXPECT_TRUE(Category().segmentControl->Hidden());
    // With the brand segments hidden the table starts at 0 and leaves no room for them.
    EXPECT_EQ(Category().tableView->Frame().origin.y, 0);
    EXPECT_THAT(Names(), ElementsAre("DT3001", "DT3002", "DT3003", "DT3004", "DT3005"));
}

// A business row: its detail, its operations menu, or outside the home area its SMS command.
TEST_F(BusinessListViewTest, ABusinessRowOpensWhatItsDefinitionAndTheAreaSay) {
    OpenCatalogue();
    Tap("增值业务");
    Tap("彩铃乐听");
    auto* detail = TopAs<BusinessDetailView>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Business->Code(), "VA2001");
    GoBack();
    Tap("呼叫转移助手");
    EXPECT_NE(TopAs<BusinessSubMenuView>(), nullptr);
    GoBack();

    // Going back left the category on top, so the same list is tapped again, now from outside.
    MoveOutside();
    Tap("来电提醒");
    auto* sms = TopAs<BusinessSmsSendView>();
    ASSERT_NE(sms, nullptr);
    EXPECT_EQ(sms->BusinessName, "来电提醒");
    EXPECT_EQ(sms->SmsCommand, "KTLDTX");
    // The record's own number is expected here, not the default one.
    EXPECT_EQ(sms->SmsNumber, "10658201");
}

TEST_F(BusinessListViewTest, OutsideTheHomeAreaABusinessWithoutCommandIsNotSupported) {
    OpenCatalogue();
    Tap("增值业务");
    auto* source = dynamic_cast<BusinessCategoryViewDataSource*>(Category().tableView->Source());
    // Blanks the command on the record behind the first row, the one tapped below, so that outside
    // the home area there is nothing to send.
    source->Items()->GetItem(0)->SetArea("");
    MoveOutside();
    Tap("彩铃乐听");
    EXPECT_NE(TopAs<MessageFunctionNotSupportView>(), nullptr);
}

}  // namespace
}  // namespace application
