#include "protocol/pelcor_responses.h"

#include "foundation/common/ascii.h"
#include "foundation/common/errors.h"
#include "foundation/common/kavrin_convert.h"
#include "foundation/common/utf8.h"
#include "protocol/pelcor_codec.h"
#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_values.h"
#include "protocol/texts.h"

namespace kavrin::pova::pelcor {

namespace {

std::string ReplyName(std::string_view command) {
    return PelcorCodec::ResponseName(command);
}

}  // namespace

// Shared shapes

PelcorLoginStateResponse::PelcorLoginStateResponse(std::string_view command, std::string_view stateKey)
    : stateKey_(stateKey) {
    SetCommandName(ReplyName(command));
}

std::string PelcorLoginStateResponse::Describe() const {
    return PelcorDescription(PelcorResponse::Describe())
        .Enum("LoginState", loginState_)
        .Text("LoginStateText", loginStateText_)
        .End()
        .Take();
}

void PelcorLoginStateResponse::WriteFields() {
    PelcorResponse::WriteFields();
    WriteText(stateKey_, PelcorCodec::FormatLoginState(loginState_));
}

void PelcorLoginStateResponse::ReadFields() {
    PelcorResponse::ReadFields();
    loginState_ = PelcorCodec::ParseLoginState(ReadText(stateKey_));
    loginStateText_ = PelcorCodec::LoginStateText(loginState_);
}

PelcorDetailResponse::PelcorDetailResponse(std::string_view command) {
    SetCommandName(ReplyName(command));
}

std::string PelcorDetailResponse::Describe() const {
    return PelcorDescription(PelcorResponse::Describe()).Text("Title", title_).End().Take();
}

void PelcorDetailResponse::WriteFields() {
    PelcorResponse::WriteFields();
    WriteText(keys::kDetailTitle, title_);
    WriteText(keys::kDetailBody, body_);
}

void PelcorDetailResponse::ReadFields() {
    PelcorResponse::ReadFields();
    title_ = ReadText(keys::kDetailTitle, title_);
    body_ = ReadText(keys::kDetailBody, body_);
}

// 01
PelcorOperation01Response::PelcorOperation01Response() {
    SetCommandName(ReplyName(commands::kCheckConnection));
}

// 02
PelcorStartupCheckResponse::PelcorStartupCheckResponse() {
    SetCommandName(ReplyName(commands::kStartupCheck));
}

std::string PelcorStartupCheckResponse::Describe() const {
    return PelcorDescription(PelcorResponse::Describe())
        .Flag("CheckBusinessUpdate", checkBusinessUpdate_)
        .Text("LatestVersion", latestVersion_)
        .End()
        .Take();
}

void PelcorStartupCheckResponse::WriteFields() {
    PelcorResponse::WriteFields();
    WriteFlag(keys::kCheckUpdate, checkBusinessUpdate_);
    WriteText(keys::kLatestVersion, latestVersion_);
}

void PelcorStartupCheckResponse::ReadFields() {
    PelcorResponse::ReadFields();
    checkBusinessUpdate_ = ReadFlag(keys::kCheckUpdate);
    latestVersion_ = ReadText(keys::kLatestVersion);
}

// 03
PelcorSmsBusinessUnsubscribeResponse::PelcorSmsBusinessUnsubscribeResponse() {
    SetCommandName(ReplyName(commands::kUnsubscribeSmsBusiness));
}

std::string PelcorSmsBusinessUnsubscribeResponse::Describe() const {
    return PelcorDescription(PelcorResponse::Describe())
        .Flag("Succeeded", succeeded_)
        .Text("OutcomeText", outcomeText_)
        .End()
        .Take();
}

void PelcorSmsBusinessUnsubscribeResponse::WriteFields() {
    PelcorResponse::WriteFields();
    WriteFlag(keys::kOutcome, succeeded_);
    WriteText(keys::kOutcomeText, outcomeText_);
}

void PelcorSmsBusinessUnsubscribeResponse::ReadFields() {
    PelcorResponse::ReadFields();
    succeeded_ = ReadFlag(keys::kOutcome);
    outcomeText_ = ReadText(keys::kOutcomeText);
}

// 04
PelcorBusinessAcceptResponse::PelcorBusinessAcceptResponse() {
    SetCommandName(ReplyName(commands::kAcceptBusiness));
}

std::string PelcorBusinessAcceptResponse::Describe() const {
    return PelcorDescription(PelcorResponse::Describe())
        .Enum("AcceptState", acceptState_)
        .Text("OutcomeText", outcomeText_)
        .End()
        .Take();
}

void PelcorBusinessAcceptResponse::WriteFields() {
    PelcorResponse::WriteFields();
    WriteText(keys::kOutcome, ascii::ToLower(MemberName(acceptState_)));
    WriteText(keys::kOutcomeText, outcomeText_);
}

void PelcorBusinessAcceptResponse::ReadFields() {
    PelcorResponse::ReadFields();
    const std::string code = ReadText(keys::kOutcome);
    if (ascii::EqualsIgnoreCase(code, codes::kGranted)) {
        acceptState_ = PelcorAcceptState::Granted;
    } else if (ascii::EqualsIgnoreCase(code, codes::kPending)) {
        acceptState_ = PelcorAcceptState::Pending;
    } else {
        acceptState_ = PelcorAcceptState::Refused;
    }
    outcomeText_ = ReadText(keys::kOutcomeText);
}

// 05
PelcorPopedomConfirmResponse::PelcorPopedomConfirmResponse()
    : PelcorLoginStateResponse(commands::kConfirmAuthorization, keys::kAuthorizationState) {}

// 06
PelcorOperation06Response::PelcorOperation06Response() {
    SetCommandName(ReplyName(commands::kGetServiceAddress));
}

std::string PelcorOperation06Response::Describe() const {
    return PelcorDescription(PelcorResponse::Describe())
        .Text("ServiceUrl", serviceUrl_)
        .Text("FallbackServiceUrl", fallbackServiceUrl_)
        .Text("FtpServer", ftpServer_)
        .End()
        .Take();
}

void PelcorOperation06Response::WriteFields() {
    PelcorResponse::WriteFields();
    WriteText(keys::kServiceUrl, serviceUrl_);
    WriteText(keys::kFallbackServiceUrl, fallbackServiceUrl_);
    WriteText(keys::kFtpServer, ftpServer_);
}

void PelcorOperation06Response::ReadFields() {
    PelcorResponse::ReadFields();
    serviceUrl_ = ReadText(keys::kServiceUrl);
    fallbackServiceUrl_ = ReadText(keys::kFallbackServiceUrl);
    ftpServer_ = ReadText(keys::kFtpServer);
}

// 07
PelcorSuggestSubmitResponse::PelcorSuggestSubmitResponse() {
    SetCommandName(ReplyName(commands::kSubmitSuggestion));
}

// 08
PelcorOperation08Response::PelcorOperation08Response() {
    SetCommandName(ReplyName(commands::kGetFeatureFlags));
}

void PelcorOperation08Response::SetFlag(std::string_view key, std::string value) {
    if (key.empty()) return;
    flags_[utf8::Left(key, 1)] = std::move(value);
}

std::string PelcorOperation08Response::GetFlag(std::string_view key) const {
    if (key.empty()) return {};
    auto found = flags_.find(utf8::Left(key, 1));
    return found != flags_.end() ? found->second : std::string();
}

std::string PelcorOperation08Response::Describe() const {
    return PelcorDescription(PelcorResponse::Describe()).Text("FlagsText", flagsText_).End().Take();
}

void PelcorOperation08Response::WriteFields() {
    PelcorResponse::WriteFields();
    flagsText_.clear();
    for (const auto& [key, value] : flags_) {
        flagsText_ += key;
        flagsText_ += value;
    }
    WriteText(keys::kFlags, flagsText_);
}

void PelcorOperation08Response::ReadFields() {
    PelcorResponse::ReadFields();
    flagsText_ = ReadText(keys::kFlags);
    flags_.clear();
    const std::u32string characters = utf8::Decode(flagsText_);
    for (std::size_t i = 0; i < characters.size(); i += 2) {
        if (i + 1 >= characters.size()) {
            throw IndexOutOfRangeException(std::string(texts::kOddFlagsText));
        }
        flags_[utf8::Encode(characters[i])] = utf8::Encode(characters[i + 1]);
    }
}

// 09
PelcorLoginNumberResponse::PelcorLoginNumberResponse()
    : PelcorLoginStateResponse(commands::kCheckLoginNumber, keys::kNumberState) {}

// 10
PelcorHallQueueResponse::PelcorHallQueueResponse() {
    SetCommandName(ReplyName(commands::kQueryHallQueue));
}

std::string PelcorHallQueueResponse::Describe() const {
    return PelcorDescription(PelcorResponse::Describe())
        .Enum("QueueState", queueState_)
        .Text("QueueText1", queueText1_)
        .Text("QueueText2", queueText2_)
        .Text("QueueText3", queueText3_)
        .Text("QueueText4", queueText4_)
        .Text("QueueCount", queueCount_)
        .Text("QueueText5", queueText5_)
        .Text("QueueText6", queueText6_)
        .Text("ReplyNote", replyNote_)
        .End()
        .Take();
}

void PelcorHallQueueResponse::WriteFields() {
    PelcorResponse::WriteFields();
    WriteText(keys::kQueueState, ascii::ToLower(MemberName(queueState_)));
    WriteText(keys::kHallTextA, queueText1_);
    WriteText(keys::kHallTextB, queueText2_);
    WriteText(keys::kHallTextC, queueText3_);
    WriteText(keys::kHallTextD, queueText4_);
    WriteText(keys::kHallCount, queueCount_);
    WriteText(keys::kHallText5, queueText5_);
    WriteText(keys::kHallText6, queueText6_);
    WriteText(keys::kReplyNote, replyNote_);
}

void PelcorHallQueueResponse::ReadFields() {
    PelcorResponse::ReadFields();
    queueState_ = ascii::EqualsIgnoreCase(ReadText(keys::kQueueState), codes::kQueueComplete)
                      ? PelcorHallQueueState::Complete
                      : PelcorHallQueueState::Waiting;
    queueText1_ = ReadText(keys::kHallTextA);
    queueText2_ = ReadText(keys::kHallTextB);
    queueText3_ = ReadText(keys::kHallTextC);
    queueText4_ = ReadText(keys::kHallTextD);
    queueCount_ = ReadText(keys::kHallCount, "0");
    queueText5_ = ReadText(keys::kHallText5);
    queueText6_ = ReadText(keys::kHallText6);
    replyNote_ = ReadText(keys::kReplyNote);
}

// 11
PelcorHallAppointmentResponse::PelcorHallAppointmentResponse() {
    SetCommandName(ReplyName(commands::kBookHallAppointment));
}

std::string PelcorHallAppointmentResponse::Describe() const {
    return PelcorDescription(PelcorResponse::Describe())
        .Enum("AppointmentCode", appointmentCode_)
        .Text("AppointmentText", appointmentText_)
        .Enum("QueueState", queueState_)
        .Text("QueueText1", queueText1_)
        .Text("QueueText2", queueText2_)
        .Text("QueueText3", queueText3_)
        .Text("QueueText4", queueText4_)
        .Text("QueueCount", queueCount_)
        .Text("ReplyNote", replyNote_)
        .End()
        .Take();
}

void PelcorHallAppointmentResponse::WriteFields() {
    PelcorResponse::WriteFields();
    WriteText(keys::kAppointment, PelcorCodec::FormatAppointmentCode(appointmentCode_));
    WriteText(keys::kQueueState, MemberName(queueState_));
    WriteText(keys::kHallTextA, queueText1_);
    WriteText(keys::kHallTextB, queueText2_);
    WriteText(keys::kHallTextC, queueText3_);
    WriteText(keys::kHallTextD, queueText4_);
    WriteText(keys::kHallCount, queueCount_);
    WriteText(keys::kReplyNote, replyNote_);
}

void PelcorHallAppointmentResponse::ReadFields() {
    PelcorResponse::ReadFields();
    appointmentCode_ = PelcorCodec::ParseAppointmentCode(ReadText(keys::kAppointment));
    appointmentText_ = PelcorCodec::AppointmentCodeText(appointmentCode_);
    queueState_ = KavrinConvert::ToEnum<PelcorHallQueueState>(ReadText(keys::kQueueState));
    queueText1_ = ReadText(keys::kHallTextA);
    queueText2_ = ReadText(keys::kHallTextB);
    queueText3_ = ReadText(keys::kHallTextC);
    queueText4_ = ReadText(keys::kHallTextD);
    queueCount_ = ReadText(keys::kHallCount, "0");
    replyNote_ = ReadText(keys::kReplyNote);
}

// 16
PelcorFeeInfoResponse::PelcorFeeInfoResponse() {
    SetCommandName(ReplyName(commands::kQueryFeeInfo));
}

std::string PelcorFeeInfoResponse::Describe() const {
    return PelcorDescription(PelcorResponse::Describe())
        .Enum("FeeKind", feeKind_)
        .Text("FeeText1", feeText1_)
        .Text("FeeText2", feeText2_)
        .Text("FeeText3", feeText3_)
        .Text("FeeText4", feeText4_)
        .End()
        .Take();
}

void PelcorFeeInfoResponse::WriteFields() {
    PelcorResponse::WriteFields();
    WriteText(keys::kFeeKind, MemberName(feeKind_));
    WriteText(keys::kFeeText1, feeText1_);
    WriteText(keys::kFeeText2, feeText2_);
    WriteText(keys::kFeeText3, feeText3_);
    WriteText(keys::kFeeText4, feeText4_);
}

void PelcorFeeInfoResponse::ReadFields() {
    PelcorResponse::ReadFields();
    feeKind_ = KavrinConvert::ToEnum<PelcorFeeInfoKind>(ReadText(keys::kFeeKind));
    feeText1_ = ReadText(keys::kFeeText1);
    feeText2_ = ReadText(keys::kFeeText2);
    feeText3_ = ReadText(keys::kFeeText3);
    feeText4_ = ReadText(keys::kFeeText4);
}

// 17
PelcorIntegralResponse::PelcorIntegralResponse() {
    SetCommandName(ReplyName(commands::kQueryPoints));
}

std::string PelcorIntegralResponse::Describe() const {
    return PelcorDescription(PelcorResponse::Describe())
        .Text("IntegralText1", integralText1_)
        .Text("IntegralText2", integralText2_)
        .Text("IntegralText3", integralText3_)
        .End()
        .Take();
}

void PelcorIntegralResponse::WriteFields() {
    PelcorResponse::WriteFields();
    WriteText(keys::kPointsText1, integralText1_);
    WriteText(keys::kPointsText2, integralText2_);
    WriteText(keys::kPointsText3, integralText3_);
}

void PelcorIntegralResponse::ReadFields() {
    PelcorResponse::ReadFields();
    integralText1_ = ReadText(keys::kPointsText1);
    integralText2_ = ReadText(keys::kPointsText2);
    integralText3_ = ReadText(keys::kPointsText3);
}

// 18
PelcorClientLoginResponse::PelcorClientLoginResponse()
    : PelcorLoginStateResponse(commands::kClientLogin, keys::kLoginState) {}

// 19
PelcorPackageInfoResponse::PelcorPackageInfoResponse() {
    SetCommandName(ReplyName(commands::kQueryPackageInfo));
}

std::string PelcorPackageInfoResponse::Describe() const {
    return PelcorDescription(PelcorResponse::Describe())
        .Text("PackageText1", packageText1_)
        .Int("PackageCount2", packageCount2_)
        .Int("PackageCount1", packageCount1_)
        .Text("PackageText2", packageText2_)
        .Int("PackageCount3", packageCount3_)
        .Int("PackageCount4", packageCount4_)
        .Text("PackageText3", packageText3_)
        .Number("PackageAmount2", packageAmount2_)
        .Number("PackageAmount1", packageAmount1_)
        .End()
        .Take();
}

void PelcorPackageInfoResponse::WriteFields() {
    PelcorResponse::WriteFields();
    WriteText(keys::kPackageText1, packageText1_);
    WriteInt(keys::kPackageCount1, packageCount1_);
    WriteInt(keys::kPackageCount2, packageCount2_);
    WriteText(keys::kHallTextB, packageText2_);
    WriteInt(keys::kPackageCount3, packageCount3_);
    WriteInt(keys::kPackageCount4, packageCount4_);
    WriteText(keys::kPackageText3, packageText3_);
    WriteNumber(keys::kPackageAmount1, packageAmount1_);
    WriteNumber(keys::kPackageAmount2, packageAmount2_);
}

void PelcorPackageInfoResponse::ReadFields() {
    PelcorResponse::ReadFields();
    packageText1_ = ReadText(keys::kPackageText1);
    packageCount1_ = ReadInt(keys::kPackageCount1);
    packageCount2_ = ReadInt(keys::kPackageCount2);
    packageText2_ = ReadText(keys::kHallTextB);
    packageCount3_ = ReadInt(keys::kPackageCount3);
    packageCount4_ = ReadInt(keys::kPackageCount4);
    packageText3_ = ReadText(keys::kPackageText3);
    packageAmount1_ = ReadNumber(keys::kPackageAmount1);
    packageAmount2_ = ReadNumber(keys::kPackageAmount2);
}

// 22, 23
PelcorNoticeDetailResponse::PelcorNoticeDetailResponse() : PelcorDetailResponse(commands::kGetNoticeDetail) {}
PelcorZumoraDetailResponse::PelcorZumoraDetailResponse() : PelcorDetailResponse(commands::kGetZumoraDetail) {}

// 24
PelcorOperation24Response::PelcorOperation24Response() {
    SetCommandName(ReplyName(commands::kSendZumoraFeedback));
}

}  // namespace kavrin::pova::pelcor
