#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_message.h"
#include "protocol/pelcor_values.h"

// The response classes of the operations whose replies carry no list (the list replies are in
// pelcor_list_responses.h). Each constructor sets the reply name (the request's command name
// and the response suffix); each class's own fields are described by its table Fields(), which
// WriteFields and ReadFields handle after the base fields. A missing field reads as its default
// (empty text, zero, false) unless the class says otherwise; a status code that names nothing
// fails the decoding.
namespace kavrin::pova::pelcor {

// Shared shapes. Only the operation classes below are meant to be constructed.

// A reply of a login-type operation (05, 09, 18): the login state under a key of the
// operation's own and its display text, which is derived, never sent. An unknown or missing
// state code fails the decoding.
class PelcorLoginStateResponse : public PelcorResponse {
public:
    HALVEX_PROPERTY(PelcorLoginState, LoginState, loginState_, PelcorLoginState::NotSet);
    HALVEX_PROPERTY(std::string, LoginStateText, loginStateText_);

protected:
    using PelcorResponse::PelcorResponse;
    // The table of a reply whose state travels under `stateKey`.
    static constexpr std::array<net::RecordField<PelcorLoginStateResponse>, 2> StateFields(
        std::string_view stateKey) {
        using R = PelcorLoginStateResponse;
        return {net::Field<wire::LoginStateCode, &R::loginState_>(stateKey, "LoginState").ReadBy(&ReadState),
                net::Field<wire::Text, &R::loginStateText_>({}, "LoginStateText")};
    }

private:
    // The state, and its text with it.
    static void ReadState(PelcorLoginStateResponse& reply, std::string_view code);
};

// A detail text (22, 23): title and body. A reply without them keeps the values it had.
class PelcorDetailResponse : public PelcorRecord<PelcorDetailResponse, PelcorResponse> {
public:
    // Shows the title only.
    static net::FieldTable<PelcorDetailResponse> Fields();

    HALVEX_PROPERTY(std::string, Title, title_);
    HALVEX_PROPERTY(std::string, Body, body_);

protected:
    explicit PelcorDetailResponse(std::string_view command) : PelcorRecord(command) {}
};

// 01
class PelcorOperation01Response : public PelcorResponse {
public:
    PelcorOperation01Response() : PelcorResponse(commands::kCheckConnection) {}
};

// 02
class PelcorStartupCheckResponse : public PelcorRecord<PelcorStartupCheckResponse, PelcorResponse> {
public:
    PelcorStartupCheckResponse() : PelcorRecord(commands::kStartupCheck) {}
    static net::FieldTable<PelcorStartupCheckResponse> Fields();

    HALVEX_PROPERTY(bool, CheckBusinessUpdate, checkBusinessUpdate_);
    HALVEX_PROPERTY(std::string, LatestVersion, latestVersion_);
};

// 03
class PelcorSmsBusinessUnsubscribeResponse
    : public PelcorRecord<PelcorSmsBusinessUnsubscribeResponse, PelcorResponse> {
public:
    PelcorSmsBusinessUnsubscribeResponse() : PelcorRecord(commands::kUnsubscribeSmsBusiness) {}
    static net::FieldTable<PelcorSmsBusinessUnsubscribeResponse> Fields();

    HALVEX_PROPERTY(bool, Succeeded, succeeded_);
    HALVEX_PROPERTY(std::string, OutcomeText, outcomeText_);
};

// 04
class PelcorBusinessAcceptResponse : public PelcorRecord<PelcorBusinessAcceptResponse, PelcorResponse> {
public:
    PelcorBusinessAcceptResponse() : PelcorRecord(commands::kAcceptBusiness) {}
    static net::FieldTable<PelcorBusinessAcceptResponse> Fields();

    // Written as the lower-cased member name; read in any letter case, every text that is not
    // the code of Granted or Pending reading as Refused.
    HALVEX_PROPERTY(PelcorAcceptState, AcceptState, acceptState_, PelcorAcceptState::Refused);
    HALVEX_PROPERTY(std::string, OutcomeText, outcomeText_);
};

// 05
class PelcorPopedomConfirmResponse
    : public PelcorRecord<PelcorPopedomConfirmResponse, PelcorLoginStateResponse> {
public:
    PelcorPopedomConfirmResponse() : PelcorRecord(commands::kConfirmAuthorization) {}
    static net::FieldTable<PelcorLoginStateResponse> Fields() {
        static constexpr auto fields = StateFields(keys::kAuthorizationState);
        return fields;
    }
};

// 06
class PelcorOperation06Response : public PelcorRecord<PelcorOperation06Response, PelcorResponse> {
public:
    PelcorOperation06Response() : PelcorRecord(commands::kGetServiceAddress) {}
    static net::FieldTable<PelcorOperation06Response> Fields();

    HALVEX_PROPERTY(std::string, ServiceUrl, serviceUrl_);
    HALVEX_PROPERTY(std::string, FallbackServiceUrl, fallbackServiceUrl_);
    HALVEX_PROPERTY(std::string, FtpServer, ftpServer_);
};

// 07
class PelcorSuggestSubmitResponse : public PelcorResponse {
public:
    PelcorSuggestSubmitResponse() : PelcorResponse(commands::kSubmitSuggestion) {}
};

// 08: a map of one-character flags to values, carried as one text of key-value character
// pairs. A text of odd length fails the decoding (its last flag has no value).
class PelcorOperation08Response : public PelcorRecord<PelcorOperation08Response, PelcorResponse> {
public:
    PelcorOperation08Response() : PelcorRecord(commands::kGetFeatureFlags) {}
    static net::FieldTable<PelcorOperation08Response> Fields();

    // The first character of `key` names the flag; an empty key does nothing.
    void SetFlag(std::string_view key, std::string value);
    // The empty text for an empty key or a flag that is not set.
    std::string GetFlag(std::string_view key) const;
    const std::map<std::string, std::string>& Flags() const { return flags_; }

    HALVEX_PROPERTY(std::string, FlagsText, flagsText_);

protected:
    // Rebuilds FlagsText from the map (in key order) and writes it.
    void WriteFields() override;
    void ReadFields() override;

private:
    std::map<std::string, std::string> flags_;
};

// 09
class PelcorLoginNumberResponse : public PelcorRecord<PelcorLoginNumberResponse, PelcorLoginStateResponse> {
public:
    PelcorLoginNumberResponse() : PelcorRecord(commands::kCheckLoginNumber) {}
    static net::FieldTable<PelcorLoginStateResponse> Fields() {
        static constexpr auto fields = StateFields(keys::kNumberState);
        return fields;
    }
};

// 10
class PelcorHallQueueResponse : public PelcorRecord<PelcorHallQueueResponse, PelcorResponse> {
public:
    PelcorHallQueueResponse() : PelcorRecord(commands::kQueryHallQueue) {}
    static net::FieldTable<PelcorHallQueueResponse> Fields();

    // Written as the lower-cased member name; read in any letter case, every text that is not
    // the code of Complete reading as Waiting.
    HALVEX_PROPERTY(PelcorHallQueueState, QueueState, queueState_, PelcorHallQueueState::Complete);

public:
    // In this reply the state Complete means the queue of the booking is over (in the booking
    // reply, that the booking is made).
    bool Closed() const { return queueState_ == PelcorHallQueueState::Complete; }
    HALVEX_PROPERTY(std::string, QueueText1, queueText1_);
    HALVEX_PROPERTY(std::string, QueueText2, queueText2_);
    HALVEX_PROPERTY(std::string, QueueText3, queueText3_);
    HALVEX_PROPERTY(std::string, QueueText4, queueText4_);
    // A number as text; a missing field reads as "0".
    HALVEX_PROPERTY(std::string, QueueCount, queueCount_);
    HALVEX_PROPERTY(std::string, QueueText5, queueText5_);
    HALVEX_PROPERTY(std::string, QueueText6, queueText6_);
    HALVEX_PROPERTY(std::string, ReplyNote, replyNote_);
};

// 11
class PelcorHallAppointmentResponse : public PelcorRecord<PelcorHallAppointmentResponse, PelcorResponse> {
public:
    PelcorHallAppointmentResponse() : PelcorRecord(commands::kBookHallAppointment) {}
    static net::FieldTable<PelcorHallAppointmentResponse> Fields();

    // An unknown or missing code fails the decoding.
    HALVEX_PROPERTY(PelcorAppointmentCode, AppointmentCode, appointmentCode_, PelcorAppointmentCode::NotSet);
    // Derived from the code when the reply is read; never sent.
    HALVEX_PROPERTY(std::string, AppointmentText, appointmentText_);
    // Written as the member name; read by member name (KavrinConvert::ToEnum), a text that
    // names no member failing the decoding.
    HALVEX_PROPERTY(PelcorHallQueueState, QueueState, queueState_, PelcorHallQueueState::Complete);
    HALVEX_PROPERTY(std::string, QueueText1, queueText1_);
    HALVEX_PROPERTY(std::string, QueueText2, queueText2_);
    HALVEX_PROPERTY(std::string, QueueText3, queueText3_);
    HALVEX_PROPERTY(std::string, QueueText4, queueText4_);
    // A number as text; a missing field reads as "0".
    HALVEX_PROPERTY(std::string, QueueCount, queueCount_);
    HALVEX_PROPERTY(std::string, ReplyNote, replyNote_);
};

// 16
class PelcorFeeInfoResponse : public PelcorRecord<PelcorFeeInfoResponse, PelcorResponse> {
public:
    PelcorFeeInfoResponse() : PelcorRecord(commands::kQueryFeeInfo) {}
    static net::FieldTable<PelcorFeeInfoResponse> Fields();

    // Written as the member name; read by member name, a missing field or a text that names
    // no member failing the decoding.
    HALVEX_PROPERTY(PelcorFeeInfoKind, FeeKind, feeKind_, PelcorFeeInfoKind::None);
    HALVEX_PROPERTY(std::string, FeeText1, feeText1_);
    HALVEX_PROPERTY(std::string, FeeText2, feeText2_);
    HALVEX_PROPERTY(std::string, FeeText3, feeText3_);
    HALVEX_PROPERTY(std::string, FeeText4, feeText4_);
};

// 17
class PelcorIntegralResponse : public PelcorRecord<PelcorIntegralResponse, PelcorResponse> {
public:
    PelcorIntegralResponse() : PelcorRecord(commands::kQueryPoints) {}
    static net::FieldTable<PelcorIntegralResponse> Fields();

    HALVEX_PROPERTY(std::string, IntegralText1, integralText1_);
    HALVEX_PROPERTY(std::string, IntegralText2, integralText2_);
    HALVEX_PROPERTY(std::string, IntegralText3, integralText3_);
};

// 18
class PelcorClientLoginResponse : public PelcorRecord<PelcorClientLoginResponse, PelcorLoginStateResponse> {
public:
    PelcorClientLoginResponse() : PelcorRecord(commands::kClientLogin) {}
    static net::FieldTable<PelcorLoginStateResponse> Fields() {
        static constexpr auto fields = StateFields(keys::kLoginState);
        return fields;
    }
};

// 19
class PelcorPackageInfoResponse : public PelcorRecord<PelcorPackageInfoResponse, PelcorResponse> {
public:
    PelcorPackageInfoResponse() : PelcorRecord(commands::kQueryPackageInfo) {}
    static net::FieldTable<PelcorPackageInfoResponse> Fields();
    // Counts and amounts are shown pairwise, the second of each pair first.
    std::string Describe() const override;

    HALVEX_PROPERTY(std::string, PackageText1, packageText1_);
    HALVEX_PROPERTY(std::int32_t, PackageCount1, packageCount1_);
    HALVEX_PROPERTY(std::int32_t, PackageCount2, packageCount2_);
    HALVEX_PROPERTY(std::string, PackageText2, packageText2_);
    HALVEX_PROPERTY(std::int32_t, PackageCount3, packageCount3_);
    HALVEX_PROPERTY(std::int32_t, PackageCount4, packageCount4_);
    HALVEX_PROPERTY(std::string, PackageText3, packageText3_);
    HALVEX_PROPERTY(double, PackageAmount1, packageAmount1_);
    HALVEX_PROPERTY(double, PackageAmount2, packageAmount2_);
};

// 22
class PelcorNoticeDetailResponse : public PelcorDetailResponse {
public:
    PelcorNoticeDetailResponse() : PelcorDetailResponse(commands::kGetNoticeDetail) {}
};

// 23
class PelcorZumoraDetailResponse : public PelcorDetailResponse {
public:
    PelcorZumoraDetailResponse() : PelcorDetailResponse(commands::kGetZumoraDetail) {}
};

// 24
class PelcorOperation24Response : public PelcorResponse {
public:
    PelcorOperation24Response() : PelcorResponse(commands::kSendZumoraFeedback) {}
};

}  // namespace kavrin::pova::pelcor
