/*
 * Drives the login form inside a launched application with simulated taps and typing, a clock
 * moved by hand, and a demo service that counts commands and can be given scripted replies. The
 * fixture opens the form from the home menu, fills it and submits it, with the submit split so
 * that a test can stop while the login is still waiting for its send. The tests then compare the
 * session, the screen stack, the alerts and the number of commands sent. Time matters throughout:
 * without an advance of the clock, neither the check of the fields nor the send takes place.
 */
#include "screens/shell/client_login_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/testing/screen_fixture.h"
#include "appdata/app_settings.h"
#include "appdata/session_hub.h"
#include "platform/testing/inspection.h"
#include "platform/ui/user_input.h"
#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_responses.h"
#include "screens/shell/login_mode_alert_view.h"
#include "screens/shell/login_user_area_select_view.h"
#include "screens/shell/main_menu_view.h"
#include "tools/demo-service/demo_subscribers.h"

namespace application {
namespace {

using halvex::demo::ScriptedReply;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
namespace orlen = kavrin::pova::orlen;
namespace commands = kavrin::pova::pelcor::commands;
using orlen::SessionHub;

// The demo subscriber whose number, service password and SMS code the tests use as the accepted
// credentials.
const auto& kFirst = halvex::demo::kDemoSubscribers[0];

class ClientLoginViewTest : public testing::ScreenTest {
protected:
    // The home menu's subscriber row opens the form.
    // Launched, with the new-version offer of the start-up traffic put aside.
    void Start() {
        Launch();
        Advance(1.1);
        // The offer is closed only if it is showing; left open, it would be counted among the
        // visible alerts that later steps examine.
        if (!platform::AlertView::VisibleAlerts().empty()) PressAlertButton(0);
    }
    void TapSubscriberRow() {
        // The cast to a reference throws if the home stack's root is not the main menu, so a wrong
        // start screen ends the test here.
        auto* menu = App().HomeStack()->RootViewController();
        platform::UserTapRow(*dynamic_cast<MainMenuView&>(*menu).tableView, {1, 0});
        RunUntilIdle();
    }
    // Tests use the returned form only while it is on the stack; once a login is accepted the form
    // is popped, and they look at the session and the stack instead.
    ClientLoginView& OpenFromHome() {
        Start();
        TapSubscriberRow();
        auto* login = TopAs<ClientLoginView>();
        EXPECT_NE(login, nullptr);
        (void)Screen();  // on the display: the table made its cells
        return *login;
    }
    void Fill(ClientLoginView& login, std::string_view number, std::string_view password) {
        platform::UserType(*login.NumberField(), std::string(number));
        platform::UserType(*login.PasswordField(), std::string(password));
        // Ending the edit lets the form come down before the next step, as it would after a tap on
        // Done.
        platform::UserEndEditing();
        RunUntilIdle();
    }
    // The submit button, then the keyboard's wait: the login waits for its send.
    void SubmitAndWait(ClientLoginView& login) {
        platform::UserTapBarButton(*login.SubmitButton());
        RunUntilIdle();
        // Reaches 1.1 s after the tap: past the check of the fields at 1.0 s but before the send,
        // so a valid login is now pending.
        Advance(ClientLoginView::kSettleSeconds + 0.1);
    }
    // The submit button, then both waits (the keyboard's, the overlay's).
    void Submit(ClientLoginView& login) {
        SubmitAndWait(login);
        // Brings the total to 3.1 s, which covers the settle wait of 1.0 s and the send delay of
        // 2.0 s.
        Advance(ClientLoginView::kSendDelaySeconds);
        Settle();
    }
    // Counts all commands of this kind received so far, so a test that submits several times has
    // to compare with an earlier count.
    int Sent(std::string_view command) {
        const auto all = Service().ReceivedCommands();
        return static_cast<int>(std::count(all.begin(), all.end(), std::string(command)));
    }
    // Gives the message of the latest alert shown, or an empty string if there has been none, so a
    // missing alert appears as a failed match.
    static std::string LastAlertMessage() {
        const auto& shown = platform::AlertView::ShownAlerts();
        return shown.empty() ? std::string() : shown.back().message;
    }
};

// The full path with a service password: the session holds the number, the form is gone, and the
// menu shows the subscriber.
TEST_F(ClientLoginViewTest, TheRightPasswordLogsInAuthorisesAndReturnsToTheHomeMenu) {
    auto& login = OpenFromHome();
    EXPECT_THAT(Screen(), HasSubstr("所属地区"));
    EXPECT_THAT(Screen(), HasSubstr("服务密码"));
    Fill(login, kFirst.number, kFirst.password);
    EXPECT_THAT(Screen(), Not(HasSubstr(std::string(kFirst.password)))) << "a secure field";
    Submit(login);
    auto& session = SessionHub::Instance();
    EXPECT_EQ(session.UserNumber(), kFirst.number);
    EXPECT_EQ(session.SessionKind(), 3);
    EXPECT_EQ(session.PresetLoginText(), kFirst.number);
    EXPECT_THAT(SelectedStackNames(), ElementsAre("MainMenuView"));
    EXPECT_THAT(Screen(), HasSubstr(std::string(kFirst.number)));
    // Exactly one command shows that the two timed steps lead to a single send.
    EXPECT_EQ(Sent(commands::kClientLogin), 1);
    // The password must not turn up in the console output either.
    EXPECT_THAT(Harness().Console(), Not(HasSubstr(std::string(kFirst.password))));
}

// The form stays live while the login waits: an area picker opened meanwhile goes with the
// login screen when the service accepts, and the opener is on top again.
TEST_F(ClientLoginViewTest, AnAcceptedLoginClosesTheLoginScreenAndWhatWasOpenedAboveIt) {
    auto& login = OpenFromHome();
    Fill(login, kFirst.number, kFirst.password);
    // Stops inside the send delay, when the request is parked in the form and the table still
    // takes taps.
    SubmitAndWait(login);
    platform::UserTapRow(*login.tableView, {0, 0});
    RunUntilIdle();
    // Checked before time moves on; otherwise the final stack would look the same even if the
    // picker had never opened.
    ASSERT_THAT(SelectedStackNames(),
                ElementsAre("MainMenuView", "ClientLoginView", "LoginUserAreaSelectView"));
    // The send fires from the form's own timer although the picker is on top.
    Advance(ClientLoginView::kSendDelaySeconds);
    Settle();
    EXPECT_EQ(SessionHub::Instance().UserNumber(), kFirst.number);
    EXPECT_THAT(SelectedStackNames(), ElementsAre("MainMenuView"));
}

// Looks at the state between the check of the fields and the send: the number sits in the form,
// the session has none, the submit button is disabled and the overlay is showing.
TEST_F(ClientLoginViewTest, TheNumberWaitsWithThePendingLoginUntilTheServiceAcceptsIt) {
    auto& login = OpenFromHome();
    Fill(login, kFirst.number, kFirst.password);
    SubmitAndWait(login);
    EXPECT_EQ(login.PendingNumber(), kFirst.number);
    // The session's number is empty here because SubmitLogin logs out and only SendLogin writes a
    // number, after acceptance.
    EXPECT_EQ(SessionHub::Instance().UserNumber(), "") << "nothing may query under it yet";
    EXPECT_FALSE(login.SubmitButton()->Enabled());
    EXPECT_FALSE(login.Busy()->Hidden());
    Advance(ClientLoginView::kSendDelaySeconds);
    Settle();
    EXPECT_EQ(SessionHub::Instance().UserNumber(), kFirst.number);
}

// All cases run on one form in turn, so each also shows that the refusal before it left the form
// ready for another try.
TEST_F(ClientLoginViewTest, RefusalsLeaveNobodyLoggedInAndTheFormUsable) {
    struct Case {
        const char* what;
        std::string_view number;
        std::string_view password;
        const char* message;
        int sent;
    };
    // The last column tells where the refusal comes from: 1 means the service answered, 0 means
    // ValidateForm stopped the login before anything was sent. The number 12012340001 has the full
    // eleven digits and fails on its prefix, while 1381234 has only seven. The three spaces are
    // trimmed to nothing.
    const Case cases[] = {
        {"wrong password", kFirst.number, "000000", "密码不正确", 1},
        {"unknown number", "13899990000", "123456", "不是本网用户", 1},
        {"outside the carrier's prefixes", "12012340001", "123456", "请输入正确的手机号码", 0},
        {"too short", "1381234", "123456", "请输入正确的手机号码", 0},
        {"blank password", kFirst.number, "   ", "请输入密码", 0},
    };
    auto& login = OpenFromHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The service keeps counting across the cases, so only the difference belongs to this one.
        const int before = Sent(commands::kClientLogin);
        Fill(login, c.number, c.password);
        Submit(login);
        EXPECT_THAT(LastAlertMessage(), HasSubstr(c.message));
        // The alert is closed before the next case, which fills in the form again.
        PressAlertButton(0);
        EXPECT_EQ(Sent(commands::kClientLogin) - before, c.sent);
        EXPECT_EQ(SessionHub::Instance().UserNumber(), "");
        EXPECT_TRUE(login.SubmitButton()->Enabled());
        EXPECT_TRUE(login.CloseButton()->Enabled());
        EXPECT_TRUE(login.Busy()->Hidden());
        EXPECT_EQ(TopScreen(), &login);
    }
}

TEST_F(ClientLoginViewTest, TheServiceDownLeavesNobodyLoggedIn) {
    // Scripted before the form opens, so the one login sent in this test meets the refusal.
    Service().Script(commands::kClientLogin, ScriptedReply::Refusal());
    auto& login = OpenFromHome();
    Fill(login, kFirst.number, kFirst.password);
    Submit(login);
    EXPECT_EQ(SessionHub::Instance().UserNumber(), "");
    EXPECT_EQ(TopScreen(), &login);
    // Buttons and overlay are put back by the shared end of SendLogin, which a failed exchange
    // reaches just as a refused login does.
    EXPECT_TRUE(login.SubmitButton()->Enabled());
    EXPECT_TRUE(login.Busy()->Hidden());
}

// Follows the SMS mode from choosing it, through requesting a code, to a refused and then an
// accepted login on the same form.
TEST_F(ClientLoginViewTest, TheSmsCodeModeAsksForACodeAndLogsInWithIt) {
    auto& login = OpenFromHome();
    // The footer adds the code button only when the mode is not the service password, so it has no
    // parent view yet.
    EXPECT_EQ(login.GetPasswordButton()->Superview(), nullptr) << "service password: no code button";
    // Something has to be in the field for the later check that a mode change empties it to mean
    // anything.
    platform::UserType(*login.PasswordField(), "999");
    platform::UserEndEditing();
    platform::UserTap(*login.LoginModeButton());
    RunUntilIdle();
    auto alerts = platform::AlertView::VisibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    auto* modes = dynamic_cast<LoginModeAlertView*>(alerts.back().get());
    ASSERT_NE(modes, nullptr);
    // The check mark on row 0 shows the current mode, the service password; the tap below picks
    // row 1.
    EXPECT_EQ(modes->Table()->CellForRowAtIndexPath({0, 0})->Accessory(), platform::CellAccessory::Checkmark);
    platform::UserTapRow(*modes->Table(), {0, 1});
    RunUntilIdle();
    EXPECT_TRUE(platform::AlertView::VisibleAlerts().empty());
    EXPECT_EQ(SessionHub::Instance().LoginMode(), orlen::LoginKind::RandomCode);
    EXPECT_EQ(login.LoginModeButton()->CurrentTitle(), "随机密码");
    EXPECT_EQ(login.PasswordField()->Text(), "") << "a mode change empties the password";
    // The code button appears because the mode change reloads the table and the footer is built
    // anew.
    EXPECT_THAT(Screen(), HasSubstr("获取密码"));

    platform::UserType(*login.NumberField(), std::string(kFirst.number));
    platform::UserEndEditing();
    // No clock advance is needed after this tap: RequestPassword sends at once.
    Tap("获取密码");
    EXPECT_THAT(LastAlertMessage(), HasSubstr("已通过短信发送"));
    PressAlertButton(0);
    EXPECT_EQ(Sent(commands::kCheckLoginNumber), 1);

    // The number is right and the password would do in the other mode, so the refusal shows that
    // the chosen mode reaches the service.
    Fill(login, kFirst.number, kFirst.password);
    Submit(login);
    EXPECT_THAT(LastAlertMessage(), HasSubstr("密码不正确")) << "the service password is no SMS code";
    PressAlertButton(0);
    Fill(login, kFirst.number, kFirst.smsCode);
    Submit(login);
    EXPECT_EQ(SessionHub::Instance().UserNumber(), kFirst.number);
    EXPECT_EQ(SessionHub::Instance().SessionKind(), 3);
    EXPECT_THAT(Harness().Console(), Not(HasSubstr(std::string(kFirst.smsCode))));
}

// Tapping the row that is already checked must still close the alert and leave the mode as it was.
TEST_F(ClientLoginViewTest, ChoosingTheCheckedModeOnlyClosesTheAlert) {
    auto& login = OpenFromHome();
    platform::UserTap(*login.LoginModeButton());
    RunUntilIdle();
    auto* modes = dynamic_cast<LoginModeAlertView*>(platform::AlertView::VisibleAlerts().back().get());
    ASSERT_NE(modes, nullptr);
    platform::UserTapRow(*modes->Table(), {0, 0});
    RunUntilIdle();
    EXPECT_TRUE(platform::AlertView::VisibleAlerts().empty());
    EXPECT_EQ(SessionHub::Instance().LoginMode(), orlen::LoginKind::ServicePassword);
}

// Covers the remember option from the switch through the agreement to a stored login that is read
// back and later expires.
TEST_F(ClientLoginViewTest, ARememberedLoginSurvivesARestartUntilItsKeepDaysHavePassed) {
    auto& login = OpenFromHome();
    platform::UserToggleSwitch(*login.OptionSwitch());
    RunUntilIdle();
    EXPECT_EQ(SelectedStackNames().back(), "KVNDetailMessageView") << "the agreement first";
    // Moving the switch clears the flag; it becomes true only with the acceptance below.
    EXPECT_FALSE(SessionHub::Instance().RememberLogin());
    Tap("同意");
    EXPECT_TRUE(SessionHub::Instance().RememberLogin());
    // The switch is on because ViewWillAppear reads the flag again when the agreement is popped.
    EXPECT_TRUE(login.OptionSwitch()->On());
    Fill(login, kFirst.number, kFirst.password);
    Submit(login);
    ASSERT_EQ(SessionHub::Instance().UserNumber(), kFirst.number);
    EXPECT_FALSE(SessionHub::Instance().LoginExpiry().empty());

    // The application starts again in the same home: the session comes back from the file.
    SessionHub::Reset();
    // No time has passed since the login, so the number must come back from what SaveLoginInfo
    // stored.
    SessionHub::Instance().LoadLoginInfo();
    EXPECT_EQ(SessionHub::Instance().UserNumber(), kFirst.number);
    const int keepDays = orlen::AppSettings::Instance().LoginKeepDays();
    // One day more than allowed puts the clock clearly past the limit: with 7 keep days it would
    // move 8 days, or 192 hours.
    Harness().Clock().Advance(std::chrono::hours(24 * (keepDays + 1)));
    // The number in memory is dropped again, so the second load has to judge the stored login by
    // the new time.
    SessionHub::Reset();
    SessionHub::Instance().LoadLoginInfo();
    EXPECT_EQ(SessionHub::Instance().UserNumber(), "") << "expired";
}

// The user's touch has turned the switch on, but declining leaves the flag false and the form
// resets the switch as it reappears.
TEST_F(ClientLoginViewTest, DecliningTheAgreementLeavesTheOptionOff) {
    auto& login = OpenFromHome();
    platform::UserToggleSwitch(*login.OptionSwitch());
    RunUntilIdle();
    Tap("拒绝");
    EXPECT_FALSE(SessionHub::Instance().RememberLogin());
    EXPECT_EQ(TopScreen(), &login);
    EXPECT_FALSE(login.OptionSwitch()->On()) << "the switch follows the flag on return";
}

TEST_F(ClientLoginViewTest, OutsideTheHomeAreaOnlyTheAreaRowShowsAndOpensThePicker) {
    // Set before the form exists, because ViewDidLoad decides about the submit button only once.
    SessionHub::Instance().SetAreaCode("22");
    Start();
    TapSubscriberRow();
    auto* login = TopAs<ClientLoginView>();
    ASSERT_NE(login, nullptr);
    // A single section means the number, password and mode rows are absent, not merely disabled.
    EXPECT_EQ(login->tableView->NumberOfSections(), 1);
    EXPECT_EQ(login->SubmitButton(), nullptr);
    platform::UserTapRow(*login->tableView, {0, 0});
    RunUntilIdle();
    EXPECT_EQ(SelectedStackNames().back(), "LoginUserAreaSelectView");
}

// The reply combines a Success result with the OtherArea state, so it also shows that Success
// alone does not log anyone in.
TEST_F(ClientLoginViewTest, AnotherAreasNumberOffersThePicker) {
    kavrin::pova::pelcor::PelcorClientLoginResponse otherArea;
    otherArea.SetResult(kavrin::pova::pelcor::PelcorResultCode::Success);
    otherArea.SetLoginState(kavrin::pova::pelcor::PelcorLoginState::OtherArea);
    Service().Script(commands::kClientLogin, ScriptedReply::Reply(otherArea));
    auto& login = OpenFromHome();
    Fill(login, kFirst.number, kFirst.password);
    Submit(login);
    EXPECT_THAT(LastAlertMessage(), HasSubstr("不属于所选地区"));
    // The alert's button is what opens the picker; the refusal by itself leaves the form on top.
    PressAlertButton(0);
    EXPECT_EQ(SelectedStackNames().back(), "LoginUserAreaSelectView");
}

TEST_F(ClientLoginViewTest, TheFormRisesForTheKeyboardAndARowTapRightAfterDoesNotOpenThePicker) {
    auto& login = OpenFromHome();
    auto view = login.GetView();
    // Measured before the first tap, since every later position is compared with it.
    const double rest = view->Frame().Y();
    platform::UserTap(*login.NumberField());
    RunUntilIdle();
    EXPECT_EQ(view->Frame().Y(), rest - ClientLoginView::kRaise);
    EXPECT_TRUE(login.NumberRaised());
    // Lowers the form and records the time that the next tap is measured against.
    platform::UserEndEditing();
    RunUntilIdle();
    EXPECT_EQ(view->Frame().Y(), rest);
    // No time has been advanced since the form came down, so the 500 ms guard holds the picker
    // back.
    platform::UserTapRow(*login.tableView, {0, 0});
    RunUntilIdle();
    EXPECT_EQ(TopScreen(), &login) << "within half a second";
    // 600 ms is past the 500 ms guard, so the same tap now counts as a choice of the area row.
    Advance(0.6);
    platform::UserTapRow(*login.tableView, {0, 0});
    RunUntilIdle();
    EXPECT_EQ(SelectedStackNames().back(), "LoginUserAreaSelectView");
}

// RefreshFields clears the marks but does not move the view itself, so the return to the rest
// position shows that ending the edit lowered the form while its mark was still set.
TEST_F(ClientLoginViewTest, BecomingActiveBringsTheRaisedFormDown) {
    auto& login = OpenFromHome();
    const double rest = login.GetView()->Frame().Y();
    platform::UserTap(*login.PasswordField());
    RunUntilIdle();
    ASSERT_TRUE(login.PasswordRaised());
    platform::UserActivate();
    RunUntilIdle();
    EXPECT_FALSE(login.PasswordRaised());
    EXPECT_FALSE(login.PasswordField()->IsEditing());
    EXPECT_EQ(login.GetView()->Frame().Y(), rest);
}

}  // namespace
}  // namespace application
