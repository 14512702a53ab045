/*
 * Tests the operations menu by opening it in a launched app, tapping its rows and checking which
 * screen ends up on top and what it was given. The menus come from the sample data, except in the
 * failure test, which builds a one-row menu by hand. Launch has to come first in a test, because
 * Open pushes the menu onto a stack of the running app.
 */
#include "screens/business/business_sub_menu_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/screen_fixture.h"
#include "platform/testing/inspection.h"
#include "platform/ui/navigation.h"
#include "screens/business/business_detail_view.h"
#include "screens/business/business_navigation.h"
#include "screens/business/business_sms_property_edit_picker_desc.h"
#include "screens/business/business_sms_property_edit_picker_view.h"
#include "screens/business/business_sms_property_edit_view.h"
#include "screens/business/business_sms_send_view.h"
#include "screens/business/new_business_detail.h"
#include "screens/widgets/kvn_detail_message_view.h"

namespace application {
namespace {

namespace orlen = kavrin::pova::orlen;

class BusinessSubMenuViewTest : public testing::ScreenTest {
protected:
    // Finds the definition by key the same way the catalogue menu does, then uses the overload
    // below.
    BusinessSubMenuView& Open(const std::string& key, platform::NavigationController* stack = nullptr) {
        return Open(business_navigation::DefinitionOf(key), stack);
    }
    // The definition is set before the push because the screen reads it while loading. Without a
    // stack the home stack is used. The local shared pointer ends with this call, so the returned
    // reference is good only while the stack still holds the menu.
    BusinessSubMenuView& Open(std::shared_ptr<orlen::ViewItem> definition,
                              platform::NavigationController* stack = nullptr) {
        auto menu = std::make_shared<BusinessSubMenuView>();
        menu->Definition = std::move(definition);
        (stack ? *stack : *App().HomeStack()).PushViewController(menu, false);
        RunUntilIdle();
        return *menu;
    }
    // Taps the real cell, so the table's own selection handling runs too, then lets pending work
    // finish before the caller looks at the stack.
    void Select(BusinessSubMenuView& menu, int row) {
        menu.tableView->CellTapped(*menu.tableView->CellForRowAtIndexPath({0, row}));
        RunUntilIdle();
    }
    // A menu with a single operation of the given kind and options key. Its options are never set,
    // so a filled key stands for a description that failed to load. Title and caption are equal,
    // as in the data files.
    static std::shared_ptr<orlen::ViewItem> Crafted(const std::string& kind, const std::string& optionsKey) {
        auto operation = std::make_shared<orlen::ViewDefinition>();
        operation->SetKey("x");
        operation->SetTitle("试验操作");
        operation->SetCaption("试验操作");
        operation->SetKind(kind);
        operation->SetOptionsKey(optionsKey);
        auto list = std::make_shared<orlen::ViewDefinitionList>();
        list->SetHeader1("VA2005");
        list->SetHeader2("试验菜单");
        list->Add(operation);
        auto item = std::make_shared<orlen::ViewItem>();
        item->SetKey("VA2005");
        item->SetKind("sms-operations-menu");
        item->SetDefinitions(list);
        return item;
    }
};

TEST_F(BusinessSubMenuViewTest, TheRowsAreTheOperationsUnderTheListTitle) {
    Launch();
    auto& menu = Open("VA2005");
    EXPECT_EQ(menu.Title(), "呼叫转移助手");
    ASSERT_EQ(menu.tableView->NumberOfRowsInSection(0), 4);
    auto cell = menu.tableView->CellForRowAtIndexPath({0, 1});
    EXPECT_EQ(cell->TextLabel()->Text(), "开通呼叫转移");
    EXPECT_EQ(cell->DetailTextLabel()->Text(), "") << "the description only repeats the title";
}

// Each kind of operation opens its own screen with what it needs (the sample's bill business
// has one operation of every kind about a business; the WLAN menu's first opens the hotspot
// search).
TEST_F(BusinessSubMenuViewTest, EachKindOfOperationOpensItsScreen) {
    Launch();
    // The order is that of the rows in the QK7005 menu: the index of a name is the row that must
    // open it.
    const std::vector<std::string> screens = {
        "BusinessDetailView", "BusinessSmsSendView", "BusinessSmsPropertyEditView",
        "BusinessSmsPropertyEditPickerView", "BusinessSmsPropertyEditPickerDesc"};
    auto& menu = Open("QK7005");
    ASSERT_EQ(menu.tableView->NumberOfRowsInSection(0), static_cast<int>(screens.size()));
    for (int row = 0; row < static_cast<int>(screens.size()); ++row) {
        Select(menu, row);
        EXPECT_EQ(SelectedStackNames().back(), screens[static_cast<std::size_t>(row)]) << row;
        // Goes back to this very menu object, so the next tap starts from the same stack and the
        // reference stays good.
        App().HomeStack()->PopToViewController(&menu, false);
        RunUntilIdle();
    }
    GoBack();
    auto& wlan = Open("wlan");
    Select(wlan, 0);
    EXPECT_EQ(SelectedStackNames().back(), "VelmoraWLanSearchView");
}

TEST_F(BusinessSubMenuViewTest, TheOpenedScreensGetTheBusinessAndTheOperationsValues) {
    Launch();
    auto& menu = Open("VA2005");
    Select(menu, 0);
    EXPECT_EQ(TopAs<BusinessDetailView>()->Business->Code(), "VA2005");
    GoBack();
    // Looked at after coming back, since the tap handler does not deselect the row, unlike the one
    // of the catalogue menu.
    EXPECT_TRUE(menu.tableView->IndexPathForSelectedRow()) << "the row stays selected";
    // Row 3 passes on three texts from its parameters, while the form of row 2 below gets the
    // business record and the loaded options.
    Select(menu, 3);
    auto* sms = TopAs<BusinessSmsSendView>();
    EXPECT_EQ(sms->BusinessName, "呼叫转移助手");
    EXPECT_EQ(sms->SmsCommand, "QXHZ");
    EXPECT_EQ(sms->SmsNumber, "10658203");
    GoBack();
    Select(menu, 2);
    auto* form = TopAs<BusinessSmsPropertyEditView>();
    EXPECT_EQ(form->Business->Code(), "VA2005");
    EXPECT_NE(form->PropertyMessage, nullptr);
}

TEST_F(BusinessSubMenuViewTest, FromTheRankingTabTheDetailIsTheRankingsDetail) {
    Launch();
    SelectTab(3);
    // The menu goes onto the ranking stack because CreateDetailView looks at the root screen of
    // the stack the menu is in; on the home stack the same row opens the catalogue's detail.
    auto& menu = Open("VA2005", App().RankingStack().get());
    Select(menu, 0);
    auto* detail = TopAs<NewBusinessDetail>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Business->Code(), "VA2005");
}

// An action the client does not know (from a replaced data file) opens nothing; so does a
// parameter operation whose description failed to load.
TEST_F(BusinessSubMenuViewTest, UnknownActionsAndMissingDescriptionsOpenNothing) {
    Launch();
    // The pairs leave by different ways. Without an options key, the unknown and the empty kind
    // both end as unknown actions in OpenPlain. With a key, the unknown kind is dropped at the top
    // of OpenParameters, and the form gets past that check but stops for want of options.
    for (const auto& [kind, options] : std::vector<std::pair<std::string, std::string>>{
             {"open-browser", ""}, {"", ""}, {"open-browser", "forward"}, {"form", "forward"}}) {
        auto& menu = Open(Crafted(kind, options));
        EXPECT_EQ(menu.Title(), "试验菜单");
        Select(menu, 0);
        // The menu still being on top shows that nothing was pushed.
        EXPECT_EQ(SelectedStackNames().back(), "BusinessSubMenuView") << kind << "/" << options;
        // Takes the menu off again, so that the next pair cannot pass because of a menu left by
        // the one before.
        GoBack();
    }
}

}  // namespace
}  // namespace application
