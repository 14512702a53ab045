/*
 * Maps the keys of reply messages to the typed members of the response classes. An entry of a
 * HALVEX_FIELDS list joins a member with the type that converts it, its key and usually a label
 * for the description; the shared record code then reads, writes and describes from that list.
 * Some replies need more: operation 08 converts between a map and one packed text around the table
 * step, state codes bring a readable text with them, and the package reply describes itself in its
 * own order. Keys such as kOutcome and kHallTextB serve several replies, so changing one affects
 * each of them.
 */
#include "protocol/pelcor_responses.h"

#include "foundation/common/errors.h"
#include "foundation/common/utf8.h"
#include "protocol/pelcor_codec.h"
#include "protocol/texts.h"

namespace kavrin::pova::pelcor {

using net::Field;

// Shared shapes

void PelcorLoginStateResponse::ReadState(PelcorLoginStateResponse& reply, std::string_view code) {
    // The state must be read first, because the text is looked up from the member this line sets.
    // In the reverse order the text would belong to the previous state.
    wire::LoginStateCode::Read(reply.loginState_, code);
    reply.loginStateText_ = PelcorCodec::LoginStateText(reply.loginState_);
}

// Inside the list, R stands for the response class. KeptWhenMissing() lets a title or body already
// present survive a reply that lacks the key, where a plain text field would become empty.
HALVEX_FIELDS(PelcorDetailResponse,
              Field<wire::Text, &R::title_>(keys::kDetailTitle, "Title").KeptWhenMissing(),
              Field<wire::Text, &R::body_>(keys::kDetailBody).KeptWhenMissing())

// 02
HALVEX_FIELDS(PelcorStartupCheckResponse,
              Field<wire::Flag, &R::checkBusinessUpdate_>(keys::kCheckUpdate, "CheckBusinessUpdate"),
              Field<wire::Text, &R::latestVersion_>(keys::kLatestVersion, "LatestVersion"))

// 03
HALVEX_FIELDS(PelcorSmsBusinessUnsubscribeResponse,
              Field<wire::Flag, &R::succeeded_>(keys::kOutcome, "Succeeded"),
              Field<wire::Text, &R::outcomeText_>(keys::kOutcomeText, "OutcomeText"))

// 04
HALVEX_FIELDS(PelcorBusinessAcceptResponse,
              Field<wire::AcceptStateCode, &R::acceptState_>(keys::kOutcome, "AcceptState"),
              Field<wire::Text, &R::outcomeText_>(keys::kOutcomeText, "OutcomeText"))

// 06
HALVEX_FIELDS(PelcorOperation06Response, Field<wire::Text, &R::serviceUrl_>(keys::kServiceUrl, "ServiceUrl"),
              Field<wire::Text, &R::fallbackServiceUrl_>(keys::kFallbackServiceUrl, "FallbackServiceUrl"),
              Field<wire::Text, &R::ftpServer_>(keys::kFtpServer, "FtpServer"))

// 08
HALVEX_FIELDS(PelcorOperation08Response, Field<wire::Text, &R::flagsText_>(keys::kFlags, "FlagsText"))

void PelcorOperation08Response::SetFlag(std::string_view key, std::string value) {
    // An entry without a key would add a lone value to the packed text and shift the pairs after
    // it, so an empty key is ignored.
    if (key.empty()) return;
    // Just the first character of the key counts: setting "ab" and then "ac" writes the same entry
    // twice, and the second value stays. The value is stored whole and must be a single character,
    // because ReadFields() takes the text apart in pairs.
    flags_[utf8::Left(key, 1)] = std::move(value);
}

std::string PelcorOperation08Response::GetFlag(std::string_view key) const {
    if (key.empty()) return {};
    // Shortens the key as SetFlag() does, so a longer name finds its entry. An unknown flag and
    // one set to an empty value both give an empty string.
    auto found = flags_.find(utf8::Left(key, 1));
    return found != flags_.end() ? found->second : std::string();
}

void PelcorOperation08Response::WriteFields() {
    // The text is rebuilt from the map on each encoding. Without the clear, a second encoding
    // would turn A1 into A1A1.
    flagsText_.clear();
    for (const auto& [key, value] : flags_) {
        flagsText_ += key;
        flagsText_ += value;
    }
    // Comes last because the table step writes flagsText_, which is complete only now.
    PelcorRecord::WriteFields();
}

void PelcorOperation08Response::ReadFields() {
    // Comes first because it fills flagsText_, which the loop below takes apart.
    PelcorRecord::ReadFields();
    flags_.clear();
    // Works on code points, so a key or value of several UTF-8 bytes still counts as one
    // character.
    const std::u32string characters = utf8::Decode(flagsText_);
    // For A1B0 the passes at i = 0 and i = 2 store A with 1 and B with 0. For A1B the second pass
    // finds no index 3 and throws, with A already stored. An empty text leaves the map empty, and
    // a repeated key keeps its last value.
    for (std::size_t i = 0; i < characters.size(); i += 2) {
        if (i + 1 >= characters.size()) {
            throw IndexOutOfRangeException(std::string(texts::kOddFlagsText));
        }
        flags_[utf8::Encode(characters[i])] = utf8::Encode(characters[i + 1]);
    }
}

// 10
HALVEX_FIELDS(PelcorHallQueueResponse,
              Field<wire::QueueStateCode, &R::queueState_>(keys::kQueueState, "QueueState"),
              Field<wire::Text, &R::queueText1_>(keys::kHallTextA, "QueueText1"),
              Field<wire::Text, &R::queueText2_>(keys::kHallTextB, "QueueText2"),
              Field<wire::Text, &R::queueText3_>(keys::kHallTextC, "QueueText3"),
              Field<wire::Text, &R::queueText4_>(keys::kHallTextD, "QueueText4"),
              Field<wire::Text, &R::queueCount_>(keys::kHallCount, "QueueCount").Missing("0"),
              Field<wire::Text, &R::queueText5_>(keys::kHallText5, "QueueText5"),
              Field<wire::Text, &R::queueText6_>(keys::kHallText6, "QueueText6"),
              Field<wire::Text, &R::replyNote_>(keys::kReplyNote, "ReplyNote"))

// 11: the code first, and its text with it.
HALVEX_FIELDS(PelcorHallAppointmentResponse,
              Field<wire::AppointmentCode, &R::appointmentCode_>(keys::kAppointment, "AppointmentCode")
                  .ReadBy(+[](R& reply, std::string_view code) {
                      // Fills two members from one code, in this order because the text depends on
                      // the code just read. The next entry has no key, so the text comes from
                      // here; that entry gives it a label in the description.
                      wire::AppointmentCode::Read(reply.appointmentCode_, code);
                      reply.appointmentText_ = PelcorCodec::AppointmentCodeText(reply.appointmentCode_);
                  }),
              Field<wire::Text, &R::appointmentText_>({}, "AppointmentText"),
              Field<wire::MemberCode<PelcorHallQueueState>, &R::queueState_>(keys::kQueueState, "QueueState"),
              Field<wire::Text, &R::queueText1_>(keys::kHallTextA, "QueueText1"),
              Field<wire::Text, &R::queueText2_>(keys::kHallTextB, "QueueText2"),
              Field<wire::Text, &R::queueText3_>(keys::kHallTextC, "QueueText3"),
              Field<wire::Text, &R::queueText4_>(keys::kHallTextD, "QueueText4"),
              Field<wire::Text, &R::queueCount_>(keys::kHallCount, "QueueCount").Missing("0"),
              Field<wire::Text, &R::replyNote_>(keys::kReplyNote, "ReplyNote"))

// 16
HALVEX_FIELDS(PelcorFeeInfoResponse,
              Field<wire::MemberCode<PelcorFeeInfoKind>, &R::feeKind_>(keys::kFeeKind, "FeeKind"),
              Field<wire::Text, &R::feeText1_>(keys::kFeeText1, "FeeText1"),
              Field<wire::Text, &R::feeText2_>(keys::kFeeText2, "FeeText2"),
              Field<wire::Text, &R::feeText3_>(keys::kFeeText3, "FeeText3"),
              Field<wire::Text, &R::feeText4_>(keys::kFeeText4, "FeeText4"))

// 17
HALVEX_FIELDS(PelcorIntegralResponse,
              Field<wire::Text, &R::integralText1_>(keys::kPointsText1, "IntegralText1"),
              Field<wire::Text, &R::integralText2_>(keys::kPointsText2, "IntegralText2"),
              Field<wire::Text, &R::integralText3_>(keys::kPointsText3, "IntegralText3"))

// 19
HALVEX_FIELDS(PelcorPackageInfoResponse,
              Field<wire::Text, &R::packageText1_>(keys::kPackageText1, "PackageText1"),
              Field<wire::Int, &R::packageCount1_>(keys::kPackageCount1, "PackageCount1"),
              Field<wire::Int, &R::packageCount2_>(keys::kPackageCount2, "PackageCount2"),
              Field<wire::Text, &R::packageText2_>(keys::kHallTextB, "PackageText2"),
              Field<wire::Int, &R::packageCount3_>(keys::kPackageCount3, "PackageCount3"),
              Field<wire::Int, &R::packageCount4_>(keys::kPackageCount4, "PackageCount4"),
              Field<wire::Text, &R::packageText3_>(keys::kPackageText3, "PackageText3"),
              Field<wire::Number, &R::packageAmount1_>(keys::kPackageAmount1, "PackageAmount1"),
              Field<wire::Number, &R::packageAmount2_>(keys::kPackageAmount2, "PackageAmount2"))

std::string PelcorPackageInfoResponse::Describe() const {
    // Positions in the table above, counted from 0: PackageCount2 is shown before PackageCount1
    // and PackageAmount2 before PackageAmount1, while the message keeps the table order. List each
    // of the nine entries once, and renumber when an entry is inserted or moved.
    static constexpr std::size_t kShownOrder[] = {0, 2, 1, 3, 4, 5, 6, 8, 7};
    // Starts from the description of PelcorResponse rather than that of PelcorRecord, which would
    // already show these fields in table order and so list them twice.
    PelcorDescription description(PelcorResponse::Describe());
    DescribeFields(description, Fields(), *this, kShownOrder);
    return description.End().Take();
}

}  // namespace kavrin::pova::pelcor
