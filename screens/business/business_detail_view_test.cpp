/*
 * Exercises the two detail screens, BusinessDetailView and NewBusinessDetail, on the app's
 * navigation stack. A helper creates a screen, lets the test fill its fields, pushes it and waits
 * until the app is idle, so the assertions see the outlets as loading and appearing left them.
 * Records come from the shared catalogue or are made by hand, with the command, flag and code that
 * decide the Accept button. The Accept tests then check which screen ends up on top.
 */
#include "screens/business/business_detail_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/screen_fixture.h"
#include "appdata/app_settings.h"
#include "appdata/business_catalog.h"
#include "appdata/session_hub.h"
#include "platform/testing/inspection.h"
#include "platform/ui/navigation.h"
#include "screens/business/business_accept_type_action.h"
#include "screens/business/business_select_accept_type_view.h"
#include "screens/business/business_sms_send_view.h"
#include "screens/business/new_business_detail.h"

namespace application {
namespace {

using ::testing::HasSubstr;
namespace orlen = kavrin::pova::orlen;
namespace inspect = platform::inspect;

class BusinessDetailViewTest : public testing::ScreenTest {
protected:
    // Runs fill before the push, because the screen reads its record while loading. The returned
    // reference owns nothing: the local pointer ends here and the home stack keeps the screen, so
    // a test must be done with it before popping it.
    template <class T>
    T& Show(std::function<void(T&)> fill) {
        auto screen = std::make_shared<T>();
        fill(*screen);
        App().HomeStack()->PushViewController(screen, false);
        RunUntilIdle();
        return *screen;
    }
    BusinessDetailView& ShowBusiness(const std::string& code) {
        return Show<BusinessDetailView>([&](BusinessDetailView& d) {
            d.Business = orlen::BusinessCatalog::Instance()->FindByCode(code);
        });
    }
    // Builds a record without the catalogue; the command goes into Area and the online flag into
    // Flag, the two values that say whether there is a channel.
    static std::shared_ptr<orlen::BusinessItem> Record(const std::string& command, bool online,
                                                       const std::string& code = "T1") {
        auto b = std::make_shared<orlen::BusinessItem>();
        b->SetCode(code);
        b->SetName("测试业务");
        b->SetArea(command);
        b->SetFlag(online);
        return b;
    }
};

TEST_F(BusinessDetailViewTest, ShowsTheBusinessItsKindLineAndItsDetailText) {
    Launch();
    auto& detail = ShowBusiness("VA2001");
    EXPECT_EQ(detail.Title(), "业务详情");
    EXPECT_EQ(detail.lblBusinessName->Text(), "彩铃乐听");
    EXPECT_EQ(detail.lblInfo->Text(), orlen::BusinessCatalog::Instance()->FindByCode("VA2001")->KindText());
    EXPECT_FALSE(detail.memDetail->Text().empty());
    EXPECT_NE(detail.imgBusiness->GetImage(), nullptr);
    EXPECT_FALSE(detail.btnAcceptBusiness->Hidden());
}

// Accept needs a channel; the hall-only code never shows it.
TEST_F(BusinessDetailViewTest, TheAcceptButtonFollowsTheChannels) {
    Launch();
    struct Case {
        std::string command;
        bool online;
        std::string code;
        bool hidden;
    };
    // Neither channel hides the button, either one alone shows it, and the last code hides it
    // although both are there.
    for (const Case& c : {Case{"", false, "T1", true}, Case{"KT", false, "T1", false},
                          Case{"", true, "T1", false}, Case{"KT", true, "PL1000HALL1", true}}) {
        auto& detail = Show<BusinessDetailView>(
            [&](BusinessDetailView& d) { d.Business = Record(c.command, c.online, c.code); });
        EXPECT_EQ(detail.btnAcceptBusiness->Hidden(), c.hidden) << c.command << c.online << c.code;
        // Pops the screen so that each case starts from the same stack.
        GoBack();
    }
}

TEST_F(BusinessDetailViewTest, WithoutBusinessThePageIsEmpty) {
    Launch();
    auto& detail = Show<BusinessDetailView>([](BusinessDetailView&) {});
    EXPECT_EQ(detail.lblBusinessName->Text(), "");
    EXPECT_EQ(detail.memDetail->Text(), "");
    EXPECT_TRUE(detail.btnAcceptBusiness->Hidden());
    auto& fresh = Show<NewBusinessDetail>([](NewBusinessDetail&) {});
    EXPECT_EQ(fresh.lblBusinessName->Text(), "");
}

// A short text still scrolls 10 points; a long one in the ranking's detail gets 10 % more.
TEST_F(BusinessDetailViewTest, TheScrollContentFitsTheDetailText) {
    Launch();
    auto& detail = ShowBusiness("VA2001");
    EXPECT_EQ(detail.scrollView->ContentSize().height, detail.scrollView->Frame().size.height + 10);

    auto& fresh = Show<NewBusinessDetail>(
        [](NewBusinessDetail& d) { d.Business = orlen::BusinessCatalog::Instance()->FindByCode("VA2001"); });
    // The text is replaced after the page was sized, so ViewWillAppear is called by hand to
    // measure it again; 3000 characters are there to overflow the page and reach the long-text
    // branch.
    fresh.memDetail->SetText(std::string(3000, 'x'));
    fresh.ViewWillAppear(false);
    const double h = fresh.memDetail->ContentSize().height;
    // A text 2000 high at y 120 would give 2200 + 120 + 10 = 2330.
    EXPECT_DOUBLE_EQ(fresh.scrollView->ContentSize().height,
                     h * 1.1 + fresh.memDetail->Frame().origin.y + 10);
}

TEST_F(BusinessDetailViewTest, ScrollingDownLightensTheBackground) {
    Launch();
    auto& detail = ShowBusiness("VA2001");
    const auto& settings = orlen::AppSettings::Instance();
    // An offset above 0 counts as scrolled down; going back to exactly 0 brings the dark grey
    // back.
    detail.scrollView->SetContentOffset({0, 5});
    EXPECT_EQ(detail.scrollView->BackgroundColor(), settings.LightGreyColor());
    detail.scrollView->SetContentOffset({0, 0});
    EXPECT_EQ(detail.scrollView->BackgroundColor(), settings.DarkGreyColor());
}

TEST_F(BusinessDetailViewTest, AcceptOpensTheChannelChoiceAndDownloadTheAddress) {
    Launch();
    auto& detail = ShowBusiness("VA2001");
    detail.BtnAcceptBusinessClick(nullptr);
    RunUntilIdle();
    auto* choice = TopAs<BusinessSelectAcceptTypeView>();
    ASSERT_NE(choice, nullptr);
    // The cast brings both pointers to the same base type; equality shows that the choice screen
    // works on the action the detail holds, not on a second one.
    EXPECT_EQ(choice->Action.get(), static_cast<BusinessAcceptAction*>(detail.Action.get()));
    EXPECT_EQ(choice->Action->Business->Code(), "VA2001");
    GoBack();
    // The download half runs only if the catalogue gives this business an address.
    if (!detail.Business->ExtraText().empty()) {
        EXPECT_FALSE(detail.btnDownload->Hidden());
        detail.BtnDownloadClick(nullptr);
        ASSERT_FALSE(inspect::UrlsOpened().empty());
        EXPECT_EQ(inspect::UrlsOpened().back(), detail.Business->ExtraText());
    }
}

// Outside the home area the ranking's Accept opens the SMS command, to the default number when
// the ranking record has none.
TEST_F(BusinessDetailViewTest, OutsideTheHomeAreaTheRankingAcceptOpensTheSmsCommand) {
    orlen::SessionHub::Instance().SetAreaCode("22");
    Launch();
    // No SMS number is set on the entry, which is why the default number is expected below.
    auto entry = std::make_shared<orlen::RankingEntry>();
    entry->SetCode("MU6001");
    entry->SetName("每日一曲");
    entry->SetArea("KTMRYQ");
    entry->SetRank(30);
    auto& detail = Show<NewBusinessDetail>([&](NewBusinessDetail& d) { d.AreaRanking = entry; });
    EXPECT_EQ(detail.lblBusinessName->Text(), "每日一曲");
    EXPECT_FALSE(detail.btnAcceptBusiness->Hidden());
    EXPECT_NE(detail.imgStar->GetImage(), nullptr);
    detail.BtnAcceptBusinessClick(nullptr);
    RunUntilIdle();
    auto* sms = TopAs<BusinessSmsSendView>();
    ASSERT_NE(sms, nullptr);
    EXPECT_EQ(sms->SmsCommand, "KTMRYQ");
    EXPECT_EQ(sms->SmsNumber, "10658000");
}

}  // namespace
}  // namespace application
