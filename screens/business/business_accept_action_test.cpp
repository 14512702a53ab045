/*
 * Drives the accept flow through its screens against a demo service and compares the alerts and
 * SMS drafts that come out. Choose() opens a business's detail and goes on to the channel choice,
 * and TapChannel() then presses the button of section 0 (online) or section 1 (SMS). A test that
 * needs a fixed reply scripts it before Launch(), and one that expects an online answer calls
 * Authorise() before the tap. Alerts() joins title and message with a bar, so one expected string
 * covers both.
 */
#include "screens/business/business_accept_action.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/screen_fixture.h"
#include "appdata/business_catalog.h"
#include "appdata/service_request_packet.h"
#include "appdata/session_hub.h"
#include "platform/sms/message_compose.h"
#include "platform/testing/inspection.h"
#include "platform/ui/navigation.h"
#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_requests.h"
#include "screens/business/business_accept_type_action.h"
#include "screens/business/business_detail_view.h"
#include "screens/business/business_select_accept_type_view.h"
#include "screens/business/business_sms_send_view.h"
#include "tools/demo-service/demo_subscribers.h"

namespace application {
namespace {

using halvex::demo::ScriptedReply;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace orlen = kavrin::pova::orlen;
namespace inspect = platform::inspect;
namespace commands = kavrin::pova::pelcor::commands;

const std::string kNumber(halvex::demo::kDemoSubscribers[0].number);

// The channel choice of a business, opened by the detail screen's Accept.
class BusinessAcceptTest : public testing::ScreenTest {
protected:
    // The loop runs after the push, before the Accept handler is called directly, and again
    // afterwards so that the choice is on top. The returned reference does not own the screen, so
    // use it only while the screen stays on the stack.
    BusinessSelectAcceptTypeView& Choose(const std::string& code) {
        auto detail = std::make_shared<BusinessDetailView>();
        detail->Business = orlen::BusinessCatalog::Instance()->FindByCode(code);
        App().HomeStack()->PushViewController(detail, false);
        RunUntilIdle();
        detail->BtnAcceptBusinessClick(nullptr);
        RunUntilIdle();
        return *TopAs<BusinessSelectAcceptTypeView>();
    }
    // Accept() treats authorisation state 0 as missing, so the login alone would not let a request
    // through.
    static void Authorise() {
        LogIn(kNumber);
        orlen::SessionHub::Instance().SetAuthState(1);
    }
    // Row 0 of a section carries the channel's button as its accessory view. An accessory of
    // another type makes the reference cast throw std::bad_cast, so a changed layout shows up as a
    // failed test.
    void TapChannel(int section) {
        auto& choice = *TopAs<BusinessSelectAcceptTypeView>();
        auto cell = choice.tableView->CellForRowAtIndexPath({section, 0});
        dynamic_cast<platform::Button&>(*cell->AccessoryView())
            .SendActions(platform::ControlEvent::TouchUpInside);
        RunUntilIdle();
    }
    // Row 1 holds the explanation, in the first subview of the cell's content view.
    std::string Explanation(int section) {
        auto cell = TopAs<BusinessSelectAcceptTypeView>()->tableView->CellForRowAtIndexPath({section, 1});
        return dynamic_cast<platform::Label&>(*cell->ContentView()->SubviewAt(0)).Text();
    }
    std::vector<std::string> Alerts() {
        std::vector<std::string> texts;
        for (const auto& alert : inspect::AlertsShown()) texts.push_back(alert.title + "|" + alert.message);
        return texts;
    }
};

// Each section has a button row and an explanation row 90 high. Row selection is off, and taps go
// to the buttons instead. With nobody logged in, the explanation greets a general customer rather
// than a number.
TEST_F(BusinessAcceptTest, TheChoiceHasTwoSectionsOfTwoRows) {
    Launch();
    auto& choice = Choose("VA2002");
    auto& table = *choice.tableView;
    EXPECT_FALSE(table.AllowsSelection());
    ASSERT_EQ(table.NumberOfSections(), 2);
    EXPECT_EQ(table.NumberOfRowsInSection(1), 2);
    EXPECT_EQ(table.CellForRowAtIndexPath({0, 0})->TextLabel()->Text(), "网上办理");
    EXPECT_EQ(table.CellForRowAtIndexPath({1, 0})->TextLabel()->Text(), "短信办理");
    EXPECT_EQ(table.RectForRowAtIndexPath({0, 1}).size.height, 90);
    EXPECT_EQ(table.RectForFooterInSection(1).size.height, 40);
    EXPECT_THAT(Explanation(0), HasSubstr("尊敬的客户，"));
    EXPECT_THAT(Explanation(0), HasSubstr("来电提醒"));
    EXPECT_THAT(Explanation(1), HasSubstr("来电提醒"));
}

// The login comes before Choose(), so the number is known when the choice opens.
TEST_F(BusinessAcceptTest, TheOnlineExplanationNamesTheLoggedInSubscriber) {
    Launch();
    LogIn(kNumber);
    Choose("VA2002");
    EXPECT_THAT(Explanation(0), HasSubstr("尊敬的" + kNumber + "，"));
}

// Online: nobody logged in goes to the login, a subscriber without authorisation to its
// confirmation; no request is sent either way.
TEST_F(BusinessAcceptTest, OnlineNeedsTheLoginAndTheAuthorisationFirst) {
    Launch();
    Choose("VA2002");
    TapChannel(0);
    // The check is only that another screen covers the choice, not which one.
    EXPECT_NE(SelectedStackNames().back(), "BusinessSelectAcceptTypeView");
    EXPECT_TRUE(Alerts().empty());
    // The login screen closes by its close button (it has no back button).
    SelectedStack().PopViewController(false);
    RunUntilIdle();
    // LogIn() is used without Authorise(), so this time the login check passes and the
    // authorisation check stops the tap.
    LogIn(kNumber);
    TapChannel(0);
    EXPECT_NE(SelectedStackNames().back(), "BusinessSelectAcceptTypeView");
    EXPECT_TRUE(Alerts().empty());
}

// The three states of the service's answer, and a refusal by result.
TEST_F(BusinessAcceptTest, TheReplyStateChoosesTheMessage) {
    Launch();
    Authorise();
    struct Case {
        std::string code;
        std::string alert;
    };
    // The business code picks the answer: VA2002 is granted at once, PL1003 is accepted for next
    // month and VA2001 fails. The pending text wraps the name on both sides, while the other two
    // start with it.
    for (const Case& c : {Case{"VA2002", "业务办理|来电提醒办理成功，业务即时生效。"},
                          Case{"PL1003", "业务办理|您的悦行校园套餐办理申请已受理，将于下月生效。"},
                          Case{"VA2001", "办理失败|彩铃乐听办理失败，请稍后再试或到营业厅办理。"}}) {
        Choose(c.code);
        TapChannel(0);
        ASSERT_FALSE(Alerts().empty()) << c.code;
        EXPECT_EQ(Alerts().back(), c.alert);
        PressAlertButton(0);
        // The first step back leaves the choice and the second leaves the detail, so each case
        // starts from the same stack.
        GoBack();
        GoBack();
    }
}

TEST_F(BusinessAcceptTest, AnAcceptedBusinessShowsUpInTheSubscribedList) {
    Launch();
    Authorise();
    Choose("VA2002");
    TapChannel(0);
    // The list is fetched with a separate request instead of being read from a screen, so the test
    // shows that the service itself recorded the acceptance.
    kavrin::pova::pelcor::PelcorMyBusinessListRequest query;
    query.SetUserNumber(kNumber);
    auto reply = orlen::ServiceRequestPacket::Send(query);
    auto* list = dynamic_cast<kavrin::pova::pelcor::PelcorMyBusinessListResponse*>(reply.get());
    // Null means no reply or a reply of another type; the assertion ends the test before the
    // pointer is used.
    ASSERT_NE(list, nullptr);
    bool found = false;
    for (int i = 0; i < list->ItemCount(); ++i) found = found || list->GetItem(i)->BusinessCode() == "VA2002";
    EXPECT_TRUE(found);
}

TEST_F(BusinessAcceptTest, ARefusalShowsTheSendersAlertThenTheScreensOwn) {
    Service().Script(commands::kAcceptBusiness, ScriptedReply::Refusal());
    Launch();
    Authorise();
    Choose("VA2002");
    // The count before the tap shows that a new alert came from the tap and not from opening the
    // screens. The last alert must be the one built by SendOnline() with the business name.
    const auto before = Alerts().size();
    TapChannel(0);
    ASSERT_GE(Alerts().size(), before + 1);
    EXPECT_EQ(Alerts().back(), "办理失败|来电提醒办理失败，请稍后再试或到营业厅办理。");
}

TEST_F(BusinessAcceptTest, NoReplyLeavesTheTellingToTheSender) {
    Service().Script(commands::kAcceptBusiness, ScriptedReply::Undecodable());
    Launch();
    Authorise();
    Choose("VA2002");
    TapChannel(0);
    // SendOnline() returns early without a typed reply, so none of its own alerts, which all
    // contain the business name, may appear. An alert from the sender is allowed as long as it
    // does not name the business.
    for (const auto& alert : Alerts()) EXPECT_THAT(alert, ::testing::Not(HasSubstr("来电提醒")));
}

TEST_F(BusinessAcceptTest, AChannelTheBusinessLacksIsRefusedWithAMessage) {
    Launch();
    Authorise();
    Choose("VA2004");  // not offered online
    TapChannel(0);
    ASSERT_FALSE(Alerts().empty());
    EXPECT_THAT(Alerts().back(), HasSubstr("暂不支持网上办理"));
    PressAlertButton(0);
    // Area is the text that SendBySms() passes as the message body, so clearing it takes the SMS
    // channel away from this business as well.
    TopAs<BusinessSelectAcceptTypeView>()->Action->Business->SetArea("");
    TapChannel(1);
    EXPECT_THAT(Alerts().back(), HasSubstr("暂不支持短信办理"));
    EXPECT_TRUE(inspect::SmsComposed().empty());
}

// By SMS: the composer gets the command and the number split at commas; a business without
// number goes to the default number, which its record keeps.
TEST_F(BusinessAcceptTest, BySmsTheComposerGetsTheCommandAndTheRecipients) {
    Launch();
    auto& choice = Choose("VA2002");
    // The number is set through the action's own Business pointer, because that is the record
    // SendBySms() reads.
    choice.Action->Business->SetSubArea("10658201,10658209");
    TapChannel(1);
    ASSERT_EQ(inspect::SmsComposed().size(), 1u);
    EXPECT_THAT(inspect::SmsComposed()[0].recipients, ElementsAre("10658201", "10658209"));
    EXPECT_EQ(inspect::SmsComposed()[0].body, "KTLDTX");

    struct Case {
        platform::MessageComposeResult result;
    };
    for (auto result : {platform::MessageComposeResult::Sent, platform::MessageComposeResult::Cancelled,
                        platform::MessageComposeResult::Failed}) {
        // On the first pass the composer from the tap above is still open and is finished with
        // Sent. The Cancelled and Failed passes have to open a new one, since the pass before
        // closed it. Whatever the result, the choice must be on top again.
        if (!inspect::VisibleComposer()) TapChannel(1);
        ASSERT_NE(inspect::VisibleComposer(), nullptr);
        inspect::VisibleComposer()->UserFinish(static_cast<int>(result));
        RunUntilIdle();
        EXPECT_EQ(inspect::VisibleComposer(), nullptr);
        EXPECT_EQ(SelectedStackNames().back(), "BusinessSelectAcceptTypeView");
    }

    // With the number empty, SendBySms() writes 10658000 into the record before sending, so the
    // recipient and SubArea() must agree.
    choice.Action->Business->SetSubArea("");
    TapChannel(1);
    EXPECT_THAT(inspect::SmsComposed().back().recipients, ElementsAre("10658000"));
    EXPECT_EQ(choice.Action->Business->SubArea(), "10658000");
}

// QK7005 comes without a number in the sample data, so the default applies without editing the
// record. There is no login here, since the SMS path does not check for one.
TEST_F(BusinessAcceptTest, TheSampleBusinessWithoutNumberGoesToTheDefaultNumber) {
    Launch();
    Choose("QK7005");
    TapChannel(1);
    ASSERT_EQ(inspect::SmsComposed().size(), 1u);
    EXPECT_THAT(inspect::SmsComposed()[0].recipients, ElementsAre("10658000"));
    EXPECT_EQ(inspect::SmsComposed()[0].body, "KTZD");
}

TEST_F(BusinessAcceptTest, AnActionWithARankingRecordOnlyNamesAndSendsItsCode) {
    Launch();
    Authorise();
    auto detail = std::make_shared<BusinessDetailView>();
    App().HomeStack()->PushViewController(detail, false);
    RunUntilIdle();
    // Business stays null, so name and code both come from Ranking. The name set here differs from
    // the one other tests expect for VA2002, which shows that the alert takes it from the ranking
    // record. Accept() is called directly, without the channel choice.
    auto action = std::make_shared<BusinessAcceptTypeAction>(*detail);
    action->Ranking = std::make_shared<orlen::RankingCategory>();
    action->Ranking->SetCode("VA2002");
    action->Ranking->SetName("来电提醒（排行）");
    action->Accept();
    RunUntilIdle();
    EXPECT_EQ(Alerts().back(), "业务办理|来电提醒（排行）办理成功，业务即时生效。");
}

// This screen needs no accept action: its three strings are set before the push, and rows 0 to 2
// stand for name, command and numbers. A comma in the number string again gives two recipients.
TEST_F(BusinessAcceptTest, TheSmsScreenShowsItsThreeRowsAndSends) {
    Launch();
    auto sms = std::make_shared<BusinessSmsSendView>();
    sms->BusinessName = "来电提醒";
    sms->SmsCommand = "KTLDTX";
    sms->SmsNumber = "10658201,10658202";
    App().HomeStack()->PushViewController(sms, false);
    RunUntilIdle();
    EXPECT_FALSE(sms->tableView->AllowsSelection());
    EXPECT_EQ(sms->tableView->CellForRowAtIndexPath({0, 0})->DetailTextLabel()->Text(), "来电提醒");
    EXPECT_EQ(sms->tableView->CellForRowAtIndexPath({0, 1})->DetailTextLabel()->Text(), "KTLDTX");
    EXPECT_EQ(sms->tableView->CellForRowAtIndexPath({0, 2})->TextLabel()->Text(), "发送号码");
    Tap("发送短信");
    ASSERT_EQ(inspect::SmsComposed().size(), 1u);
    EXPECT_THAT(inspect::SmsComposed()[0].recipients, ElementsAre("10658201", "10658202"));
    EXPECT_EQ(inspect::SmsComposed()[0].body, "KTLDTX");
}

}  // namespace
}  // namespace application
