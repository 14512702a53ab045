/*
 * Checks the codec from both ends: the code tables by formatting and parsing each value and its
 * neighbours outside the range, and the operation table by walking its entries. Expected codes,
 * leads and tails come mostly from the shared constants, so the tests pin how values map to them
 * more than their spelling. The factory tests decode one stored reply per operation, then try
 * names it must refuse and a body that only the typed class rejects. The tests share no state and
 * can run in any order.
 */
#include "protocol/pelcor_codec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <typeindex>

#include "foundation/common/kavrin_convert.h"
#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "protocol/pelcor_values.h"
#include "protocol/protocol_test_support.h"
#include "protocol/texts.h"

namespace kavrin::pova::pelcor {
namespace {

using namespace kavrin::pova::pelcor::testing;
using ::testing::HasSubstr;

// Casts without a range check, so that tests can hand the codec values such as 11 or -1 that its
// tables do not cover.
template <class E>
E As(int value) {
    return static_cast<E>(value);
}

// Covers the full range 0 to 10 in both directions, then the first value past each end.
TEST(PelcorCodecTest, ResultCodesRoundTripAndOutsideValuesAreRefused) {
    std::set<std::string> seen;
    for (int value = 0; value <= 10; ++value) {
        const std::string code = PelcorCodec::FormatResultCode(As<PelcorResultCode>(value));
        // Three characters is the fixed width of a code, "---" for NotSet included.
        EXPECT_EQ(code.size(), 3u) << value;
        EXPECT_EQ(PelcorCodec::ParseResultCode(code), As<PelcorResultCode>(value));
        seen.insert(code);
    }
    // Eleven distinct codes for eleven values: two values sharing a code would shrink the set, and
    // one of them could not be parsed back.
    EXPECT_EQ(seen.size(), 11u);
    EXPECT_EQ(PelcorCodec::FormatResultCode(PelcorResultCode::NotSet), codes::kResults[10]);

    for (int value : {11, -1}) {
        try {
            PelcorCodec::FormatResultCode(As<PelcorResultCode>(value));
            // Reached only if the call above did not throw; without it a missing exception would
            // pass unnoticed.
            ADD_FAILURE() << value;
        } catch (const std::runtime_error& error) {
            // The rejected number stands in decimal between lead and tail, so -1 must appear with
            // its sign.
            EXPECT_EQ(error.what(), std::string(texts::kFormatResultLead) + std::to_string(value) +
                                        std::string(texts::kCodeTail));
        }
    }
}

// The lookup compares whole texts and trims nothing. "10" is refused because it is the number of
// NotSet, not its code "---", and "NOTSET" because member names are not codes here.
TEST(PelcorCodecTest, CodesMatchExactly) {
    // Blanks, another letter case, a prefix or an empty text are no code.
    for (std::string_view text : {"", " 000", "000 ", "00", "0000", "10", "NOTSET", "\t001"}) {
        // The quotes in the failure text make leading and trailing blanks visible.
        EXPECT_THROW(PelcorCodec::ParseResultCode(text), std::runtime_error) << "'" << text << "'";
        EXPECT_THROW(PelcorCodec::ParseLoginState(text), std::runtime_error) << "'" << text << "'";
        EXPECT_THROW(PelcorCodec::ParseAppointmentCode(text), std::runtime_error) << "'" << text << "'";
    }
    // The refused text must appear in the message unchanged, with its inner blank.
    try {
        PelcorCodec::ParseResultCode("x y");
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), std::string(texts::kParseResultLead) + "x y" + std::string(texts::kCodeTail));
    }
}

// Login states and appointment codes are written with result codes, but their NotSet values, 8 and
// 5, both skip ahead to entry 10. The checks cover that jump and the result codes each enumeration
// leaves out.
TEST(PelcorCodecTest, LoginStatesAndAppointmentCodesShareTheResultCodes) {
    for (int state = 0; state <= 7; ++state) {
        EXPECT_EQ(PelcorCodec::FormatLoginState(As<PelcorLoginState>(state)), codes::kResults[state]);
    }
    EXPECT_EQ(PelcorCodec::FormatLoginState(PelcorLoginState::NotSet), codes::kResults[10]);
    EXPECT_EQ(PelcorCodec::ParseLoginState(codes::kResults[10]), PelcorLoginState::NotSet);
    // "003" sits at position 3 of the login table, so this also ties OtherArea to value 3.
    EXPECT_EQ(PelcorCodec::ParseLoginState(codes::kResults[3]), PelcorLoginState::OtherArea);
    // Result codes 8 and 9 belong to no login state.
    EXPECT_THROW(PelcorCodec::ParseLoginState(codes::kResults[8]), std::runtime_error);
    EXPECT_THROW(PelcorCodec::ParseLoginState(codes::kResults[9]), std::runtime_error);
    // NotSet is 8, the last entry of the login table, so 9 is the first value outside it.
    EXPECT_THROW(PelcorCodec::FormatLoginState(As<PelcorLoginState>(9)), std::runtime_error);
    EXPECT_THROW(PelcorCodec::FormatLoginState(As<PelcorLoginState>(-1)), std::runtime_error);

    for (int code = 0; code <= 4; ++code) {
        EXPECT_EQ(PelcorCodec::FormatAppointmentCode(As<PelcorAppointmentCode>(code)), codes::kResults[code]);
        EXPECT_EQ(PelcorCodec::ParseAppointmentCode(codes::kResults[code]), As<PelcorAppointmentCode>(code));
    }
    EXPECT_EQ(PelcorCodec::FormatAppointmentCode(PelcorAppointmentCode::NotSet), codes::kResults[10]);
    EXPECT_EQ(PelcorCodec::ParseAppointmentCode(codes::kResults[10]), PelcorAppointmentCode::NotSet);
    // "005" is a valid result code and login state, but the appointment table goes from 4 straight
    // to 10.
    EXPECT_THROW(PelcorCodec::ParseAppointmentCode(codes::kResults[5]), std::runtime_error);
    // NotSet is 5, so 6 is the first value past the appointment table.
    EXPECT_THROW(PelcorCodec::FormatAppointmentCode(As<PelcorAppointmentCode>(6)), std::runtime_error);
}

// Out-of-range values must give the same text as NotSet, where the format functions would raise.
TEST(PelcorCodecTest, DisplayTextsNeverFail) {
    std::set<std::string> loginTexts;
    for (int state = 0; state <= 7; ++state)
        loginTexts.insert(PelcorCodec::LoginStateText(As<PelcorLoginState>(state)));
    const std::string otherLogin = PelcorCodec::LoginStateText(PelcorLoginState::NotSet);
    loginTexts.insert(otherLogin);
    // Eight states plus the fallback: the count drops if two states share a text or if a state
    // uses the fallback's text.
    EXPECT_EQ(loginTexts.size(), 9u);
    EXPECT_EQ(PelcorCodec::LoginStateText(As<PelcorLoginState>(-1)), otherLogin);
    EXPECT_EQ(PelcorCodec::LoginStateText(As<PelcorLoginState>(100)), otherLogin);

    std::set<std::string> appointmentTexts;
    for (int code = 0; code <= 4; ++code) {
        appointmentTexts.insert(PelcorCodec::AppointmentCodeText(As<PelcorAppointmentCode>(code)));
    }
    const std::string otherAppointment = PelcorCodec::AppointmentCodeText(PelcorAppointmentCode::NotSet);
    appointmentTexts.insert(otherAppointment);
    // Five codes, 0 to 4, plus the fallback, counted in the same way as the login texts.
    EXPECT_EQ(appointmentTexts.size(), 6u);
    EXPECT_EQ(PelcorCodec::AppointmentCodeText(As<PelcorAppointmentCode>(9)), otherAppointment);
    EXPECT_EQ(PelcorCodec::AppointmentCodeText(As<PelcorAppointmentCode>(-3)), otherAppointment);
}

// The operation table: 24 operations, each with its own command, its own request class named by
// that command and its own response class named by its reply name.
TEST(PelcorCodecTest, OperationTableCoversEachOperationOnce) {
    const auto operations = PelcorCodec::Operations();
    // An assertion, not an expectation: with a wrong size the loop below would report little of
    // use.
    ASSERT_EQ(operations.size(), 24u);
    std::set<std::string_view> commands;
    std::set<std::type_index> requestClasses;
    std::set<std::type_index> responseClasses;
    for (const PelcorOperation& operation : operations) {
        SCOPED_TRACE(operation.command);
        // insert returns false in `second` for a value already present, so the entry that repeats
        // a command is the one named by the trace.
        EXPECT_TRUE(commands.insert(operation.command).second) << "command twice";
        const std::unique_ptr<PelcorRequest> request = operation.newRequest();
        const std::unique_ptr<PelcorResponse> response = operation.newResponse();
        ASSERT_NE(request, nullptr);
        ASSERT_NE(response, nullptr);
        // Checked on a freshly made request, so the class itself must supply its command name.
        // This catches an entry that pairs a command with the wrong class.
        EXPECT_EQ(request->CommandName(), operation.command);
        EXPECT_EQ(response->CommandName(), PelcorCodec::ResponseName(operation.command));
        // Dereferencing makes typeid give the class of the object rather than the base, so one
        // class entered under two commands shows up as a repeat.
        EXPECT_TRUE(requestClasses.insert(typeid(*request)).second) << "request class twice";
        EXPECT_TRUE(responseClasses.insert(typeid(*response)).second) << "response class twice";
        // For operations 22 to 24 both sides are empty; the other entries must give their own
        // title.
        EXPECT_EQ(PelcorCodec::CommandTitle(operation.command), operation.title);
    }
}

TEST(PelcorCodecTest, CommandTitlesCoverOperations01To21Only) {
    std::set<std::string> titles;
    // Indexes 0 to 20 are operations 01 to 21, which relies on the table being in operation order.
    for (std::size_t op = 0; op < 21; ++op) {
        const std::string title = PelcorCodec::CommandTitle(PelcorCodec::Operations()[op].command);
        EXPECT_FALSE(title.empty()) << PelcorCodec::Operations()[op].command;
        titles.insert(title);
    }
    EXPECT_EQ(titles.size(), 21u);
    // Two different paths end in the empty text: the first three commands are in the map with an
    // empty title, while the empty name and the lower-cased "startupcheck" are not found at all.
    for (std::string_view name :
         {commands::kGetNoticeDetail, commands::kGetZumoraDetail, commands::kSendZumoraFeedback,
          std::string_view(), std::string_view("startupcheck")}) {
        EXPECT_EQ(PelcorCodec::CommandTitle(name), "") << name;
    }
    // Titles are keyed by request command, so the reply name "StartupCheckReply" has none.
    EXPECT_EQ(PelcorCodec::CommandTitle(PelcorCodec::ResponseName(commands::kStartupCheck)), "");
}

// The codes that travel as member names must survive the trip: written unchanged and read back
// through the enumeration conversion, or written lower-cased and compared with the code table.
TEST(PelcorCodecTest, MemberNamesServeAsTheirCodes) {
    // Fee kinds and queue states are read back through ToEnum, so each name must lead to the same
    // member again. Accept states are checked by spelling only, further down.
    for (auto kind : {PelcorFeeInfoKind::None, PelcorFeeInfoKind::Prepaid, PelcorFeeInfoKind::Postpaid,
                      PelcorFeeInfoKind::Combined}) {
        EXPECT_EQ(KavrinConvert::ToEnum<PelcorFeeInfoKind>(MemberName(kind)), kind);
    }
    for (auto state : {PelcorHallQueueState::Complete, PelcorHallQueueState::Waiting}) {
        EXPECT_EQ(KavrinConvert::ToEnum<PelcorHallQueueState>(MemberName(state)), state);
    }
    // The identifiers and the code table agree.
    EXPECT_EQ(MemberName(PelcorFeeInfoKind::Postpaid), "Postpaid");
    EXPECT_EQ(MemberName(PelcorHallQueueState::Waiting), "Waiting");
    EXPECT_EQ(MemberName(PelcorAcceptState::Refused), "Refused");
    // Lower-cased, Granted, Pending and Complete must equal codes::kGranted, codes::kPending and
    // codes::kQueueComplete; renaming one of these members would break that comparison.
    EXPECT_EQ(MemberName(PelcorAcceptState::Granted), "Granted");
    EXPECT_EQ(MemberName(PelcorAcceptState::Pending), "Pending");
    EXPECT_EQ(MemberName(PelcorHallQueueState::Complete), "Complete");
}

// Every reply name yields its own class, decoded from its golden reply.
TEST(PelcorCodecTest, FactoryReturnsTheTypedResponseOfEveryReplyName) {
    // One operation's expectations: the stem of its stored reply file, its command and the class
    // the factory must make. std::type_index is used because std::type_info cannot be copied into
    // a field.
    struct Case {
        std::string_view file;
        std::string_view command;
        std::type_index type;
    };
    const Case cases[] = {
        {"01_check_connection", commands::kCheckConnection, typeid(PelcorOperation01Response)},
        {"02_startup_check", commands::kStartupCheck, typeid(PelcorStartupCheckResponse)},
        {"03_unsubscribe_sms_business", commands::kUnsubscribeSmsBusiness,
         typeid(PelcorSmsBusinessUnsubscribeResponse)},
        {"04_accept_business", commands::kAcceptBusiness, typeid(PelcorBusinessAcceptResponse)},
        {"05_confirm_authorization", commands::kConfirmAuthorization, typeid(PelcorPopedomConfirmResponse)},
        {"06_get_service_address", commands::kGetServiceAddress, typeid(PelcorOperation06Response)},
        {"07_submit_suggestion", commands::kSubmitSuggestion, typeid(PelcorSuggestSubmitResponse)},
        {"08_get_feature_flags", commands::kGetFeatureFlags, typeid(PelcorOperation08Response)},
        {"09_check_login_number", commands::kCheckLoginNumber, typeid(PelcorLoginNumberResponse)},
        {"10_query_hall_queue", commands::kQueryHallQueue, typeid(PelcorHallQueueResponse)},
        {"11_book_hall_appointment", commands::kBookHallAppointment, typeid(PelcorHallAppointmentResponse)},
        {"12_check_data_update", commands::kCheckDataUpdate, typeid(PelcorUpdateCheckResponse)},
        {"13_query_bill_detail", commands::kQueryBillDetail, typeid(PelcorBillDetailResponse)},
        {"14_list_my_businesses", commands::kListMyBusinesses, typeid(PelcorMyBusinessListResponse)},
        {"15_list_my_sms_businesses", commands::kListMySmsBusinesses,
         typeid(PelcorMySmsBusinessListResponse)},
        {"16_query_fee_info", commands::kQueryFeeInfo, typeid(PelcorFeeInfoResponse)},
        {"17_query_points", commands::kQueryPoints, typeid(PelcorIntegralResponse)},
        {"18_client_login", commands::kClientLogin, typeid(PelcorClientLoginResponse)},
        {"19_query_package_info", commands::kQueryPackageInfo, typeid(PelcorPackageInfoResponse)},
        {"20_list_fee_usage", commands::kListFeeUsage, typeid(PelcorFeeUseListResponse)},
        {"21_list_notices", commands::kListNotices, typeid(PelcorNoticeListResponse)},
        {"22_get_notice_detail", commands::kGetNoticeDetail, typeid(PelcorNoticeDetailResponse)},
        {"23_get_zumora_detail", commands::kGetZumoraDetail, typeid(PelcorZumoraDetailResponse)},
        {"24_send_zumora_feedback", commands::kSendZumoraFeedback, typeid(PelcorOperation24Response)},
    };
    // Must hold before the loop, which uses one index for both tables. It also fails when an
    // operation is added without a case here.
    ASSERT_EQ(std::size(cases), PelcorCodec::Operations().size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.file);
        // Compares position by position, so swapping two entries of the operation table fails even
        // though each would still decode.
        EXPECT_EQ(c.command, PelcorCodec::Operations()[i].command);
        // For the first case this reads replies/01_check_connection.txt.
        std::unique_ptr<PelcorResponse> response =
            DecodeReply(ReadBytes(TestData("replies/" + std::string(c.file) + ".txt")));
        ASSERT_NE(response, nullptr);
        EXPECT_EQ(std::type_index(typeid(*response)), c.type);
        // The suffix is spelled out instead of taken from kResponseSuffix, so a change to that
        // wire text fails here rather than being followed silently.
        EXPECT_EQ(response->CommandName(), std::string(c.command) + "Reply");
        // A fresh response of the class carries the same name before any decoding.
        EXPECT_EQ(PelcorCodec::NewResponse(response->CommandName())->CommandName(), response->CommandName());
    }
}

TEST(PelcorCodecTest, FactoryRefusesNamesThatAreNoReplyName) {
    const std::string requestName(commands::kStartupCheck);
    // Near misses of a reply name: empty, the bare request command, a command in another letter
    // case, a lower-cased suffix, the suffix alone and a trailing blank. Lookup is by exact text,
    // so none may match.
    for (const std::string& name :
         {std::string(), requestName, PelcorCodec::ResponseName("startupCheck"), requestName + "reply",
          std::string(commands::kResponseSuffix), requestName + "Reply "}) {
        SCOPED_TRACE(name);
        // The plain base class stands in for a generically decoded reply; only its command name
        // matters to the factory's choice.
        PelcorResponse reply;
        reply.SetCommandName(name);
        try {
            // The name is looked up before the body is decoded, so the error must be the
            // unknown-response text whatever these bytes hold.
            PelcorCodec::CreateResponse(reply, BytesOf("result=000\n"));
            ADD_FAILURE();
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), texts::kUnknownResponse);
        }
    }
}

TEST(PelcorCodecTest, FactoryLetsTheTypedDecodingErrorThrough) {
    // A valid reply name whose body lacks the fee kind that reply 16 requires.
    const std::string body =
        "result=000\ncommand=" + PelcorCodec::ResponseName(commands::kQueryFeeInfo) + "\n";
    // First pass as a caller does it: the generic decoding reads the command name that the factory
    // then looks up.
    PelcorResponse generic;
    generic.FromBytes(BytesOf(body));
    // Shows that the body is acceptable to the generic class, so the error below comes from the
    // typed decoding.
    EXPECT_EQ(generic.Result(), PelcorResultCode::Success);
    // Expecting ArgumentException itself makes the test fail if the factory were to replace the
    // error with a plain std::runtime_error, the type it raises for unknown names.
    EXPECT_THROW(PelcorCodec::CreateResponse(generic, BytesOf(body)), ArgumentException);
}

}  // namespace
}  // namespace kavrin::pova::pelcor
