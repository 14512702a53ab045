#include "screens/business/business_search.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "app/testing/screen_fixture.h"
#include "appdata/business_catalog.h"
#include "appdata/session_hub.h"
#include "platform/ui/navigation.h"
#include "platform/ui/user_input.h"
#include "screens/business/business_detail_view.h"
#include "screens/business/business_search_view_data_source.h"
#include "screens/business/business_sms_send_view.h"
#include "screens/business/business_sub_menu_view.h"
#include "screens/business/texts.h"
#include "screens/widgets/kvn_detail_message_view.h"

namespace application {
namespace {

namespace orlen = kavrin::pova::orlen;

class BusinessSearchTest : public testing::ScreenTest {
protected:
    void OpenSearch() {
        Launch();
        SelectTab(1);
    }
    BusinessSearch& Search() {
        return dynamic_cast<BusinessSearch&>(*App().SearchStack()->RootViewController());
    }
    std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        auto* source = dynamic_cast<BusinessSearchViewDataSource*>(Search().tableView->Source());
        if (!source->Entries()) return keys;
        for (int i = 0; i < source->Entries()->Count(); ++i)
            keys.push_back(source->Entries()->GetItem(i)->Key());
        return keys;
    }
    void Type(const std::string& text) {
        Search().searchBar->BecomeFirstResponder();
        Search().searchBar->ReceiveTypedText(text);
        RunUntilIdle();
    }
};

TEST_F(BusinessSearchTest, AnEmptyTextListsEveryBusinessOncePerCode) {
    OpenSearch();
    const auto keys = Keys();
    EXPECT_EQ(keys.size(), std::set<std::string>(keys.begin(), keys.end()).size());
    EXPECT_EQ(static_cast<int>(keys.size()), orlen::BusinessCatalog::Instance()->Count());
    EXPECT_EQ(Search().tableView->RectForRowAtIndexPath({0, 3}).size.height, 50);
    EXPECT_TRUE(Search().searchBar->IsDescendantOf(App().SearchStack()->GetNavigationBar().get()));
}

// Name, SMS command and description are searched, without regard to letter case.
TEST_F(BusinessSearchTest, TheTypedTextFindsNamesCommandsAndDescriptions) {
    OpenSearch();
    struct Case {
        std::string text;
        std::vector<std::string> keys;
    };
    for (const Case& c : {Case{"彩铃", {"VA2001", "MU6001"}}, Case{"ktyjt", {}}, Case{"kttxl", {"VA2006"}},
                          Case{"骚扰电话", {"VA2004"}}, Case{"", Keys()}}) {
        Type(c.text);
        EXPECT_EQ(Keys(), c.keys) << c.text;
    }
}

TEST_F(BusinessSearchTest, TheRowShowsTheKindLineAndASmallPicture) {
    OpenSearch();
    Type("彩铃乐听");
    auto cell = Search().tableView->CellForRowAtIndexPath({0, 0});
    EXPECT_EQ(cell->TextLabel()->Text(), "彩铃乐听");
    EXPECT_THAT(cell->DetailTextLabel()->Text(), ::testing::HasSubstr("KTCL"));
    ASSERT_NE(cell->GetImageView()->GetImage(), nullptr);
    EXPECT_LE(cell->GetImageView()->GetImage()->GetSize().width, 50);
}

// Inside the home area a quick business without definition opens its SMS command at once (the
// category opens its detail instead), another business its detail, a menu business its menu.
TEST_F(BusinessSearchTest, ARowOpensTheSmsCommandDetailOrMenu) {
    OpenSearch();
    struct Case {
        std::string text;
        std::string expected;
    };
    for (const Case& c : {Case{"积分兑换", "BusinessSmsSendView"}, Case{"彩铃乐听", "BusinessDetailView"},
                          Case{"呼叫转移助手", "BusinessSubMenuView"}}) {
        Type(c.text);
        Search().tableView->CellTapped(*Search().tableView->CellForRowAtIndexPath({0, 0}));
        RunUntilIdle();
        EXPECT_EQ(SelectedStackNames().back(), c.expected) << c.text;
        GoBack();
    }
}

TEST_F(BusinessSearchTest, OutsideTheHomeAreaOnlyTheSmsCommandOpens) {
    OpenSearch();
    orlen::SessionHub::Instance().SetAreaCode("22");
    Type("彩铃乐听");
    Search().tableView->CellTapped(*Search().tableView->CellForRowAtIndexPath({0, 0}));
    RunUntilIdle();
    auto* sms = TopAs<BusinessSmsSendView>();
    ASSERT_NE(sms, nullptr);
    EXPECT_EQ(sms->SmsCommand, "KTCL");
}

// A business whose record names no SMS number opens its command with the default number; the
// record itself stays as the catalogue has it.
TEST_F(BusinessSearchTest, ACommandWithoutANumberGoesToTheDefaultNumber) {
    OpenSearch();
    struct Case {
        std::string text;
        bool homeArea;
    };
    // The first names no number in the sample data; the second is a quick business of the home
    // area, opened from the search at once.
    for (const Case& c : {Case{"账单短信", false}, Case{"积分兑换", true}}) {
        orlen::SessionHub::Instance().SetAreaCode(c.homeArea ? "20" : "22");
        Type(c.text);
        const auto keys = Keys();
        ASSERT_FALSE(keys.empty()) << c.text;
        auto record = orlen::BusinessCatalog::Instance()->FindByCode(keys[0]);
        ASSERT_NE(record, nullptr) << c.text;
        record->SetSubArea("");
        Search().tableView->CellTapped(*Search().tableView->CellForRowAtIndexPath({0, 0}));
        RunUntilIdle();
        auto* sms = TopAs<BusinessSmsSendView>();
        ASSERT_NE(sms, nullptr) << c.text;
        EXPECT_EQ(sms->SmsNumber, business_texts::kDefaultSmsNumber) << c.text;
        EXPECT_EQ(record->SubArea(), "") << c.text;
        GoBack();
    }
}

// The list always shows what the bar holds: cancelling, or a new home area, empties both.
TEST_F(BusinessSearchTest, CancellingOrANewHomeAreaListsTheWholeCatalogueUnderAnEmptyBar) {
    OpenSearch();
    const auto all = Keys();
    for (bool cancel : {true, false}) {
        Type("彩铃");
        ASSERT_NE(Keys(), all);
        if (cancel) {
            platform::UserCancelSearch(*Search().searchBar);
        } else {
            App().ApplyHomeArea();
        }
        RunUntilIdle();
        EXPECT_EQ(Search().searchBar->Text(), "") << cancel;
        EXPECT_EQ(Keys(), all) << cancel;
    }
}

TEST_F(BusinessSearchTest, LeavingTheTabTakesTheSearchBarOutOfTheNavigationBar) {
    OpenSearch();
    SelectTab(0);
    EXPECT_EQ(Search().searchBar->Superview(), nullptr);
    SelectTab(1);
    EXPECT_TRUE(Search().searchBar->IsDescendantOf(App().SearchStack()->GetNavigationBar().get()));
}

}  // namespace
}  // namespace application
