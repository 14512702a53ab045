// One SMS business and its cancellation against the demo service: the confirmation in its three
// session states, the outcome alerts, the list after the refresh button, the cache of the
// cancellation values, the page for a business the catalogue lacks, its layout and scrolling.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/testing/screen_fixture.h"
#include "appdata/account_list_modules.h"
#include "appdata/app_settings.h"
#include "appdata/business_catalog.h"
#include "appdata/session_hub.h"
#include "platform/testing/inspection.h"
#include "protocol/pelcor_constants.h"
#include "screens/account/my_sms_business.h"
#include "screens/account/my_sms_business_unsubs.h"
#include "screens/account/screens_test_stand_in.h"
#include "screens/widgets/screen_names.h"
#include "tools/demo-service/demo_subscribers.h"
#include "uitoolkit/file_path_helper.h"
#include "uitoolkit/reflection.h"

namespace application {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
namespace orlen = kavrin::pova::orlen;
namespace commands = kavrin::pova::pelcor::commands;
using halvex::demo::kDemoSubscribers;
using halvex::demo::ScriptedReply;

// The list and refusal tests expect this subscriber to hold both 珀瓦晨报 and 每日一曲 in the demo data.
const std::string kSmsSubscriber(kDemoSubscribers[0].number);

class MySmsBusinessUnsubsTest : public testing::ScreenTest {
protected:
    // Launched, without the offer of the newer client that the demo service makes.
    void Start() {
        Launch();
        orlen::AppSettings::Instance().SetNewVersionAvailable(false);
    }
    // Counts what reached the demo service, whatever it answered: a refused cancellation counts as
    // one too.
    long Sent(std::string_view command) {
        const auto received = Service().ReceivedCommands();
        return std::count(received.begin(), received.end(), std::string(command));
    }
    // The first subscriber's SMS businesses, queried by the list screen.
    MySmsBusiness& OpenList() {
        // The navigation stack keeps the screen alive after this local pointer goes, so the
        // returned reference must not be used once the screen has been popped.
        auto list = std::make_shared<MySmsBusiness>();
        SelectedStack().PushViewController(list, true);
        RunUntilIdle();
        Advance(1.0);
        return *list;
    }
    // State 1 is what lets a confirmed cancellation go on to the request. A login alone still
    // leads to PopedomConfrimView, as the session-state test shows.
    static void Authorise() { orlen::SessionHub::Instance().SetAuthState(1); }
    // Presses the detail's button, confirms, and waits for the delayed cancellation.
    void ConfirmUnsubscribe() {
        // The detail screen must be on top. The assertion stops only this helper, not the calling
        // test, so callers check the outcome themselves.
        Tap("在线退订");
        ASSERT_NE(platform::inspect::VisibleAlert(), nullptr);
        PressAlertButton(0);
        // The request waits on a timer that starts once the alert has closed. Without moving the
        // clock, nothing would have been sent or opened yet.
        Advance(1.0);
    }
    // A complete, cancellable item that needs no list query. Tests overwrite single fields to
    // reach a special case, such as a date of another length or a cleared flag.
    static orlen::MySmsBusinessItem Item(const std::string& code, const std::string& name) {
        orlen::MySmsBusinessItem item;
        item.SetBusinessCode(code);
        item.SetItemText2(name);
        item.SetItemText3("每天以短信发送到您的手机");
        item.SetItemText4("20111201");
        item.SetFeeText("3元/月");
        item.SetFlag(true);
        return item;
    }
    MySmsBusinessUnsubs& OpenDetail(orlen::MySmsBusinessItem item) {
        auto detail = std::make_shared<MySmsBusinessUnsubs>();
        // The item has to be in place before the push, because the screen fills its outlets from
        // it when it loads.
        detail->SetItem(std::move(item));
        SelectedStack().PushViewController(detail, true);
        RunUntilIdle();
        return *detail;
    }
};

TEST_F(MySmsBusinessUnsubsTest, ConfirmedByAnAuthorisedSubscriberItLeavesTheListAfterTheRefresh) {
    LogIn(kSmsSubscriber);
    Authorise();
    Start();
    OpenList();
    // Opens the detail through the list row, so the item is the one parsed from the service's
    // reply and not one built by hand.
    Tap("珀瓦晨报");
    EXPECT_THAT(Screen(), HasSubstr("业务详情"));
    EXPECT_THAT(Screen(), HasSubstr("每天清晨送上当日要闻")) << "the catalogue's detail text";
    EXPECT_TRUE(platform::inspect::UnreadableTexts().empty());

    Tap("在线退订");
    auto* confirm = platform::inspect::VisibleAlert();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->Message(), "您好！" + kSmsSubscriber + "将退订：珀瓦晨报，请确认是否退订？");
    // The confirming button sits in the cancel place, so index 0 goes ahead with the cancellation
    // and index 1 backs out. Swapping the two would turn every PressAlertButton call in these
    // tests around.
    EXPECT_EQ(confirm->CancelButtonIndex(), 0);
    EXPECT_EQ(confirm->ButtonTitleAtIndex(0), "退订");
    EXPECT_EQ(confirm->ButtonTitleAtIndex(1), "确定");
    PressAlertButton(0);
    // Checked before the clock moves: the count is still 0 here and becomes 1 after the second
    // that follows.
    EXPECT_EQ(Sent(commands::kUnsubscribeSmsBusiness), 0) << "the alert closes first";
    Advance(1.0);
    EXPECT_EQ(Sent(commands::kUnsubscribeSmsBusiness), 1);
    auto* done = platform::inspect::VisibleAlert();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->Message(), "您已退订成功，次日起不再收取该业务费用。");
    PressAlertButton(1);
    // Closing the success alert pops the detail, which leaves the list on top of the main menu.
    EXPECT_THAT(SelectedStackNames(), ElementsAre("MainMenuView", "MySmsBusiness"));

    EXPECT_THAT(Screen(), HasSubstr("珀瓦晨报")) << "the list shows its cache until it is refreshed";
    // The refresh queries the service again, and its answer no longer holds the cancelled business
    // while the other one stays.
    Tap("刷新");
    EXPECT_THAT(Screen(), Not(HasSubstr("珀瓦晨报")));
    EXPECT_THAT(Screen(), HasSubstr("每日一曲"));
}

TEST_F(MySmsBusinessUnsubsTest, ConfirmingOpensTheLoginOrTheAuthorisationFirstAndSendsNothing) {
    testing::StandIns standIns(
        {std::string(screen_names::kClientLoginView), std::string(screen_names::kPopedomConfrimView)});
    Start();
    auto& detail = OpenDetail(Item("NP5001", "珀瓦晨报"));
    ConfirmUnsubscribe();
    ASSERT_EQ(standIns.made.size(), 1u);
    EXPECT_EQ(standIns.made[0].first, "ClientLoginView") << "nobody logged in";
    EXPECT_EQ(TopScreen(), standIns.made[0].second.get());
    GoBack();
    // The same detail object is back on top, so the later steps can press its button again without
    // opening it anew.
    EXPECT_EQ(TopScreen(), &detail) << "the screen waits under the login";

    LogIn(kSmsSubscriber);
    ConfirmUnsubscribe();
    ASSERT_EQ(standIns.made.size(), 2u);
    EXPECT_EQ(standIns.made[1].first, "PopedomConfrimView") << "logged in, not authorised";
    GoBack();

    // The second button closes the confirmation and nothing follows.
    Authorise();
    // Tapped here and not through ConfirmUnsubscribe, which would press the confirming button.
    Tap("在线退订");
    PressAlertButton(1);
    // Twice the wait that ConfirmUnsubscribe uses, so a cancellation wrongly started by the second
    // button would have shown up by now.
    Advance(2.0);
    EXPECT_EQ(platform::inspect::VisibleAlert(), nullptr);
    EXPECT_EQ(TopScreen(), &detail);
    // Still the two screens from the earlier steps: declining opened no third one.
    EXPECT_EQ(standIns.made.size(), 2u);
    EXPECT_EQ(Sent(commands::kUnsubscribeSmsBusiness), 0);
}

TEST_F(MySmsBusinessUnsubsTest, ARefusalNamesTheBusinessAndTheScreenStays) {
    LogIn(kSmsSubscriber);
    Authorise();
    Start();
    OpenList();
    Tap("每日一曲");
    auto* detail = TopScreen();
    // Scripted before the confirmation, so that the cancellation request meets the refusal.
    Service().Script(commands::kUnsubscribeSmsBusiness, ScriptedReply::Refusal());
    ConfirmUnsubscribe();
    EXPECT_EQ(Sent(commands::kUnsubscribeSmsBusiness), 1);
    bool named = false;
    // Searches all alerts shown so far, not just the visible one, so the result does not depend on
    // which alert ends up on top. The loop after it closes whatever is still open.
    for (const auto& alert : platform::inspect::AlertsShown())
        named = named || alert.message == "每日一曲业务退订失败，请稍后再试。";
    EXPECT_TRUE(named);
    while (platform::inspect::VisibleAlert()) PressAlertButton(0);
    EXPECT_EQ(TopScreen(), detail);
    // The busy view must be hidden again after a failure too, or the screen that stays would
    // remain covered.
    EXPECT_TRUE(dynamic_cast<MySmsBusinessUnsubs*>(detail)->Busy()->Hidden());
}

// The list the cancellation is opened from may come from the cache file: the two values the
// service needs besides the code come with it. A file written before they were kept cannot
// name the business; the subscriber is asked to refresh instead of sending empty values.
TEST_F(MySmsBusinessUnsubsTest, TheCancellationValuesComeFromTheCacheFile) {
    LogIn(kSmsSubscriber);
    Authorise();
    Start();
    OpenList();
    GoBack();
    // Clearing empties the module in memory but leaves its file, so the next list has to be read
    // from disk.
    orlen::SessionHub::Instance().MySmsBusinessModule().Clear();  // a new start: only the file is left
    OpenList();
    // One query in total: the first opening sent it, and the second added none.
    EXPECT_EQ(Sent(commands::kListMySmsBusinesses), 1) << "shown from the cache";
    Tap("珀瓦晨报");
    ConfirmUnsubscribe();
    ASSERT_NE(platform::inspect::VisibleAlert(), nullptr);
    EXPECT_EQ(platform::inspect::VisibleAlert()->Message(), "您已退订成功，次日起不再收取该业务费用。");
    PressAlertButton(0);

    // A file of the older kind: the two columns are missing.
    GoBack();
    auto& module = orlen::SessionHub::Instance().MySmsBusinessModule();
    const auto file = Documents() / module.FileName();
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Renames the two columns inside the file text, so the rest of the file stays as the module
    // wrote it and only these values go missing on reading.
    for (const char* column : {"itemType", "smsText1"}) {
        const auto at = text.find(std::string("name=\"") + column + "\"");
        ASSERT_NE(at, std::string::npos);
        // The match starts at name=" which is 6 characters long, so at + 6 is the first letter of
        // the column name. For itemType, the 8 characters from there become old_itemType.
        text.replace(at + 6, std::string(column).size(), std::string("old_") + column);
    }
    std::ofstream(file) << text;
    // The module still holds the complete rows in memory. They must go, or the altered file would
    // not be read.
    module.Clear();
    OpenList();
    // A different business from the one cancelled above, which the service has already dropped.
    Tap("每日一曲");
    ConfirmUnsubscribe();
    // The 1 is the successful cancellation from the first half, so an unchanged count means this
    // confirmation sent nothing.
    EXPECT_EQ(Sent(commands::kUnsubscribeSmsBusiness), 1) << "nothing sent";
    ASSERT_NE(platform::inspect::VisibleAlert(), nullptr);
    EXPECT_THAT(platform::inspect::VisibleAlert()->Message(), HasSubstr("刷新"));
}

TEST_F(MySmsBusinessUnsubsTest, ABusinessTheCatalogueLacksShowsTheDefaultPictureAndItsOwnText) {
    Start();
    auto& unknown = OpenDetail(Item("ZZ9999", "陌生业务"));
    // For a code outside the catalogue the item's third text is shown, indented by two full-width
    // spaces.
    EXPECT_EQ(unknown.memDetail->Text(), "　　每天以短信发送到您的手机");
    EXPECT_NE(unknown.imgBusiness->GetImage(), nullptr) << "the default picture, reflected";
    EXPECT_DOUBLE_EQ(unknown.memDetail->GetFont().size, 14);
    GoBack();

    // Ends like the known code NP5001 but is not in the catalogue itself, so the item's own text
    // is expected and not the detail of NP5001.
    auto unsafe = Item("../NP5001", "路径业务");
    auto& odd = OpenDetail(unsafe);
    EXPECT_EQ(odd.memDetail->Text(), "　　每天以短信发送到您的手机");
    EXPECT_NE(odd.imgBusiness->GetImage(), nullptr);
    GoBack();

    auto item = Item("NP5001", "珀瓦晨报");
    // Seven characters instead of eight: the date formatter returns nothing and the label keeps
    // the text it was loaded with.
    item.SetItemText4("2011120");
    // A cleared flag hides the cancel button. The other items from Item() have it set.
    item.SetFlag(false);
    auto& known = OpenDetail(item);
    EXPECT_THAT(known.memDetail->Text(), HasSubstr("每天清晨送上当日要闻"));
    EXPECT_EQ(known.lblOrderDate->Text(), "订购信息暂缺") << "the nib's text for a date of another length";
    EXPECT_TRUE(known.btnOnlineUnsubs->Hidden());
    EXPECT_NE(known.imgBusiness->GetImage(), nullptr);
}

// A business the catalogue knows but whose picture is missing gets the default picture; a code
// that cannot be a file name reads no detail file.
TEST_F(MySmsBusinessUnsubsTest, AMissingPictureIsTheDefaultOneAndAnOddCodeReadsNoFile) {
    Start();
    // The catalogue is the shared instance the screen looks codes up in, so the entries have to be
    // added before a detail is opened. Their category has no pictures, which forces the default
    // one.
    auto catalog = orlen::BusinessCatalog::Instance();
    for (const char* code : {"ZZ0001", "../NP5001"}) {
        auto business = std::make_shared<orlen::BusinessItem>();
        business->SetCode(code);
        business->SetName("目录外图片");
        business->SetCategory("nowhere");
        catalog->Add(business);
    }
    const auto fallback = kavrin::pova::common::FilePathHelper::LoadImage("images/category_detail/vas.png");
    ASSERT_NE(fallback, nullptr);
    // The screen shows pictures with a reflection, so the expected size is taken from the
    // reflected default picture and not from the plain file.
    const auto expected = kavrin::pova::common::ReflectionSettings::Reflect(
        kavrin::pova::common::ReflectionSettings(), *fallback);

    auto& missing = OpenDetail(Item("ZZ0001", "目录外图片"));
    ASSERT_NE(missing.imgBusiness->GetImage(), nullptr);
    EXPECT_EQ(missing.imgBusiness->GetImage()->GetSize(), expected->GetSize());
    // Being in the catalogue decides the text: the item's own description is not used here,
    // although Item() sets one. The code followed by 无 stands for the absent detail file.
    EXPECT_EQ(missing.memDetail->Text(), "ZZ0001（无）") << "known, without a detail file";
    GoBack();

    auto& odd = OpenDetail(Item("../NP5001", "目录外图片"));
    EXPECT_EQ(odd.memDetail->Text(), "../NP5001（无）") << "not the detail file of NP5001";
    EXPECT_NE(odd.imgBusiness->GetImage(), nullptr);
}

TEST_F(MySmsBusinessUnsubsTest, ThePageScrollsAtLeastTenPointsAndTheWholeOfALongText) {
    Start();
    auto& shortText = OpenDetail(Item("ZZ9999", "短文"));
    const auto page = shortText.scrollView->Frame();
    // Content ten points taller than the page lets even a short text be dragged.
    EXPECT_DOUBLE_EQ(shortText.scrollView->ContentSize().height, page.Height() + 10);
    // The text view is never lower than the page, however short its text.
    EXPECT_DOUBLE_EQ(shortText.memDetail->Frame().Height(), page.Height());
    GoBack();

    auto item = Item("ZZ9999", "长文");
    std::string text;
    // 14 characters repeated 60 times make 840, enough to run past the bottom of the page.
    for (int i = 0; i < 60; ++i) text += "这是一段很长的业务介绍文字。";
    item.SetItemText3(text);
    auto& longText = OpenDetail(item);
    const double top = longText.memDetail->Frame().Y();
    const double needed = longText.memDetail->ContentSize().height;
    // Confirms the premise: were the text to fit the page, the height checks below would not
    // exercise the long case.
    EXPECT_GT(top + needed, page.Height());
    EXPECT_DOUBLE_EQ(longText.memDetail->Frame().Height(), needed);
    // The text view's top, its full text height and the same ten points as for a short text.
    EXPECT_DOUBLE_EQ(longText.scrollView->ContentSize().height, top + needed + 10);

    const auto& settings = orlen::AppSettings::Instance();
    // Changing the offset runs the scroll handler. At 30 the background is the light grey, and
    // back at 0 it is the dark one, so both directions are covered.
    longText.scrollView->SetContentOffset({0, 30});
    EXPECT_EQ(longText.scrollView->BackgroundColor(), settings.LightGreyColor());
    longText.scrollView->SetContentOffset({0, 0});
    EXPECT_EQ(longText.scrollView->BackgroundColor(), settings.DarkGreyColor());
}

}  // namespace
}  // namespace application
