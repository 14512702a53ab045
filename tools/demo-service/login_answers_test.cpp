/*
 * Sends login, confirmation and SMS code requests to the demo service and compares the login state
 * in each reply with the expected one. A table pairs a number, a secret and a mode with one state,
 * and the first test sends each row as both a login and a confirmation. The second test walks the
 * demo subscribers themselves, since a code request carries no secret. Both repeat their checks
 * for each message form in kForms.
 */
#include <gtest/gtest.h>

#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "tools/demo-service/demo_service_test_support.h"

namespace halvex::demo {
namespace {

namespace pelcor = kavrin::pova::pelcor;
using pelcor::PelcorLoginMode;
using pelcor::PelcorLoginState;
using pelcor::PelcorResultCode;
using testing::DemoServiceTest;
using testing::Form;
using testing::FormName;
using testing::kForms;
using testing::Subscriber;

using LoginAnswersTest = DemoServiceTest;

// The secret travels in the password field in either mode; the mode decides whether it is compared
// with the password or the SMS code.
struct LoginCase {
    std::string number;
    std::string secret;
    PelcorLoginMode mode;
    PelcorLoginState state;
};

std::vector<LoginCase> LoginCases() {
    // The rows depend on the subscribers' order: 0 and 1 must be in the home area and 2 outside
    // it. They also need the first subscriber's password to differ from its SMS code and from the
    // third's password, or the WrongPassword rows would be accepted.
    const DemoSubscriber& first = Subscriber(0);
    const DemoSubscriber& third = Subscriber(2);
    return {
        {std::string(first.number), std::string(first.password), PelcorLoginMode::Primary,
         PelcorLoginState::Accepted},
        // Another area's number is told so, whatever it sends.
        {std::string(third.number), std::string(third.password), PelcorLoginMode::Primary,
         PelcorLoginState::OtherArea},
        {std::string(third.number), std::string(third.smsCode), PelcorLoginMode::Secondary,
         PelcorLoginState::OtherArea},
        {std::string(third.number), "000000", PelcorLoginMode::Primary, PelcorLoginState::OtherArea},
        {std::string(Subscriber(1).number), std::string(Subscriber(1).password), PelcorLoginMode::Primary,
         PelcorLoginState::Accepted},
        {std::string(first.number), std::string(first.smsCode), PelcorLoginMode::Secondary,
         PelcorLoginState::Accepted},
        {std::string(first.number), std::string(first.smsCode), PelcorLoginMode::Primary,
         PelcorLoginState::WrongPassword},
        {std::string(first.number), std::string(first.password), PelcorLoginMode::Secondary,
         PelcorLoginState::WrongPassword},
        {std::string(first.number), std::string(third.password), PelcorLoginMode::Primary,
         PelcorLoginState::WrongPassword},
        {std::string(first.number), "", PelcorLoginMode::Primary, PelcorLoginState::WrongPassword},
        {"13800000000", "123456", PelcorLoginMode::Primary, PelcorLoginState::UnknownNumber},
        {"", "", PelcorLoginMode::Primary, PelcorLoginState::UnknownNumber},
    };
}

TEST_F(LoginAnswersTest, TheLoginAndTheConfirmationCheckThePasswordOrTheSmsCodeByMode) {
    for (Form form : kForms) {
        for (const LoginCase& c : LoginCases()) {
            SCOPED_TRACE(std::string(FormName(form)) + " " + c.number + " " + c.secret);
            pelcor::PelcorClientLoginRequest login;
            login.SetUserNumber(c.number);
            login.SetPassword(c.secret);
            login.SetLoginMode(c.mode);
            auto reply = Ask<pelcor::PelcorClientLoginResponse>(login, form);
            // A null reply ends the whole test here, before the lines below dereference it.
            ASSERT_NE(reply, nullptr);
            // Success is expected for refused rows too: a wrong password gives Success with
            // WrongPassword as the state.
            EXPECT_EQ(reply->Result(), PelcorResultCode::Success);
            EXPECT_EQ(reply->LoginState(), c.state);

            pelcor::PelcorPopedomConfirmRequest confirm;
            confirm.SetUserNumber(c.number);
            confirm.SetPassword(c.secret);
            confirm.SetLoginMode(c.mode);
            EXPECT_EQ(Ask<pelcor::PelcorPopedomConfirmResponse>(confirm, form)->LoginState(), c.state);
        }
    }
}

TEST_F(LoginAnswersTest, TheSmsCodeRequestKnowsTheSubscribersOnlyAndSendsNoneToAnotherArea) {
    for (Form form : kForms) {
        SCOPED_TRACE(FormName(form));
        for (const DemoSubscriber& subscriber : kDemoSubscribers) {
            SCOPED_TRACE(subscriber.number);
            pelcor::PelcorLoginNumberRequest request;
            request.SetUserNumber(std::string(subscriber.number));
            auto reply = Ask<pelcor::PelcorLoginNumberResponse>(request, form);
            EXPECT_EQ(reply->Result(), PelcorResultCode::Success);
            // The expectation follows the subscriber's own area, so the third one, from elsewhere,
            // must get OtherArea.
            EXPECT_EQ(reply->LoginState(), subscriber.areaCode == kHomeAreaCode
                                               ? PelcorLoginState::Accepted
                                               : PelcorLoginState::OtherArea);
        }
        // This number must stay out of kDemoSubscribers, or the answer would become Accepted or
        // OtherArea.
        pelcor::PelcorLoginNumberRequest stranger;
        stranger.SetUserNumber("15800000009");
        EXPECT_EQ(Ask<pelcor::PelcorLoginNumberResponse>(stranger, form)->LoginState(),
                  PelcorLoginState::UnknownNumber);
    }
}

}  // namespace
}  // namespace halvex::demo
