#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "protocol/pelcor_message.h"

// The response classes of the operations whose replies carry no list (the list replies are in
// pelcor_list_responses.h). Each constructor sets the reply name (the request's command name
// and the response suffix); WriteFields and ReadFields handle the base fields first and then
// the class's own. A missing field reads as its default (empty text, zero, false) unless the
// class says otherwise; a status code that names nothing fails the decoding.
namespace kavrin::pova::pelcor {

// Shared shapes. Only the operation classes below are meant to be constructed.

// A reply of a login-type operation (05, 09, 18): the login state under a key of the
// operation's own and its display text, which is derived, never sent. An unknown or missing
// state code fails the decoding.
class PelcorLoginStateResponse : public PelcorResponse {
public:
    PelcorLoginState LoginState() const { return loginState_; }
    void SetLoginState(PelcorLoginState state) { loginState_ = state; }
    const std::string& LoginStateText() const { return loginStateText_; }
    void SetLoginStateText(std::string text) { loginStateText_ = std::move(text); }

    std::string Describe() const override;

protected:
    PelcorLoginStateResponse(std::string_view command, std::string_view stateKey);
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string_view stateKey_;
    PelcorLoginState loginState_ = PelcorLoginState::NotSet;
    std::string loginStateText_;
};

// A detail text (22, 23): title and body. A reply without them keeps the values it had.
class PelcorDetailResponse : public PelcorResponse {
public:
    const std::string& Title() const { return title_; }
    void SetTitle(std::string value) { title_ = std::move(value); }
    const std::string& Body() const { return body_; }
    void SetBody(std::string value) { body_ = std::move(value); }

    // Shows the title only.
    std::string Describe() const override;

protected:
    explicit PelcorDetailResponse(std::string_view command);
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string title_;
    std::string body_;
};

// 01
class PelcorOperation01Response : public PelcorResponse {
public:
    PelcorOperation01Response();
};

// 02
class PelcorStartupCheckResponse : public PelcorResponse {
public:
    PelcorStartupCheckResponse();

    bool CheckBusinessUpdate() const { return checkBusinessUpdate_; }
    void SetCheckBusinessUpdate(bool value) { checkBusinessUpdate_ = value; }
    const std::string& LatestVersion() const { return latestVersion_; }
    void SetLatestVersion(std::string value) { latestVersion_ = std::move(value); }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    bool checkBusinessUpdate_ = false;
    std::string latestVersion_;
};

// 03
class PelcorSmsBusinessUnsubscribeResponse : public PelcorResponse {
public:
    PelcorSmsBusinessUnsubscribeResponse();

    bool Succeeded() const { return succeeded_; }
    void SetSucceeded(bool value) { succeeded_ = value; }
    const std::string& OutcomeText() const { return outcomeText_; }
    void SetOutcomeText(std::string value) { outcomeText_ = std::move(value); }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    bool succeeded_ = false;
    std::string outcomeText_;
};

// 04
class PelcorBusinessAcceptResponse : public PelcorResponse {
public:
    PelcorBusinessAcceptResponse();

    // Written as the lower-cased member name; read in any letter case, every text that is not
    // the code of Granted or Pending reading as Refused.
    PelcorAcceptState AcceptState() const { return acceptState_; }
    void SetAcceptState(PelcorAcceptState state) { acceptState_ = state; }
    const std::string& OutcomeText() const { return outcomeText_; }
    void SetOutcomeText(std::string value) { outcomeText_ = std::move(value); }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    PelcorAcceptState acceptState_ = PelcorAcceptState::Refused;
    std::string outcomeText_;
};

// 05
class PelcorPopedomConfirmResponse : public PelcorLoginStateResponse {
public:
    PelcorPopedomConfirmResponse();
};

// 06
class PelcorOperation06Response : public PelcorResponse {
public:
    PelcorOperation06Response();

    const std::string& ServiceUrl() const { return serviceUrl_; }
    void SetServiceUrl(std::string value) { serviceUrl_ = std::move(value); }
    const std::string& FallbackServiceUrl() const { return fallbackServiceUrl_; }
    void SetFallbackServiceUrl(std::string value) { fallbackServiceUrl_ = std::move(value); }
    const std::string& FtpServer() const { return ftpServer_; }
    void SetFtpServer(std::string value) { ftpServer_ = std::move(value); }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string serviceUrl_;
    std::string fallbackServiceUrl_;
    std::string ftpServer_;
};

// 07
class PelcorSuggestSubmitResponse : public PelcorResponse {
public:
    PelcorSuggestSubmitResponse();
};

// 08: a map of one-character flags to values, carried as one text of key-value character
// pairs. A text of odd length fails the decoding (its last flag has no value).
class PelcorOperation08Response : public PelcorResponse {
public:
    PelcorOperation08Response();

    const std::string& FlagsText() const { return flagsText_; }
    void SetFlagsText(std::string value) { flagsText_ = std::move(value); }

    // The first character of `key` names the flag; an empty key does nothing.
    void SetFlag(std::string_view key, std::string value);
    // The empty text for an empty key or a flag that is not set.
    std::string GetFlag(std::string_view key) const;
    const std::map<std::string, std::string>& Flags() const { return flags_; }

    std::string Describe() const override;

protected:
    // Rebuilds FlagsText from the map (in key order) and writes it.
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string flagsText_;
    std::map<std::string, std::string> flags_;
};

// 09
class PelcorLoginNumberResponse : public PelcorLoginStateResponse {
public:
    PelcorLoginNumberResponse();
};

// 10
class PelcorHallQueueResponse : public PelcorResponse {
public:
    PelcorHallQueueResponse();

    // Written as the lower-cased member name; read in any letter case, every text that is not
    // the code of Complete reading as Waiting.
    PelcorHallQueueState QueueState() const { return queueState_; }
    void SetQueueState(PelcorHallQueueState state) { queueState_ = state; }
    // In this reply the state Complete means the queue of the booking is over (in the booking
    // reply, that the booking is made).
    bool Closed() const { return queueState_ == PelcorHallQueueState::Complete; }
    const std::string& QueueText1() const { return queueText1_; }
    void SetQueueText1(std::string value) { queueText1_ = std::move(value); }
    const std::string& QueueText2() const { return queueText2_; }
    void SetQueueText2(std::string value) { queueText2_ = std::move(value); }
    const std::string& QueueText3() const { return queueText3_; }
    void SetQueueText3(std::string value) { queueText3_ = std::move(value); }
    const std::string& QueueText4() const { return queueText4_; }
    void SetQueueText4(std::string value) { queueText4_ = std::move(value); }
    // A number as text; a missing field reads as "0".
    const std::string& QueueCount() const { return queueCount_; }
    void SetQueueCount(std::string value) { queueCount_ = std::move(value); }
    const std::string& QueueText5() const { return queueText5_; }
    void SetQueueText5(std::string value) { queueText5_ = std::move(value); }
    const std::string& QueueText6() const { return queueText6_; }
    void SetQueueText6(std::string value) { queueText6_ = std::move(value); }
    const std::string& ReplyNote() const { return replyNote_; }
    void SetReplyNote(std::string value) { replyNote_ = std::move(value); }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    PelcorHallQueueState queueState_ = PelcorHallQueueState::Complete;
    std::string queueText1_;
    std::string queueText2_;
    std::string queueText3_;
    std::string queueText4_;
    std::string queueCount_;
    std::string queueText5_;
    std::string queueText6_;
    std::string replyNote_;
};

// 11
class PelcorHallAppointmentResponse : public PelcorResponse {
public:
    PelcorHallAppointmentResponse();

    // An unknown or missing code fails the decoding.
    PelcorAppointmentCode AppointmentCode() const { return appointmentCode_; }
    void SetAppointmentCode(PelcorAppointmentCode code) { appointmentCode_ = code; }
    // Derived from the code when the reply is read; never sent.
    const std::string& AppointmentText() const { return appointmentText_; }
    void SetAppointmentText(std::string value) { appointmentText_ = std::move(value); }
    // Written as the member name; read by member name (KavrinConvert::ToEnum), a text that
    // names no member failing the decoding.
    PelcorHallQueueState QueueState() const { return queueState_; }
    void SetQueueState(PelcorHallQueueState state) { queueState_ = state; }
    const std::string& QueueText1() const { return queueText1_; }
    void SetQueueText1(std::string value) { queueText1_ = std::move(value); }
    const std::string& QueueText2() const { return queueText2_; }
    void SetQueueText2(std::string value) { queueText2_ = std::move(value); }
    const std::string& QueueText3() const { return queueText3_; }
    void SetQueueText3(std::string value) { queueText3_ = std::move(value); }
    const std::string& QueueText4() const { return queueText4_; }
    void SetQueueText4(std::string value) { queueText4_ = std::move(value); }
    // A number as text; a missing field reads as "0".
    const std::string& QueueCount() const { return queueCount_; }
    void SetQueueCount(std::string value) { queueCount_ = std::move(value); }
    const std::string& ReplyNote() const { return replyNote_; }
    void SetReplyNote(std::string value) { replyNote_ = std::move(value); }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    PelcorAppointmentCode appointmentCode_ = PelcorAppointmentCode::NotSet;
    std::string appointmentText_;
    PelcorHallQueueState queueState_ = PelcorHallQueueState::Complete;
    std::string queueText1_;
    std::string queueText2_;
    std::string queueText3_;
    std::string queueText4_;
    std::string queueCount_;
    std::string replyNote_;
};

// 16
class PelcorFeeInfoResponse : public PelcorResponse {
public:
    PelcorFeeInfoResponse();

    // Written as the member name; read by member name, a missing field or a text that names
    // no member failing the decoding.
    PelcorFeeInfoKind FeeKind() const { return feeKind_; }
    void SetFeeKind(PelcorFeeInfoKind kind) { feeKind_ = kind; }
    const std::string& FeeText1() const { return feeText1_; }
    void SetFeeText1(std::string value) { feeText1_ = std::move(value); }
    const std::string& FeeText2() const { return feeText2_; }
    void SetFeeText2(std::string value) { feeText2_ = std::move(value); }
    const std::string& FeeText3() const { return feeText3_; }
    void SetFeeText3(std::string value) { feeText3_ = std::move(value); }
    const std::string& FeeText4() const { return feeText4_; }
    void SetFeeText4(std::string value) { feeText4_ = std::move(value); }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    PelcorFeeInfoKind feeKind_ = PelcorFeeInfoKind::None;
    std::string feeText1_;
    std::string feeText2_;
    std::string feeText3_;
    std::string feeText4_;
};

// 17
class PelcorIntegralResponse : public PelcorResponse {
public:
    PelcorIntegralResponse();

    const std::string& IntegralText1() const { return integralText1_; }
    void SetIntegralText1(std::string value) { integralText1_ = std::move(value); }
    const std::string& IntegralText2() const { return integralText2_; }
    void SetIntegralText2(std::string value) { integralText2_ = std::move(value); }
    const std::string& IntegralText3() const { return integralText3_; }
    void SetIntegralText3(std::string value) { integralText3_ = std::move(value); }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string integralText1_;
    std::string integralText2_;
    std::string integralText3_;
};

// 18
class PelcorClientLoginResponse : public PelcorLoginStateResponse {
public:
    PelcorClientLoginResponse();
};

// 19
class PelcorPackageInfoResponse : public PelcorResponse {
public:
    PelcorPackageInfoResponse();

    const std::string& PackageText1() const { return packageText1_; }
    void SetPackageText1(std::string value) { packageText1_ = std::move(value); }
    std::int32_t PackageCount1() const { return packageCount1_; }
    void SetPackageCount1(std::int32_t value) { packageCount1_ = value; }
    std::int32_t PackageCount2() const { return packageCount2_; }
    void SetPackageCount2(std::int32_t value) { packageCount2_ = value; }
    const std::string& PackageText2() const { return packageText2_; }
    void SetPackageText2(std::string value) { packageText2_ = std::move(value); }
    std::int32_t PackageCount3() const { return packageCount3_; }
    void SetPackageCount3(std::int32_t value) { packageCount3_ = value; }
    std::int32_t PackageCount4() const { return packageCount4_; }
    void SetPackageCount4(std::int32_t value) { packageCount4_ = value; }
    const std::string& PackageText3() const { return packageText3_; }
    void SetPackageText3(std::string value) { packageText3_ = std::move(value); }
    double PackageAmount1() const { return packageAmount1_; }
    void SetPackageAmount1(double value) { packageAmount1_ = value; }
    double PackageAmount2() const { return packageAmount2_; }
    void SetPackageAmount2(double value) { packageAmount2_ = value; }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string packageText1_;
    std::int32_t packageCount1_ = 0;
    std::int32_t packageCount2_ = 0;
    std::string packageText2_;
    std::int32_t packageCount3_ = 0;
    std::int32_t packageCount4_ = 0;
    std::string packageText3_;
    double packageAmount1_ = 0;
    double packageAmount2_ = 0;
};

// 22
class PelcorNoticeDetailResponse : public PelcorDetailResponse {
public:
    PelcorNoticeDetailResponse();
};

// 23
class PelcorZumoraDetailResponse : public PelcorDetailResponse {
public:
    PelcorZumoraDetailResponse();
};

// 24
class PelcorOperation24Response : public PelcorResponse {
public:
    PelcorOperation24Response();
};

}  // namespace kavrin::pova::pelcor
