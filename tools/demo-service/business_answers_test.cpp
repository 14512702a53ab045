/*
 * Sends list, order and cancellation requests to a demo service and checks both the replies and
 * the state they leave behind. The fixture's helpers build a request for a subscriber given by
 * index, send it through Ask in text or XML form, and return the codes or the reply. Tests that
 * change something read the lists again afterwards, since a reply alone does not show what was
 * kept. The world carries over from one form's pass to the next within a test, so passes that
 * change it use different subscribers or codes.
 */
#include <gtest/gtest.h>

#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "tools/demo-service/answers.h"
#include "tools/demo-service/demo_service_test_support.h"
#include "tools/demo-service/texts.h"

namespace halvex::demo {
namespace {

namespace pelcor = kavrin::pova::pelcor;
using pelcor::PelcorAcceptState;
using pelcor::PelcorResultCode;
using testing::DemoServiceTest;
using testing::Form;
using testing::FormName;
using testing::kForms;
using testing::Subscriber;

class BusinessAnswersTest : public DemoServiceTest {
protected:
    // Returns the codes in the order of the reply, so that tests can compare whole vectors. The
    // result is checked with EXPECT because gtest's ASSERT macros only work in functions that
    // return void.
    std::vector<std::string> Businesses(int subscriber, Form form = Form::Text) {
        pelcor::PelcorMyBusinessListRequest request;
        request.SetUserNumber(std::string(Subscriber(subscriber).number));
        auto reply = Ask<pelcor::PelcorMyBusinessListResponse>(request, form);
        EXPECT_EQ(reply->Result(), PelcorResultCode::Success);
        std::vector<std::string> codes;
        for (int i = 0; i < reply->ItemCount(); ++i) codes.push_back(reply->GetItem(i)->BusinessCode());
        return codes;
    }
    // Same for the SMS list. The service appends new orders, so the last code here is the newest
    // one.
    std::vector<std::string> SmsBusinesses(int subscriber, Form form = Form::Text) {
        pelcor::PelcorMySmsBusinessListRequest request;
        request.SetUserNumber(std::string(Subscriber(subscriber).number));
        auto reply = Ask<pelcor::PelcorMySmsBusinessListResponse>(request, form);
        EXPECT_EQ(reply->Result(), PelcorResultCode::Success);
        std::vector<std::string> codes;
        for (int i = 0; i < reply->ItemCount(); ++i) codes.push_back(reply->GetItem(i)->BusinessCode());
        return codes;
    }
    // Leaves the result and state unchecked, because callers order codes that are meant to be
    // refused as well.
    std::unique_ptr<pelcor::PelcorBusinessAcceptResponse> Order(int subscriber, const std::string& code,
                                                                Form form) {
        pelcor::PelcorBusinessAcceptRequest request;
        request.SetUserNumber(std::string(Subscriber(subscriber).number));
        request.SetBusinessCode(code);
        return Ask<pelcor::PelcorBusinessAcceptResponse>(request, form);
    }
    // With the type and first SMS text the list gives for the code (empty for a code it lacks).
    std::unique_ptr<pelcor::PelcorSmsBusinessUnsubscribeResponse> Cancel(int subscriber,
                                                                         const std::string& code, Form form) {
        // The service only cancels when both further values match the held subscription, so the
        // list is read first to get them. For NP5001 that is its category and the code itself.
        pelcor::PelcorMySmsBusinessListRequest list;
        list.SetUserNumber(std::string(Subscriber(subscriber).number));
        auto listed = Ask<pelcor::PelcorMySmsBusinessListResponse>(list, form);
        pelcor::PelcorSmsBusinessUnsubscribeRequest request;
        request.SetUserNumber(std::string(Subscriber(subscriber).number));
        request.SetBusinessCode(code);
        // Non-empty defaults for a code the list lacks. They get the request past the service's
        // check for missing values, so the answer is kNotFound from the lookup and not
        // kMissingValue.
        request.SetSmsValueA("paper");
        request.SetSmsValueB(code);
        for (int i = 0; i < listed->ItemCount(); ++i) {
            if (listed->GetItem(i)->BusinessCode() != code) continue;
            // A listed code takes its own values, so a refusal for it cannot come from a mismatch.
            request.SetSmsValueA(listed->GetItem(i)->ItemType());
            request.SetSmsValueB(listed->GetItem(i)->SmsText1());
        }
        return Ask<pelcor::PelcorSmsBusinessUnsubscribeResponse>(request, form);
    }
};

TEST_F(BusinessAnswersTest, EachSubscriberHasTheSubscribedListsOfTheWorld) {
    for (Form form : kForms) {
        SCOPED_TRACE(FormName(form));
        // Subscriber 0 holds entries in both lists, subscriber 2 in neither, which covers the
        // filled and the empty reply.
        EXPECT_EQ(Businesses(0, form), (std::vector<std::string>{"VA2001", "DT3004"}));
        EXPECT_EQ(SmsBusinesses(0, form), (std::vector<std::string>{"NP5001", "MU6001", "QK7005"}));
        EXPECT_EQ(Businesses(2, form), std::vector<std::string>{}) << "an empty list is a successful answer";
        EXPECT_EQ(SmsBusinesses(2, form), std::vector<std::string>{});
    }
    // Asked without the helper, which keeps only the codes and drops the other fields of an item.
    pelcor::PelcorMySmsBusinessListRequest request;
    request.SetUserNumber(std::string(Subscriber(0).number));
    auto reply = Ask<pelcor::PelcorMySmsBusinessListResponse>(request, Form::Text);
    const auto* news = reply->GetItem(0);
    EXPECT_EQ(news->ItemId(), "NP5001");
    EXPECT_EQ(news->ItemText2(), "珀瓦晨报");
    EXPECT_EQ(news->ItemText4(), "20111201") << "the order date";
    EXPECT_EQ(news->FeeText(), "3元/月");
    EXPECT_TRUE(news->Flag());
    // Item 2 is QK7005, by the order checked above.
    EXPECT_FALSE(reply->GetItem(2)->Flag()) << "cannot be cancelled online";
}

TEST_F(BusinessAnswersTest, AnOrderIsAcceptedPendingOrRefusedAndAnAcceptedOneIsListed) {
    struct Case {
        std::string code;
        PelcorAcceptState state;
    };
    for (Form form : kForms) {
        SCOPED_TRACE(FormName(form));
        // Each form orders for its own subscriber. With a shared one, the second pass would find
        // VA2005 already held and be refused where Granted is expected.
        const int subscriber = form == Form::Text ? 1 : 2;
        // The order of the cases matters: VA2005 is granted the first time and refused the second,
        // because by then it is held.
        for (const Case& c :
             {Case{"VA2005", PelcorAcceptState::Granted}, Case{"NP5003", PelcorAcceptState::Granted},
              Case{"PL1002", PelcorAcceptState::Pending}, Case{"PL1001_v202", PelcorAcceptState::Pending},
              Case{"VA2004", PelcorAcceptState::Refused}, Case{"VA2005", PelcorAcceptState::Refused},
              Case{"XX9999", PelcorAcceptState::Refused}, Case{"", PelcorAcceptState::Refused}}) {
            SCOPED_TRACE(c.code);
            auto reply = Order(subscriber, c.code, form);
            ASSERT_NE(reply, nullptr);
            // A refusal is still a successful exchange: the decision is in the accept state, not
            // in the result.
            EXPECT_EQ(reply->Result(), PelcorResultCode::Success);
            EXPECT_EQ(reply->AcceptState(), c.state);
            EXPECT_FALSE(reply->OutcomeText().empty());
        }
        const std::vector<std::string> businesses = Businesses(subscriber, form);
        EXPECT_EQ(std::count(businesses.begin(), businesses.end(), "VA2005"), 1) << "listed once";
        EXPECT_EQ(SmsBusinesses(subscriber, form).back(), "NP5003") << "news arrive by text message";
        for (const std::string& code : businesses) EXPECT_NE(code, "PL1002") << "a plan changes next month";
    }
    // Subscriber 0 ordered nothing here, so its list must be as it started.
    EXPECT_EQ(Businesses(0), (std::vector<std::string>{"VA2001", "DT3004"})) << "others keep theirs";
}

// A refused order says why, in the reply and in the log, as a real service's would; the client
// reads the state, and the reason stays with the reply.
TEST_F(BusinessAnswersTest, ARefusedOrderGivesItsReason) {
    struct Case {
        std::string code;
        std::string_view reason;
    };
    // VA2001 is held in the business list and NP5001 in the SMS list, so both halves of the
    // service's check for held codes are exercised.
    for (const Case& c :
         {Case{"VA2001", texts::kAlreadySubscribed}, Case{"NP5001", texts::kAlreadySubscribed},
          Case{"VA2004", texts::kNotOnline}, Case{"XX9999", texts::kUnknownBusiness}}) {
        SCOPED_TRACE(c.code);
        auto reply = Order(0, c.code, Form::Text);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->Result(), PelcorResultCode::Success);
        EXPECT_EQ(reply->AcceptState(), PelcorAcceptState::Refused);
        EXPECT_EQ(reply->OutcomeText(), c.reason);
        EXPECT_EQ(reply->MessageText(), c.reason);
        const std::string log = testing::ReadFile(LogFile());
        // Cuts out the last line. The search starts at size - 2 to step over the final newline: in
        // "a\nb\n" (size 4) it starts at index 2, finds the newline at 1 and yields "b\n". With a
        // single line rfind gives npos, and npos + 1 wraps to 0, which takes the whole log.
        const std::string last = log.substr(log.rfind('\n', log.size() - 2) + 1);
        // The note is the state's name, a space and the reason, as the service's Accept puts it
        // together.
        EXPECT_NE(last.find("Refused " + std::string(c.reason)), std::string::npos) << last;
    }
    // Subscriber 2 starts with nothing, so the code just refused to subscriber 0 is granted here.
    auto granted = Order(2, "VA2001", Form::Xml);
    EXPECT_EQ(granted->AcceptState(), PelcorAcceptState::Granted);
    EXPECT_TRUE(granted->MessageText().empty()) << "nothing went wrong";
    EXPECT_EQ(Businesses(0), (std::vector<std::string>{"VA2001", "DT3004"})) << "nothing ordered twice";
}

TEST_F(BusinessAnswersTest, AnSmsBusinessCancelledOnlineLeavesTheList) {
    for (Form form : kForms) {
        SCOPED_TRACE(FormName(form));
        // The first pass's cancellation lasts, so the second pass needs a code that is still held.
        const std::string code = form == Form::Text ? "NP5001" : "MU6001";
        auto cancelled = Cancel(0, code, form);
        ASSERT_NE(cancelled, nullptr);
        EXPECT_EQ(cancelled->Result(), PelcorResultCode::Success);
        EXPECT_TRUE(cancelled->Succeeded());
        const auto left = SmsBusinesses(0, form);
        EXPECT_EQ(std::find(left.begin(), left.end(), code), left.end());

        // Three ways to the same result: a code cancelled a moment ago, one that is held but not
        // cancellable, and one that is only in the business list, where a cancellation does not
        // look.
        for (const std::string& refused : {code, std::string("QK7005"), std::string("VA2001")}) {
            auto again = Cancel(0, refused, form);
            EXPECT_EQ(again->Result(), failures::kNotFound) << refused;
            EXPECT_FALSE(again->Succeeded());
        }
    }
    // The two passes took NP5001 and MU6001; only the entry that cannot be cancelled remains.
    EXPECT_EQ(SmsBusinesses(0), std::vector<std::string>{"QK7005"});
}

TEST_F(BusinessAnswersTest, ACancellationWithoutItsValuesIsRefusedAndCancelsNothing) {
    struct Case {
        const char* what;
        std::string type, smsText;
        PelcorResultCode result;
    };
    // The first two cases stop at the check for empty values. The third passes it, but MU6001's
    // values do not match the NP5001 entry, so the lookup finds nothing.
    for (const Case& c : {Case{"no type", "", "NP5001", failures::kMissingValue},
                          Case{"no SMS text", "paper", "", failures::kMissingValue},
                          Case{"another business's values", "music", "MU6001", failures::kNotFound}}) {
        SCOPED_TRACE(c.what);
        pelcor::PelcorSmsBusinessUnsubscribeRequest request;
        request.SetUserNumber(std::string(Subscriber(0).number));
        request.SetBusinessCode("NP5001");
        request.SetSmsValueA(c.type);
        request.SetSmsValueB(c.smsText);
        auto reply = Ask<pelcor::PelcorSmsBusinessUnsubscribeResponse>(request, Form::Text);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->Result(), c.result);
        EXPECT_FALSE(reply->Succeeded());
    }
    EXPECT_EQ(SmsBusinesses(0), (std::vector<std::string>{"NP5001", "MU6001", "QK7005"}));
}

TEST_F(BusinessAnswersTest, AStrangersRequestsAreRefused) {
    // The subscriber is looked up before the business code, so even a code that others can order
    // ends in kUnknownSubscriber.
    pelcor::PelcorBusinessAcceptRequest order;
    order.SetUserNumber("13900000000");
    order.SetBusinessCode("VA2005");
    EXPECT_EQ(Ask<pelcor::PelcorBusinessAcceptResponse>(order, Form::Text)->Result(),
              failures::kUnknownSubscriber);
    pelcor::PelcorMyBusinessListRequest list;
    list.SetUserNumber("13900000000");
    EXPECT_EQ(Ask<pelcor::PelcorMyBusinessListResponse>(list, Form::Xml)->Result(),
              failures::kUnknownSubscriber);
}

}  // namespace
}  // namespace halvex::demo
