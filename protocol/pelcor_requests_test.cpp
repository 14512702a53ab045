/*
 * Checks the request classes against golden files in both directions: objects built by hand must
 * encode to the stored text, and the stored text must decode into equal objects. One list,
 * GoldenRequests(), drives both checks, and its order matters because the encoding test pairs its
 * entries with PelcorCodec::Operations() by index. The other tests cover the login codes, the
 * switch to XML, missing fields and the response type that each request names. The golden files
 * must be present where TestData() looks for them.
 */
#include "protocol/pelcor_requests.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeindex>

#include "protocol/pelcor_codec.h"
#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_responses.h"
#include "protocol/protocol_test_support.h"
#include "protocol/texts.h"

namespace kavrin::pova::pelcor {
namespace {

using namespace kavrin::pova::pelcor::testing;

// This id and the number below also stand in the golden files, so changing either constant means
// changing those files too.
constexpr const char* kDevice = "DEV-0001";
constexpr const char* kNumber = "13800000000";

// Callers must name Request, as it cannot be deduced from a lambda. Once it is known, a lambda
// with an auto& parameter converts to the std::function and receives the concrete class, so its
// setters are checked at compile time. The result is a base pointer, which lets one list hold all
// the classes.
template <class Request>
std::unique_ptr<PelcorRequest> Make(const std::function<void(Request&)>& fill) {
    auto request = std::make_unique<Request>();
    // Set before fill runs, so that each golden case has the device id and a case could still
    // replace it.
    request->SetDeviceId(kDevice);
    fill(*request);
    return request;
}

// Serves the operations whose only own field is the number. The list names this function without
// calling it, since the function itself is the factory that build needs.
template <class Request>
std::unique_ptr<PelcorRequest> WithNumber() {
    return Make<Request>([](Request& r) { r.SetUserNumber(kNumber); });
}

// Holds factories rather than objects for two reasons: each test needs fresh objects, and a
// unique_ptr could not be copied out of the initializer list that fills the vector. The file name
// has no directory or extension; the tests add requests/ and .txt.
struct GoldenRequest {
    const char* file;
    std::function<std::unique_ptr<PelcorRequest>()> build;  // filled as the golden text says
    std::function<std::unique_ptr<PelcorRequest>()> blank;  // a fresh object of the class
};

// Returns a factory, so the list calls it with parentheses, unlike WithNumber. The object it makes
// has no device id or other value set, which means that whatever matches after decoding came from
// the text.
template <class Request>
std::function<std::unique_ptr<PelcorRequest>()> Blank() {
    return [] { return std::make_unique<Request>(); };
}

const std::vector<GoldenRequest>& GoldenRequests() {
    // A local static is built at the first call, so it does not depend on the order in which
    // global objects of other source files are initialized. The prefix of each name is the index
    // plus one.
    static const std::vector<GoldenRequest> cases = {
        {"01_check_connection", [] { return Make<PelcorOperation01Request>([](auto&) {}); },
         Blank<PelcorOperation01Request>()},
        {"02_startup_check",
         [] {
             // The five fields get five different values, so a table that swapped two keys would
             // give another text than the golden file.
             return Make<PelcorStartupCheckRequest>([](auto& r) {
                 r.SetClientVersion("2.1.0");
                 r.SetDeviceTextA("PhoneOS");
                 r.SetDeviceTextB("7.1.2");
                 r.SetClientTag("K");
                 r.SetDeviceTextC("Phone 5");
             });
         },
         Blank<PelcorStartupCheckRequest>()},
        {"03_unsubscribe_sms_business",
         [] {
             return Make<PelcorSmsBusinessUnsubscribeRequest>([](auto& r) {
                 r.SetUserNumber(kNumber);
                 r.SetBusinessCode("WEATHER");
                 r.SetSmsValueA("TD");
                 r.SetSmsValueB("0000");
             });
         },
         Blank<PelcorSmsBusinessUnsubscribeRequest>()},
        {"04_accept_business",
         [] {
             return Make<PelcorBusinessAcceptRequest>([](auto& r) {
                 r.SetUserNumber(kNumber);
                 r.SetBusinessCode("GPRS10");
             });
         },
         Blank<PelcorBusinessAcceptRequest>()},
        {"05_confirm_authorization",
         [] {
             return Make<PelcorPopedomConfirmRequest>([](auto& r) {
                 r.SetUserNumber(kNumber);
                 r.SetPassword("246810");
                 // Secondary is not the initial mode, so this case shows that the mode is written.
                 // Case 18 leaves the mode at Primary and sets the option instead; between them
                 // the two files hold both values of each field.
                 r.SetLoginMode(PelcorLoginMode::Secondary);
             });
         },
         Blank<PelcorPopedomConfirmRequest>()},
        {"06_get_service_address", [] { return Make<PelcorOperation06Request>([](auto&) {}); },
         Blank<PelcorOperation06Request>()},
        {"07_submit_suggestion",
         [] {
             return Make<PelcorSuggestSubmitRequest>([](auto& r) {
                 // Chinese text without a line break stays in the compact form, in contrast to the
                 // two-line suggestion of the XML test.
                 r.SetSuggestionText("希望增加夜间营业厅查询");
                 r.SetContactNumber(kNumber);
             });
         },
         Blank<PelcorSuggestSubmitRequest>()},
        {"08_get_feature_flags",
         [] { return Make<PelcorOperation08Request>([](auto& r) { r.SetParameter("all"); }); },
         Blank<PelcorOperation08Request>()},
        {"09_check_login_number", WithNumber<PelcorLoginNumberRequest>, Blank<PelcorLoginNumberRequest>()},
        {"10_query_hall_queue",
         [] {
             return Make<PelcorHallQueueRequest>([](auto& r) {
                 r.SetUserNumber(kNumber);
                 r.SetHallId("H017");
             });
         },
         Blank<PelcorHallQueueRequest>()},
        {"11_book_hall_appointment",
         [] {
             return Make<PelcorHallAppointmentRequest>([](auto& r) {
                 r.SetUserNumber(kNumber);
                 r.SetHallId("H017");
                 r.SetBusinessType("B2");
             });
         },
         Blank<PelcorHallAppointmentRequest>()},
        {"12_check_data_update",
         [] {
             // The spaces, hyphens and colons in this value do not force the XML form.
             return Make<PelcorUpdateCheckRequest>([](auto& r) { r.SetDataStamp("2024-03-01 08:30:00"); });
         },
         Blank<PelcorUpdateCheckRequest>()},
        {"13_query_bill_detail",
         [] {
             return Make<PelcorBillDetailRequest>([](auto& r) {
                 r.SetUserNumber(kNumber);
                 r.SetBillPeriod("202402");
             });
         },
         Blank<PelcorBillDetailRequest>()},
        {"14_list_my_businesses", WithNumber<PelcorMyBusinessListRequest>,
         Blank<PelcorMyBusinessListRequest>()},
        {"15_list_my_sms_businesses", WithNumber<PelcorMySmsBusinessListRequest>,
         Blank<PelcorMySmsBusinessListRequest>()},
        {"16_query_fee_info", WithNumber<PelcorFeeInfoRequest>, Blank<PelcorFeeInfoRequest>()},
        {"17_query_points", WithNumber<PelcorIntegralRequest>, Blank<PelcorIntegralRequest>()},
        {"18_client_login",
         [] {
             return Make<PelcorClientLoginRequest>([](auto& r) {
                 r.SetUserNumber(kNumber);
                 r.SetPassword("135790");
                 r.SetLoginOption(true);
             });
         },
         Blank<PelcorClientLoginRequest>()},
        {"19_query_package_info", WithNumber<PelcorPackageInfoRequest>, Blank<PelcorPackageInfoRequest>()},
        {"20_list_fee_usage", WithNumber<PelcorFeeUseListRequest>, Blank<PelcorFeeUseListRequest>()},
        {"21_list_notices", [] { return Make<PelcorNoticeListRequest>([](auto&) {}); },
         Blank<PelcorNoticeListRequest>()},
        {"22_get_notice_detail",
         [] { return Make<PelcorNoticeDetailRequest>([](auto& r) { r.SetNoticeId("N2024001"); }); },
         Blank<PelcorNoticeDetailRequest>()},
        {"23_get_zumora_detail",
         [] { return Make<PelcorZumoraDetailRequest>([](auto& r) { r.SetZumoraId("Z88"); }); },
         Blank<PelcorZumoraDetailRequest>()},
        {"24_send_zumora_feedback",
         [] {
             return Make<PelcorOperation24Request>([](auto& r) {
                 r.SetValueA("Z88");
                 r.SetValueB("很实用");
             });
         },
         Blank<PelcorOperation24Request>()},
    };
    return cases;
}

TEST(PelcorRequestsTest, EveryRequestEncodesAsItsGoldenText) {
    // Stops the test when the count is off, because the loop would then pair cases with the wrong
    // operations or index Operations() past its end.
    ASSERT_EQ(GoldenRequests().size(), 24u);
    for (std::size_t i = 0; i < GoldenRequests().size(); ++i) {
        const GoldenRequest& c = GoldenRequests()[i];
        // Names the case in each failure message of this pass; otherwise a failure inside the loop
        // would not tell which file it concerns.
        SCOPED_TRACE(c.file);
        const std::string golden = ReadFile(TestData("requests/" + std::string(c.file) + ".txt"));
        auto request = c.build();
        // For i = 9 this compares case 10_query_hall_queue with the command of the tenth
        // operation.
        EXPECT_EQ(request->CommandName(), PelcorCodec::Operations()[i].command);
        // In the compact form the bytes are the text itself, so both results must equal the file.
        // An XML message would fail one of the two checks, since its bytes begin with a byte-order
        // mark and its text does not.
        EXPECT_EQ(request->ToString(), golden);
        EXPECT_EQ(AsString(request->ToBytes()), golden);
    }
}

// Decoding a golden request (as the demo service does) restores every property: a fresh object
// filled from the text describes and encodes itself like the one built by hand.
TEST(PelcorRequestsTest, EveryGoldenRequestDecodesIntoItsProperties) {
    for (const GoldenRequest& c : GoldenRequests()) {
        SCOPED_TRACE(c.file);
        const std::string golden = ReadFile(TestData("requests/" + std::string(c.file) + ".txt"));
        auto decoded = c.blank();
        // Called through the base pointer, so this also shows that decoding reaches the table of
        // the concrete class.
        decoded->FromText(golden);
        auto expected = c.build();
        // Equal descriptions are not proof enough, since Describe() masks passwords and omits the
        // parameter of operation 06. Encoding the decoded object again covers those values.
        EXPECT_EQ(decoded->Describe(), expected->Describe());
        EXPECT_EQ(decoded->ToString(), golden);
    }
}

// A value stored in the wrong form could still pass the round trip if it were written back the
// same way, so this test reads the values through their getters.
TEST(PelcorRequestsTest, DecodedFieldsAreTyped) {
    PelcorClientLoginRequest login;
    login.FromText(ReadFile(TestData("requests/18_client_login.txt")));
    EXPECT_EQ(login.DeviceId(), kDevice);
    EXPECT_EQ(login.UserNumber(), kNumber);
    EXPECT_EQ(login.Password(), "135790");
    // A fresh request is Primary as well. The check for Secondary below is the one that shows the
    // mode is taken from the text.
    EXPECT_EQ(login.LoginMode(), PelcorLoginMode::Primary);
    EXPECT_TRUE(login.LoginOption());

    PelcorPopedomConfirmRequest confirm;
    confirm.FromText(ReadFile(TestData("requests/05_confirm_authorization.txt")));
    EXPECT_EQ(confirm.LoginMode(), PelcorLoginMode::Secondary);
    EXPECT_FALSE(confirm.LoginOption());

    PelcorOperation24Request feedback;
    feedback.FromText(ReadFile(TestData("requests/24_send_zumora_feedback.txt")));
    EXPECT_EQ(feedback.ValueA(), "Z88");
    EXPECT_EQ(feedback.ValueB(), "很实用");
}

TEST(PelcorRequestsTest, LoginModesAndOptionsRoundTrip) {
    struct Case {
        PelcorLoginMode mode;
        bool option;
        std::string_view modeCode;
        // Kept apart from mode because not every value survives the trip: 0 and 7 are sent as smsc
        // and come back as Secondary.
        PelcorLoginMode modeRead;
    };
    const Case cases[] = {
        {PelcorLoginMode::Primary, false, "pswd", PelcorLoginMode::Primary},
        {PelcorLoginMode::Secondary, true, "smsc", PelcorLoginMode::Secondary},
        // Any mode other than the primary one goes out as the secondary code.
        {static_cast<PelcorLoginMode>(0), false, "smsc", PelcorLoginMode::Secondary},
        {static_cast<PelcorLoginMode>(7), true, "smsc", PelcorLoginMode::Secondary},
    };
    for (const Case& c : cases) {
        // The number identifies the row in a failure message, including the values made by a cast.
        SCOPED_TRACE(static_cast<int>(c.mode));
        PelcorClientLoginRequest sent;
        sent.SetLoginMode(c.mode);
        sent.SetLoginOption(c.option);
        const std::string text = sent.ToString();
        // The search takes in the key and the line end, so a longer code that merely begins with
        // the expected one does not pass. A failure prints the whole message.
        EXPECT_NE(text.find("loginMode=" + std::string(c.modeCode) + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find(c.option ? "loginOption=True\n" : "loginOption=False\n"), std::string::npos)
            << text;

        // Deliberately another class than the sender: the fields are read even though the text
        // carries the command of operation 18.
        PelcorPopedomConfirmRequest read;
        read.FromText(text);
        EXPECT_EQ(read.LoginMode(), c.modeRead);
        EXPECT_EQ(read.LoginOption(), c.option);
    }
    // A mode text that is not the primary code, or no mode at all, reads as the secondary one.
    PelcorClientLoginRequest unknown;
    // A new object starts as Primary, so the unknown code PASSWORD must actively change the mode.
    // TRUE in capitals counts as true although the encoder writes True.
    unknown.FromText("command=ClientLogin\nloginMode=PASSWORD\nloginOption=TRUE\n");
    EXPECT_EQ(unknown.LoginMode(), PelcorLoginMode::Secondary);
    EXPECT_TRUE(unknown.LoginOption());
}

// A request falls back to the XML form when a value holds a character the compact form reserves.
TEST(PelcorRequestsTest, RequestsThatTheCompactFormCannotCarryGoOutAsXml) {
    PelcorSuggestSubmitRequest suggestion;
    suggestion.SetDeviceId(kDevice);
    // The line break is what matters here. In a form made of key=value lines it would end the
    // value early and leave the second half as a line of its own.
    suggestion.SetSuggestionText("营业厅查询很方便。\n希望增加夜间营业厅查询");
    EXPECT_FALSE(suggestion.CanUseTextForm());
    // Read as bytes because the byte-order mark at the start of the file is part of what is
    // compared. Converting both sides to strings makes a mismatch readable.
    const auto suggestionGolden = ReadBytes(TestData("xml/07_submit_suggestion_request.xml"));
    EXPECT_EQ(AsString(suggestion.ToBytes()), AsString(suggestionGolden));

    PelcorClientLoginRequest login;
    login.SetDeviceId(kDevice);
    login.SetUserNumber(kNumber);
    // The equals sign separates key and value in the compact form, and the less-than sign must be
    // escaped in XML, so this value puts the rules of both forms to the test.
    login.SetPassword("a=1<b");
    login.SetLoginMode(PelcorLoginMode::Secondary);
    const auto loginGolden = ReadBytes(TestData("xml/18_client_login_request.xml"));
    EXPECT_EQ(AsString(login.ToBytes()), AsString(loginGolden));
    // The text form of an XML message is the document without its byte-order mark.
    EXPECT_EQ(login.ToString(), AsString(loginGolden).substr(3));

    PelcorSuggestSubmitRequest readSuggestion;
    // The call does not say which form the bytes have. The line break inside the suggestion must
    // survive the XML parse.
    readSuggestion.FromBytes(suggestionGolden);
    EXPECT_EQ(readSuggestion.SuggestionText(), "营业厅查询很方便。\n希望增加夜间营业厅查询");
    EXPECT_EQ(readSuggestion.ContactNumber(), "");

    PelcorClientLoginRequest readLogin;
    readLogin.FromBytes(loginGolden);
    EXPECT_EQ(readLogin.Password(), "a=1<b");
    EXPECT_EQ(readLogin.LoginMode(), PelcorLoginMode::Secondary);
    EXPECT_FALSE(readLogin.LoginOption());
    // The description of a decoded login shows the mask, never the password.
    const std::string description = readLogin.Describe();
    // Both checks are needed: the mask could be present while the password still appeared
    // elsewhere in the description.
    EXPECT_NE(description.find(std::string("Password=") + std::string(labels::kPasswordMask)),
              std::string::npos);
    EXPECT_EQ(description.find("a=1<b"), std::string::npos);
}

TEST(PelcorRequestsTest, MissingFieldsReadAsEmpty) {
    PelcorHallAppointmentRequest request;
    // The old value is set first so that the test can tell a cleared field from one that decoding
    // left alone.
    request.SetHallId("old");
    request.FromText("command=BookHallAppointment\n");
    EXPECT_EQ(request.CommandName(), commands::kBookHallAppointment);
    EXPECT_EQ(request.DeviceId(), "");
    EXPECT_EQ(request.HallId(), "");
    EXPECT_EQ(request.BusinessType(), "");
}

// The response type a request class names is the one the factory makes of its reply name.
template <class... Requests>
void ExpectNamedResponses() {
    // The lambda names its template parameter so that it can refer to Request::Response. A failed
    // ASSERT leaves just this call, and the remaining requests are still checked.
    auto check = []<class Request>(Request request) {
        SCOPED_TRACE(request.CommandName());
        auto made = PelcorCodec::NewResponse(PelcorCodec::ResponseName(request.CommandName()));
        // Must come before typeid(*made), which throws std::bad_typeid for a null pointer to a
        // polymorphic class.
        ASSERT_NE(made, nullptr);
        // Applied to the object, typeid gives its actual class, so the match is exact and a class
        // derived from the expected one would fail.
        EXPECT_EQ(std::type_index(typeid(*made)), std::type_index(typeid(typename Request::Response)));
    };
    (check(Requests{}), ...);
}

TEST(PelcorRequestsTest, EachRequestNamesTheResponseOfItsOperation) {
    ExpectNamedResponses<PelcorOperation01Request, PelcorStartupCheckRequest,
                         PelcorSmsBusinessUnsubscribeRequest, PelcorBusinessAcceptRequest,
                         PelcorPopedomConfirmRequest, PelcorOperation06Request, PelcorSuggestSubmitRequest,
                         PelcorOperation08Request, PelcorLoginNumberRequest, PelcorHallQueueRequest,
                         PelcorHallAppointmentRequest, PelcorUpdateCheckRequest, PelcorBillDetailRequest,
                         PelcorMyBusinessListRequest, PelcorMySmsBusinessListRequest, PelcorFeeInfoRequest,
                         PelcorIntegralRequest, PelcorClientLoginRequest, PelcorPackageInfoRequest,
                         PelcorFeeUseListRequest, PelcorNoticeListRequest, PelcorNoticeDetailRequest,
                         PelcorZumoraDetailRequest, PelcorOperation24Request>();
    // Fails as soon as an operation is added, a reminder to extend the handwritten list above and
    // the golden cases.
    EXPECT_EQ(PelcorCodec::Operations().size(), 24u);
}

}  // namespace
}  // namespace kavrin::pova::pelcor
