/*
 * Checks the reply classes in both directions against golden texts, then probes single fields with
 * short hand-written replies. The golden tests decode a stored reply and compare its typed values,
 * and a table of builders sets those same values and expects the stored text back, so a key or
 * format changed on one side only shows up. The later tests put a field line after a fixed result
 * line and pin which inputs fall back to a default, which keep an old value and which throw. No
 * state is shared between tests; the decoding, file and golden helpers come from the test support
 * header.
 */
#include "protocol/pelcor_responses.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "foundation/common/errors.h"
#include "protocol/pelcor_codec.h"
#include "protocol/pelcor_constants.h"
#include "protocol/protocol_test_support.h"

namespace kavrin::pova::pelcor {
namespace {

using namespace kavrin::pova::pelcor::testing;

// Each golden reply decodes into the typed values written in it.

TEST(PelcorResponsesTest, StatusRepliesDecodeFromTheirGoldenTexts) {
    auto startup = DecodeGolden<PelcorStartupCheckResponse>("replies/02_startup_check.txt");
    // ASSERT leaves the whole test at once, so the lines below never dereference a null reply; the
    // replies further down then go unchecked in that run.
    ASSERT_NE(startup, nullptr);
    EXPECT_EQ(startup->Result(), PelcorResultCode::Success);
    EXPECT_EQ(startup->MessageText(), "欢迎使用掌上营业厅");
    EXPECT_TRUE(startup->CheckBusinessUpdate());
    EXPECT_EQ(startup->LatestVersion(), "2.2.0");

    auto unsubscribe =
        DecodeGolden<PelcorSmsBusinessUnsubscribeResponse>("replies/03_unsubscribe_sms_business.txt");
    ASSERT_NE(unsubscribe, nullptr);
    // The field's default is false, so true can only come from the text.
    EXPECT_TRUE(unsubscribe->Succeeded());
    EXPECT_EQ(unsubscribe->OutcomeText(), "退订成功");

    auto accept = DecodeGolden<PelcorBusinessAcceptResponse>("replies/04_accept_business.txt");
    ASSERT_NE(accept, nullptr);
    // Pending differs from the Refused that an unreadable state would give, so this also shows
    // that the code was recognised.
    EXPECT_EQ(accept->AcceptState(), PelcorAcceptState::Pending);
    EXPECT_EQ(accept->OutcomeText(), "业务已受理，请留意短信确认");

    auto address = DecodeGolden<PelcorOperation06Response>("replies/06_get_service_address.txt");
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->ServiceUrl(), "http://service.pova.test/gateway");
    EXPECT_EQ(address->FallbackServiceUrl(), "http://backup.pova.test/gateway");
    EXPECT_EQ(address->FtpServer(), "ftp.pova.test");

    auto suggestion = DecodeGolden<PelcorSuggestSubmitResponse>("replies/07_submit_suggestion.txt");
    ASSERT_NE(suggestion, nullptr);
    EXPECT_EQ(suggestion->MessageText(), "感谢您的宝贵意见");
    // The command shown is the name set by the constructor: the request's command name with the
    // response suffix.
    EXPECT_EQ(suggestion->Describe(),
              "Command=SubmitSuggestionReply;Result=Success;Message=感谢您的宝贵意见;");

    auto flags = DecodeGolden<PelcorOperation08Response>("replies/08_get_feature_flags.txt");
    ASSERT_NE(flags, nullptr);
    // Four characters make two pairs: a with value 1 and b with value 0. The raw text stays
    // available beside the map built from it.
    EXPECT_EQ(flags->FlagsText(), "a1b0");
    EXPECT_EQ(flags->Flags().size(), 2u);
    EXPECT_EQ(flags->GetFlag("a"), "1");
    EXPECT_EQ(flags->GetFlag("b"), "0");

    auto points = DecodeGolden<PelcorIntegralResponse>("replies/17_query_points.txt");
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->IntegralText1(), "3560");
    EXPECT_EQ(points->IntegralText2(), "1200");
    EXPECT_EQ(points->IntegralText3(), "2024-12-31");

    // These two reply types add no fields of their own, so only the base fields are checked,
    // through the base type that DecodeReply returns.
    for (const char* file : {"replies/01_check_connection.txt", "replies/24_send_zumora_feedback.txt"}) {
        auto reply = DecodeReply(ReadBytes(TestData(file)));
        EXPECT_EQ(reply->Result(), PelcorResultCode::Success) << file;
        EXPECT_EQ(reply->MessageText(), "") << file;
    }
}

TEST(PelcorResponsesTest, LoginRepliesDecodeTheirStateAndItsText) {
    auto confirm = DecodeGolden<PelcorPopedomConfirmResponse>("replies/05_confirm_authorization.txt");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->LoginState(), PelcorLoginState::Accepted);
    // The text is not in the reply; reading the state code fills it in, so this checks the code's
    // text as well as the code.
    EXPECT_EQ(confirm->LoginStateText(), "登录成功");

    auto number = DecodeGolden<PelcorLoginNumberResponse>("replies/09_check_login_number.txt");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->LoginState(), PelcorLoginState::OtherArea);
    EXPECT_EQ(number->LoginStateText(), "该号码不属于当前地区");

    auto login = DecodeGolden<PelcorClientLoginResponse>("replies/18_client_login.txt");
    ASSERT_NE(login, nullptr);
    // A result other than Success does not stop the reply's own fields from being read: the login
    // state below still arrives beside the error.
    EXPECT_EQ(login->Result(), PelcorResultCode::Error1);
    EXPECT_EQ(login->MessageText(), "服务密码错误，请重新输入");
    EXPECT_EQ(login->LoginState(), PelcorLoginState::WrongPassword);

    // Each reply reads only its own state key.
    const std::string foreign = "result=000\ncommand=ClientLoginReply\nauthState=000\n";
    // The text does carry a state, but not under the key this reply reads, so the state counts as
    // missing and the decoding throws.
    EXPECT_THROW(DecodeText<PelcorClientLoginResponse>(foreign), std::runtime_error);
    // An empty code fails just as a missing one does, 008 and 009 have the usual shape but name no
    // state, and a lone 0 is not padded to three digits.
    for (std::string_view state : {"", "008", "009", "0"}) {
        SCOPED_TRACE(state);
        EXPECT_THROW(
            DecodeText<PelcorLoginNumberResponse>("result=000\nnumberState=" + std::string(state) + "\n"),
            std::runtime_error);
    }
    // NotSet has a code of its own, so a reply may say so explicitly; only leaving the state out
    // or sending an unknown code is an error.
    EXPECT_EQ(DecodeText<PelcorLoginNumberResponse>("result=000\nnumberState=---\n").LoginState(),
              PelcorLoginState::NotSet);
}

TEST(PelcorResponsesTest, HallRepliesDecodeFromTheirGoldenTexts) {
    auto queue = DecodeGolden<PelcorHallQueueResponse>("replies/10_query_hall_queue.txt");
    ASSERT_NE(queue, nullptr);
    // The member starts as Complete, so Waiting shows that the field was read.
    EXPECT_EQ(queue->QueueState(), PelcorHallQueueState::Waiting);
    EXPECT_EQ(queue->QueueText1(), "H017");
    EXPECT_EQ(queue->QueueText2(), "B2");
    EXPECT_EQ(queue->QueueText3(), "A108");
    EXPECT_EQ(queue->QueueText4(), "A095");
    // The count is a field of its own, kept as text. In this golden reply it also equals the
    // distance between the two texts above, 108 - 95 = 13, so keep them consistent when editing
    // the golden file.
    EXPECT_EQ(queue->QueueCount(), "13");
    EXPECT_EQ(queue->QueueText5(), "09:40");
    EXPECT_EQ(queue->QueueText6(), "10:05");
    EXPECT_EQ(queue->ReplyNote(), "请提前十分钟到达营业厅");

    auto booking = DecodeGolden<PelcorHallAppointmentResponse>("replies/11_book_hall_appointment.txt");
    ASSERT_NE(booking, nullptr);
    EXPECT_EQ(booking->AppointmentCode(), PelcorAppointmentCode::Success);
    EXPECT_EQ(booking->AppointmentText(), "预约成功");
    // Unlike the queue reply, this one reads the state by member name, and a text it cannot match
    // fails instead of turning into Waiting.
    EXPECT_EQ(booking->QueueState(), PelcorHallQueueState::Waiting);
    EXPECT_EQ(booking->QueueText1(), "H017");
    EXPECT_EQ(booking->QueueText2(), "B2");
    EXPECT_EQ(booking->QueueText3(), "A109");
    EXPECT_EQ(booking->QueueText4(), "A095");
    EXPECT_EQ(booking->QueueCount(), "14");
    EXPECT_EQ(booking->ReplyNote(), "请凭短信到营业厅取号");
}

TEST(PelcorResponsesTest, AccountRepliesDecodeFromTheirGoldenTexts) {
    auto fee = DecodeGolden<PelcorFeeInfoResponse>("replies/16_query_fee_info.txt");
    ASSERT_NE(fee, nullptr);
    EXPECT_EQ(fee->FeeKind(), PelcorFeeInfoKind::Postpaid);
    EXPECT_EQ(fee->FeeText1(), "东城区");
    // Amounts in this reply stay text, so the trailing zero of 128.40 survives; the package reply
    // below parses its amounts into doubles.
    EXPECT_EQ(fee->FeeText2(), "128.40");
    EXPECT_EQ(fee->FeeText3(), "35.60");
    EXPECT_EQ(fee->FeeText4(), "2024-03-01 08:00:00");

    auto package = DecodeGolden<PelcorPackageInfoResponse>("replies/19_query_package_info.txt");
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->PackageText1(), "58元畅聊套餐");
    EXPECT_EQ(package->PackageCount1(), 500);
    EXPECT_EQ(package->PackageCount2(), 320);
    EXPECT_EQ(package->PackageText2(), "国内通话");
    EXPECT_EQ(package->PackageCount3(), 300);
    EXPECT_EQ(package->PackageCount4(), 41);
    EXPECT_EQ(package->PackageText3(), "国内流量");
    EXPECT_DOUBLE_EQ(package->PackageAmount1(), 1024.0);
    // 286.35 has no exact binary form, so the comparison allows the few units of rounding that
    // EXPECT_DOUBLE_EQ accepts.
    EXPECT_DOUBLE_EQ(package->PackageAmount2(), 286.35);

    auto notice = DecodeGolden<PelcorNoticeDetailResponse>("replies/22_get_notice_detail.txt");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Title(), "春节营业时间调整");
    EXPECT_EQ(notice->Body(), "营业厅春节期间营业时间调整为九点至十七点，详情请咨询客服。");
    // The body is set in this reply yet absent from the description, so a field table that started
    // to show it would fail here.
    EXPECT_EQ(notice->Describe(), "Command=GetNoticeDetailReply;Result=Success;Title=春节营业时间调整;");

    auto zumora = DecodeGolden<PelcorZumoraDetailResponse>("replies/23_get_zumora_detail.txt");
    ASSERT_NE(zumora, nullptr);
    // Title and Body come from the detail base class shared with the notice reply; only the
    // command name differs, so a change to that table affects both.
    EXPECT_EQ(zumora->Title(), "流量加油包");
    EXPECT_EQ(zumora->Body(), "十元一GB，当月有效，到期自动失效。");
}

// Built with the golden values, every reply encodes as its golden text (the demo service's
// side of the exchange).
TEST(PelcorResponsesTest, RepliesEncodeAsTheirGoldenTexts) {
    // Each builder returns its own reply type, which std::function converts to the base pointer,
    // so one loop can encode them all. Nothing is built until the loop calls the builder.
    struct Case {
        const char* file;
        std::function<std::unique_ptr<PelcorResponse>()> build;
    };
    // Used by every builder but the client login one, which sets Error1 to match its golden reply.
    // The builders capture it by reference, so it has to be declared before the table and outlive
    // it.
    auto ok = [](PelcorResponse& r) { r.SetResult(PelcorResultCode::Success); };
    const Case cases[] = {
        {"01_check_connection",
         [&] {
             auto r = std::make_unique<PelcorOperation01Response>();
             ok(*r);
             return r;
         }},
        {"02_startup_check",
         [&] {
             auto r = std::make_unique<PelcorStartupCheckResponse>();
             ok(*r);
             r->SetMessageText("欢迎使用掌上营业厅");
             r->SetCheckBusinessUpdate(true);
             r->SetLatestVersion("2.2.0");
             return r;
         }},
        {"03_unsubscribe_sms_business",
         [&] {
             auto r = std::make_unique<PelcorSmsBusinessUnsubscribeResponse>();
             ok(*r);
             r->SetSucceeded(true);
             r->SetOutcomeText("退订成功");
             return r;
         }},
        {"04_accept_business",
         [&] {
             auto r = std::make_unique<PelcorBusinessAcceptResponse>();
             ok(*r);
             r->SetAcceptState(PelcorAcceptState::Pending);
             r->SetOutcomeText("业务已受理，请留意短信确认");
             return r;
         }},
        {"05_confirm_authorization",
         [&] {
             auto r = std::make_unique<PelcorPopedomConfirmResponse>();
             ok(*r);
             // The state's text is left unset on purpose of the format: it is not a sent field, so
             // the golden text must match without it.
             r->SetLoginState(PelcorLoginState::Accepted);
             return r;
         }},
        {"06_get_service_address",
         [&] {
             auto r = std::make_unique<PelcorOperation06Response>();
             ok(*r);
             r->SetServiceUrl("http://service.pova.test/gateway");
             r->SetFallbackServiceUrl("http://backup.pova.test/gateway");
             r->SetFtpServer("ftp.pova.test");
             return r;
         }},
        {"07_submit_suggestion",
         [&] {
             auto r = std::make_unique<PelcorSuggestSubmitResponse>();
             ok(*r);
             r->SetMessageText("感谢您的宝贵意见");
             return r;
         }},
        {"08_get_feature_flags",
         [&] {
             auto r = std::make_unique<PelcorOperation08Response>();
             ok(*r);
             // Setting b before a makes the order matter: the golden a1b0 only comes out if the
             // flags are written in key order, not in the order they were set.
             r->SetFlag("b", "0");
             r->SetFlag("abc", "1");  // the key's first character names the flag
             return r;
         }},
        {"09_check_login_number",
         [&] {
             auto r = std::make_unique<PelcorLoginNumberResponse>();
             ok(*r);
             r->SetLoginState(PelcorLoginState::OtherArea);
             return r;
         }},
        {"10_query_hall_queue",
         [&] {
             auto r = std::make_unique<PelcorHallQueueResponse>();
             ok(*r);
             // This reply writes the state as the lower-cased member name, while the booking reply
             // below writes the same enum value as the member name itself.
             r->SetQueueState(PelcorHallQueueState::Waiting);
             r->SetQueueText1("H017");
             r->SetQueueText2("B2");
             r->SetQueueText3("A108");
             r->SetQueueText4("A095");
             r->SetQueueCount("13");
             r->SetQueueText5("09:40");
             r->SetQueueText6("10:05");
             r->SetReplyNote("请提前十分钟到达营业厅");
             return r;
         }},
        {"11_book_hall_appointment",
         [&] {
             auto r = std::make_unique<PelcorHallAppointmentResponse>();
             ok(*r);
             r->SetAppointmentCode(PelcorAppointmentCode::Success);
             // A marker text: if the derived field were ever written, it would appear in the
             // output and break the comparison with the golden text.
             r->SetAppointmentText("never sent");
             r->SetQueueState(PelcorHallQueueState::Waiting);
             r->SetQueueText1("H017");
             r->SetQueueText2("B2");
             r->SetQueueText3("A109");
             r->SetQueueText4("A095");
             r->SetQueueCount("14");
             r->SetReplyNote("请凭短信到营业厅取号");
             return r;
         }},
        {"16_query_fee_info",
         [&] {
             auto r = std::make_unique<PelcorFeeInfoResponse>();
             ok(*r);
             r->SetFeeKind(PelcorFeeInfoKind::Postpaid);
             r->SetFeeText1("东城区");
             r->SetFeeText2("128.40");
             r->SetFeeText3("35.60");
             r->SetFeeText4("2024-03-01 08:00:00");
             return r;
         }},
        {"17_query_points",
         [&] {
             auto r = std::make_unique<PelcorIntegralResponse>();
             ok(*r);
             r->SetIntegralText1("3560");
             r->SetIntegralText2("1200");
             r->SetIntegralText3("2024-12-31");
             return r;
         }},
        {"18_client_login",
         [&] {
             auto r = std::make_unique<PelcorClientLoginResponse>();
             r->SetResult(PelcorResultCode::Error1);
             r->SetMessageText("服务密码错误，请重新输入");
             r->SetLoginState(PelcorLoginState::WrongPassword);
             // The same marker as in the booking reply, here for the text derived from the login
             // state.
             r->SetLoginStateText("never sent");
             return r;
         }},
        {"19_query_package_info",
         [&] {
             auto r = std::make_unique<PelcorPackageInfoResponse>();
             ok(*r);
             r->SetPackageText1("58元畅聊套餐");
             r->SetPackageCount1(500);
             r->SetPackageCount2(320);
             r->SetPackageText2("国内通话");
             r->SetPackageCount3(300);
             r->SetPackageCount4(41);
             r->SetPackageText3("国内流量");
             // The integer converts to double. Since whole texts are compared, the way amounts are
             // formatted is part of what this case pins.
             r->SetPackageAmount1(1024);
             r->SetPackageAmount2(286.35);
             return r;
         }},
        {"22_get_notice_detail",
         [&] {
             auto r = std::make_unique<PelcorNoticeDetailResponse>();
             ok(*r);
             r->SetTitle("春节营业时间调整");
             r->SetBody("营业厅春节期间营业时间调整为九点至十七点，详情请咨询客服。");
             return r;
         }},
        {"23_get_zumora_detail",
         [&] {
             auto r = std::make_unique<PelcorZumoraDetailResponse>();
             ok(*r);
             r->SetTitle("流量加油包");
             r->SetBody("十元一GB，当月有效，到期自动失效。");
             return r;
         }},
        {"24_send_zumora_feedback",
         [&] {
             auto r = std::make_unique<PelcorOperation24Response>();
             ok(*r);
             return r;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Golden takes the bare case name, whereas DecodeGolden above takes a path with folder and
        // extension. The temporary reply lives until the end of the statement, long enough for
        // ToString.
        EXPECT_EQ(c.build()->ToString(), Golden(c.file));
    }
}

TEST(PelcorResponsesTest, XmlReplyDecodesAndEncodesLikeItsGolden) {
    // The file is kept as bytes because the encoded reply is compared with it byte for byte at the
    // end. DecodeReply gets XML here and key=value lines in the other tests, with nothing in the
    // call to say which.
    const auto golden = ReadBytes(TestData("xml/02_startup_check_reply.xml"));
    auto reply = DecodeReply(golden);
    // DecodeReply returns the base type; the cast checks that the startup class was chosen. The
    // pointer only borrows the object, which reply still owns.
    auto* startup = dynamic_cast<PelcorStartupCheckResponse*>(reply.get());
    ASSERT_NE(startup, nullptr);
    // The message holds a line break and an equals sign, the very characters that separate fields
    // in the line format, and must come through the XML form unchanged.
    EXPECT_EQ(startup->MessageText(), "新版本 2.2.0 已发布\n版本说明见 http://pova.test/notes?v=2.2.0");
    EXPECT_FALSE(startup->CheckBusinessUpdate());
    EXPECT_EQ(startup->LatestVersion(), "2.2.0");

    // CheckBusinessUpdate is not set: its default false is the value the golden reply carries.
    PelcorStartupCheckResponse built;
    built.SetResult(PelcorResultCode::Success);
    built.SetMessageText(startup->MessageText());
    built.SetLatestVersion("2.2.0");
    // ToBytes yields the XML form, while ToString, used by the golden text test, yields the line
    // form.
    EXPECT_EQ(AsString(built.ToBytes()), AsString(golden));
}

// Missing and malformed fields: the defaults, the letter-case rules and the decoding errors.
TEST(PelcorResponsesTest, FlagsAndStatusTextsFollowTheirReadingRules) {
    // Goes before each case so that only the field under test varies. No command line is needed,
    // as the template argument of DecodeText names the class.
    const std::string head = "result=000\n";
    struct FlagCase {
        std::string_view text;
        bool expected;
    };
    // Only the word true counts, in any letter case. Nothing is trimmed, so a leading space makes
    // it false, and so do 1, yes, an empty value and a missing field; none of them throws.
    for (const FlagCase& c : {FlagCase{"checkUpdate=True\n", true}, FlagCase{"checkUpdate=TRUE\n", true},
                              FlagCase{"checkUpdate=true\n", true}, FlagCase{"checkUpdate=yes\n", false},
                              FlagCase{"checkUpdate=1\n", false}, FlagCase{"checkUpdate= true\n", false},
                              FlagCase{"checkUpdate=\n", false}, FlagCase{"", false}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DecodeText<PelcorStartupCheckResponse>(head + std::string(c.text)).CheckBusinessUpdate(),
                  c.expected);
    }

    struct AcceptCase {
        std::string_view text;
        PelcorAcceptState expected;
    };
    // The trailing space in the fifth case is enough to turn a grant into Refused, and 0 is not
    // taken as an enum number. The fallback is the refusing state, so an unclear reply never reads
    // as accepted.
    for (const AcceptCase& c : {AcceptCase{"outcome=granted\n", PelcorAcceptState::Granted},
                                AcceptCase{"outcome=GRANTED\n", PelcorAcceptState::Granted},
                                AcceptCase{"outcome=Pending\n", PelcorAcceptState::Pending},
                                AcceptCase{"outcome=refused\n", PelcorAcceptState::Refused},
                                AcceptCase{"outcome=granted \n", PelcorAcceptState::Refused},
                                AcceptCase{"outcome=0\n", PelcorAcceptState::Refused},
                                AcceptCase{"", PelcorAcceptState::Refused}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DecodeText<PelcorBusinessAcceptResponse>(head + std::string(c.text)).AcceptState(),
                  c.expected);
    }

    struct QueueCase {
        std::string_view text;
        PelcorHallQueueState expected;
    };
    // The missing field in the last case reads as Waiting although a newly built reply starts as
    // Complete: the default member value does not survive decoding here.
    for (const QueueCase& c : {QueueCase{"queueState=complete\n", PelcorHallQueueState::Complete},
                               QueueCase{"queueState=COMPLETE\n", PelcorHallQueueState::Complete},
                               QueueCase{"queueState=Waiting\n", PelcorHallQueueState::Waiting},
                               QueueCase{"queueState=anything\n", PelcorHallQueueState::Waiting},
                               QueueCase{"", PelcorHallQueueState::Waiting}}) {
        SCOPED_TRACE(c.text);
        const auto queue = DecodeText<PelcorHallQueueResponse>(head + std::string(c.text));
        // Closed is derived from the state on each call, so it must agree with the state for every
        // input, the unknown and missing ones included.
        EXPECT_EQ(queue.QueueState(), c.expected);
        // In this reply Complete is the queue's end.
        EXPECT_EQ(queue.Closed(), c.expected == PelcorHallQueueState::Complete);
    }

    // The queue count alone has a default of its own, and only when its field is missing.
    EXPECT_EQ(DecodeText<PelcorHallQueueResponse>(head).QueueCount(), "0");
    // A field that is present but empty keeps its empty text; the 0 stands in only for a missing
    // line.
    EXPECT_EQ(DecodeText<PelcorHallQueueResponse>(head + "count=\n").QueueCount(), "");
    EXPECT_EQ(DecodeText<PelcorHallQueueResponse>(head).QueueText1(), "");
    // Appointment code and state are both required in this reply, so they have to be supplied
    // before the default of the count can be seen.
    EXPECT_EQ(DecodeText<PelcorHallAppointmentResponse>(head + "appointment=002\nqueueState=Complete\n")
                  .QueueCount(),
              "0");
}

TEST(PelcorResponsesTest, StatusCodesThatNameNothingFailTheDecoding) {
    const std::string head = "result=000\n";
    // Reply 11: the appointment code through the code table, the queue state by member name.
    auto booking = DecodeText<PelcorHallAppointmentResponse>(head + "appointment=002\nqueueState=waiting\n");
    // Code 002 goes through the code table to HallFull, and the display text follows from that
    // same code.
    EXPECT_EQ(booking.AppointmentCode(), PelcorAppointmentCode::HallFull);
    EXPECT_EQ(booking.AppointmentText(), "该营业厅今日预约已满");
    // The lower-cased name is accepted, yet WAITING in the list below fails, so the name match is
    // not free of letter case as it is in the queue reply.
    EXPECT_EQ(booking.QueueState(), PelcorHallQueueState::Waiting);
    // In turn: the code is missing, the code is unknown, the state is missing, the state is in
    // capitals, and the state names no member. Each body has just one fault, so each shows that
    // this fault alone is enough.
    for (std::string_view body :
         {"queueState=Complete\n", "appointment=005\nqueueState=Complete\n", "appointment=000\n",
          "appointment=000\nqueueState=WAITING\n", "appointment=000\nqueueState=Done\n"}) {
        SCOPED_TRACE(body);
        // Accepts any exception type, so this does not pin which one the two fields' readers
        // throw.
        EXPECT_ANY_THROW(DecodeText<PelcorHallAppointmentResponse>(head + std::string(body)));
    }

    // Reply 16: the fee kind by member name; missing, empty or unknown fail.
    EXPECT_EQ(DecodeText<PelcorFeeInfoResponse>(head + "feeKind=Combined\n").FeeKind(),
              PelcorFeeInfoKind::Combined);
    // Besides the missing and empty kinds, a number is not taken as an enum value and an
    // all-capitals name does not match.
    for (std::string_view body :
         {"", "feeKind=\n", "feeKind=Monthly\n", "feeKind=1\n", "feeKind=POSTPAID\n"}) {
        SCOPED_TRACE(body);
        EXPECT_THROW(DecodeText<PelcorFeeInfoResponse>(head + std::string(body)), ArgumentException);
    }

    // Reply 08: a flags text of odd length leaves its last flag without a value.
    EXPECT_THROW(DecodeText<PelcorOperation08Response>(head + "flags=a1b\n"), IndexOutOfRangeException);
    // A missing flags field is no error and gives an empty map, since zero characters make zero
    // pairs.
    EXPECT_TRUE(DecodeText<PelcorOperation08Response>(head).Flags().empty());
    // Pairs are counted in characters, not bytes. In UTF-8 this value is 8 bytes (3+1+3+1) but 4
    // characters, so splitting by bytes would find an even length, raise no error and store the
    // wrong flags.
    auto wide = DecodeText<PelcorOperation08Response>(head + "flags=开1关0\n");
    EXPECT_EQ(wide.GetFlag("开"), "1");
    // Lookup cuts the key to its first character just as SetFlag does, and that character is three
    // bytes long in UTF-8.
    EXPECT_EQ(wide.GetFlag("关闭"), "0");
    // An unset flag gives the empty text, the same answer as an empty key, so callers cannot tell
    // the two apart.
    EXPECT_EQ(wide.GetFlag("x"), "");
    EXPECT_EQ(wide.GetFlag(""), "");
}

TEST(PelcorResponsesTest, MalformedNumbersReadAsZero) {
    auto package = DecodeText<PelcorPackageInfoResponse>(
        "result=000\npackageCount1=12a\npackageCount2= 5\npackageCount3=-7\npackageCount4=1e3\n"
        "packageAmount1=abc\npackageAmount2=-2.5\n");
    // The leading digits of 12a are not used: a count is either wholly a number or zero. A leading
    // space and an exponent make it malformed too, while a minus sign is fine.
    EXPECT_EQ(package.PackageCount1(), 0);
    EXPECT_EQ(package.PackageCount2(), 0);
    EXPECT_EQ(package.PackageCount3(), -7);
    EXPECT_EQ(package.PackageCount4(), 0);
    EXPECT_DOUBLE_EQ(package.PackageAmount1(), 0);
    EXPECT_DOUBLE_EQ(package.PackageAmount2(), -2.5);
    EXPECT_EQ(package.PackageText1(), "");
}

// A number beyond its field's type, or one that is not finite, is no count, size or amount the
// service can have meant: the reply does not decode, rather than showing zero for it.
TEST(PelcorResponsesTest, NumbersBeyondTheirFieldsTypeFailTheDecoding) {
    // These texts carry a command line because DecodeReply picks the class from it, which lets one
    // table cover four reply types.
    const std::string package = "result=000\ncommand=QueryPackageInfoReply\n";
    // List replies add a header line and row lines that start with a bar. The row is left open
    // after its first cell, so each case completes it with a size and a group.
    const std::string update = "result=000\ncommand=CheckDataUpdateReply\n|path|size|group\n|data/a.xml|";
    const std::string bill = "result=000\ncommand=QueryBillDetailReply\n";
    const std::string feeUse = "result=000\ncommand=ListFeeUsageReply\n|period|amount\n|202401|";
    struct Case {
        std::string reply;
        bool decodes;
    };
    // The first case sits exactly on the 32-bit limits, and leading zeros do not count as
    // overflow. A value too small for a double, 1e-400, is accepted, while one too large is not.
    // 4294967296 is 2 to the power 32, which would become 0 if cut to 32 bits. Infinity and NaN
    // fail in several spellings, even with spaces around them, and -1,000e999 fails as a number
    // out of range instead of reading as zero.
    const Case cases[] = {
        {package + "packageCount1=2147483647\npackageCount2=-2147483648\npackageCount3=00000000000042\n",
         true},
        {package + "packageAmount1=1.7976931348623157e308\npackageAmount2=1e-400\n", true},
        {package + "packageCount1=2147483648\n", false},
        {package + "packageCount3=-2147483649\n", false},
        {package + "packageCount4=99999999999999999999999\n", false},
        {package + "packageAmount1=1e400\n", false},
        {package + "packageAmount2=-1,000e999\n", false},
        {package + "packageAmount1=NaN\n", false},
        {package + "packageAmount2= -Infinity \n", false},
        {package + "packageAmount1=inf\n", false},
        {update + "2147483647|halls\n", true},
        {update + "4294967296|halls\n", false},
        {bill + "total=1e400\n", false},
        {bill + "|billText2|amount|billKind\n|月费|58.00|3000000000\n", false},
        {bill + "|billText2|amount|billKind\n|月费|nan|1\n", false},
        {feeUse + "92.30\n", true},
        {feeUse + "1e999\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        if (c.decodes) {
            // Shows only that the reply decodes; the values of the first case are checked after
            // the loop.
            EXPECT_NO_THROW(DecodeReply(BytesOf(c.reply)));
        } else {
            EXPECT_THROW(DecodeReply(BytesOf(c.reply)), FormatException);
        }
    }
    // Relies on the limits case staying first in the table; a case inserted before it would be
    // decoded here instead.
    auto edges = DecodeText<PelcorPackageInfoResponse>(cases[0].reply);
    EXPECT_EQ(edges.PackageCount1(), 2147483647);
    // 2147483648 does not fit in an int, so the smallest value is written as a subtraction.
    EXPECT_EQ(edges.PackageCount2(), -2147483647 - 1);
    EXPECT_EQ(edges.PackageCount3(), 42);
}

TEST(PelcorResponsesTest, DetailRepliesWithoutTheirFieldsKeepTheirValues) {
    PelcorNoticeDetailResponse notice;
    notice.SetTitle("旧标题");
    notice.SetBody("旧内容");
    // FromText reads into the existing object, so a reused detail reply can show the title and
    // body of an earlier one.
    notice.FromText("result=000\ncommand=GetNoticeDetailReply\n");
    EXPECT_EQ(notice.Title(), "旧标题");
    EXPECT_EQ(notice.Body(), "旧内容");

    PelcorZumoraDetailResponse zumora;
    zumora.SetBody("旧内容");
    zumora.FromText("result=000\nt=新标题\n");
    // Each field is decided on its own: the title sent under t is replaced, while the missing body
    // keeps its old text.
    EXPECT_EQ(zumora.Title(), "新标题");
    EXPECT_EQ(zumora.Body(), "旧内容");
}

TEST(PelcorResponsesTest, FlagMapIgnoresEmptyKeysAndEncodesInKeyOrder) {
    PelcorOperation08Response flags;
    flags.SetFlag("", "x");
    EXPECT_TRUE(flags.Flags().empty());
    // z is set before m so that the expected m2z3 below can only come from key order.
    flags.SetFlag("z", "1");
    flags.SetFlag("m", "2");
    flags.SetFlag("zeta", "3");  // replaces the value of z
    EXPECT_EQ(flags.GetFlag("z"), "3");
    flags.SetResult(PelcorResultCode::Success);
    // The base fields come first, and message is written even though it is empty.
    EXPECT_EQ(flags.ToString(), "result=000\ncommand=GetFeatureFlagsReply\nmessage=\nflags=m2z3\n");
    // Must follow ToString: writing the reply is what rebuilds this text from the map.
    EXPECT_EQ(flags.FlagsText(), "m2z3");
}

}  // namespace
}  // namespace kavrin::pova::pelcor
