#include "protocol/pelcor_requests.h"

#include "protocol/pelcor_constants.h"

namespace kavrin::pova::pelcor {

// Shared shapes

std::string PelcorSubscriberRequest::Describe() const {
    return PelcorDescription(PelcorRequest::Describe()).Text("UserNumber", userNumber_).End().Take();
}

void PelcorSubscriberRequest::WriteFields() {
    PelcorRequest::WriteFields();
    WriteText(keys::kUserNumber, userNumber_);
}

void PelcorSubscriberRequest::ReadFields() {
    PelcorRequest::ReadFields();
    userNumber_ = ReadText(keys::kUserNumber);
}

std::string PelcorLoginRequest::Describe() const {
    return PelcorDescription(PelcorRequest::Describe())
        .Text("UserNumber", userNumber_)
        .Masked("Password")
        .Enum("LoginMode", loginMode_)
        .Flag("LoginOption", loginOption_)
        .End()
        .Take();
}

void PelcorLoginRequest::WriteFields() {
    PelcorRequest::WriteFields();
    WriteText(keys::kUserNumber, userNumber_);
    WriteText(keys::kPassword, password_);
    WriteText(keys::kLoginMode,
              loginMode_ == PelcorLoginMode::Primary ? codes::kLoginPrimary : codes::kLoginSecondary);
    WriteFlag(keys::kLoginOption, loginOption_);
}

void PelcorLoginRequest::ReadFields() {
    PelcorRequest::ReadFields();
    userNumber_ = ReadText(keys::kUserNumber);
    password_ = ReadText(keys::kPassword);
    loginMode_ = ReadText(keys::kLoginMode) == codes::kLoginPrimary ? PelcorLoginMode::Primary
                                                                    : PelcorLoginMode::Secondary;
    loginOption_ = ReadFlag(keys::kLoginOption);
}

std::string PelcorDetailRequest::Describe() const {
    return PelcorDescription(PelcorRequest::Describe()).Text(idLabel_, id_).End().Take();
}

void PelcorDetailRequest::WriteFields() {
    PelcorRequest::WriteFields();
    WriteText(keys::kId, id_);
}

void PelcorDetailRequest::ReadFields() {
    PelcorRequest::ReadFields();
    id_ = ReadText(keys::kId);
}

// 01
PelcorOperation01Request::PelcorOperation01Request() {
    SetCommandName(std::string(commands::kCheckConnection));
}

// 02
PelcorStartupCheckRequest::PelcorStartupCheckRequest() {
    SetCommandName(std::string(commands::kStartupCheck));
}

std::string PelcorStartupCheckRequest::Describe() const {
    return PelcorDescription(PelcorRequest::Describe())
        .Text("ClientVersion", clientVersion_)
        .Text("DeviceTextA", deviceTextA_)
        .Text("DeviceTextB", deviceTextB_)
        .Text("ClientTag", clientTag_)
        .Text("DeviceTextC", deviceTextC_)
        .End()
        .Take();
}

void PelcorStartupCheckRequest::WriteFields() {
    PelcorRequest::WriteFields();
    WriteText(keys::kClientVersion, clientVersion_);
    WriteText(keys::kSystemName, deviceTextA_);
    WriteText(keys::kSystemVersion, deviceTextB_);
    WriteText(keys::kClientTag, clientTag_);
    WriteText(keys::kDeviceModel, deviceTextC_);
}

void PelcorStartupCheckRequest::ReadFields() {
    PelcorRequest::ReadFields();
    clientVersion_ = ReadText(keys::kClientVersion);
    deviceTextA_ = ReadText(keys::kSystemName);
    deviceTextB_ = ReadText(keys::kSystemVersion);
    clientTag_ = ReadText(keys::kClientTag);
    deviceTextC_ = ReadText(keys::kDeviceModel);
}

// 03
PelcorSmsBusinessUnsubscribeRequest::PelcorSmsBusinessUnsubscribeRequest() {
    SetCommandName(std::string(commands::kUnsubscribeSmsBusiness));
}

std::string PelcorSmsBusinessUnsubscribeRequest::Describe() const {
    return PelcorDescription(PelcorRequest::Describe())
        .Text("UserNumber", userNumber_)
        .Text("BusinessCode", businessCode_)
        .Text("SmsValueA", smsValueA_)
        .Text("SmsValueB", smsValueB_)
        .End()
        .Take();
}

void PelcorSmsBusinessUnsubscribeRequest::WriteFields() {
    PelcorRequest::WriteFields();
    WriteText(keys::kUserNumber, userNumber_);
    WriteText(keys::kBusinessCode, businessCode_);
    WriteText(keys::kSmsValueA, smsValueA_);
    WriteText(keys::kSmsValueB, smsValueB_);
}

void PelcorSmsBusinessUnsubscribeRequest::ReadFields() {
    PelcorRequest::ReadFields();
    userNumber_ = ReadText(keys::kUserNumber);
    businessCode_ = ReadText(keys::kBusinessCode);
    smsValueA_ = ReadText(keys::kSmsValueA);
    smsValueB_ = ReadText(keys::kSmsValueB);
}

// 04
PelcorBusinessAcceptRequest::PelcorBusinessAcceptRequest() {
    SetCommandName(std::string(commands::kAcceptBusiness));
}

std::string PelcorBusinessAcceptRequest::Describe() const {
    return PelcorDescription(PelcorRequest::Describe())
        .Text("UserNumber", userNumber_)
        .Text("BusinessCode", businessCode_)
        .End()
        .Take();
}

void PelcorBusinessAcceptRequest::WriteFields() {
    PelcorRequest::WriteFields();
    WriteText(keys::kUserNumber, userNumber_);
    WriteText(keys::kBusinessCode, businessCode_);
}

void PelcorBusinessAcceptRequest::ReadFields() {
    PelcorRequest::ReadFields();
    userNumber_ = ReadText(keys::kUserNumber);
    businessCode_ = ReadText(keys::kBusinessCode);
}

// 05
PelcorPopedomConfirmRequest::PelcorPopedomConfirmRequest()
    : PelcorLoginRequest(commands::kConfirmAuthorization) {}

// 06
PelcorOperation06Request::PelcorOperation06Request() {
    SetCommandName(std::string(commands::kGetServiceAddress));
}

std::string PelcorOperation06Request::Describe() const {
    return PelcorDescription(PelcorRequest::Describe())
        .Text("ClientVersion", clientVersion_)
        .Text("DeviceTextA", deviceTextA_)
        .Text("DeviceTextB", deviceTextB_)
        .End()
        .Take();
}

void PelcorOperation06Request::WriteFields() {
    PelcorRequest::WriteFields();
    WriteText(keys::kAddressQuery, parameter_);
    WriteText(keys::kClientVersion, clientVersion_);
    WriteText(keys::kSystemName, deviceTextA_);
    WriteText(keys::kSystemVersion, deviceTextB_);
}

void PelcorOperation06Request::ReadFields() {
    PelcorRequest::ReadFields();
    parameter_ = ReadText(keys::kAddressQuery);
    clientVersion_ = ReadText(keys::kClientVersion);
    deviceTextA_ = ReadText(keys::kSystemName);
    deviceTextB_ = ReadText(keys::kSystemVersion);
}

// 07
PelcorSuggestSubmitRequest::PelcorSuggestSubmitRequest() {
    SetCommandName(std::string(commands::kSubmitSuggestion));
}

std::string PelcorSuggestSubmitRequest::Describe() const {
    return PelcorDescription(PelcorRequest::Describe())
        .Text("SuggestionText", suggestionText_)
        .Text("ContactNumber", contactNumber_)
        .End()
        .Take();
}

void PelcorSuggestSubmitRequest::WriteFields() {
    PelcorRequest::WriteFields();
    WriteText(keys::kSuggestion, suggestionText_);
    WriteText(keys::kContactNumber, contactNumber_);
}

void PelcorSuggestSubmitRequest::ReadFields() {
    PelcorRequest::ReadFields();
    suggestionText_ = ReadText(keys::kSuggestion);
    contactNumber_ = ReadText(keys::kContactNumber);
}

// 08
PelcorOperation08Request::PelcorOperation08Request() {
    SetCommandName(std::string(commands::kGetFeatureFlags));
}

std::string PelcorOperation08Request::Describe() const {
    return PelcorDescription(PelcorRequest::Describe()).Text("Parameter", parameter_).End().Take();
}

void PelcorOperation08Request::WriteFields() {
    PelcorRequest::WriteFields();
    WriteText(keys::kFlagQuery, parameter_);
}

void PelcorOperation08Request::ReadFields() {
    PelcorRequest::ReadFields();
    parameter_ = ReadText(keys::kFlagQuery);
}

// 09
PelcorLoginNumberRequest::PelcorLoginNumberRequest() : PelcorSubscriberRequest(commands::kCheckLoginNumber) {}

// 10
PelcorHallQueueRequest::PelcorHallQueueRequest() {
    SetCommandName(std::string(commands::kQueryHallQueue));
}

std::string PelcorHallQueueRequest::Describe() const {
    return PelcorDescription(PelcorRequest::Describe())
        .Text("UserNumber", userNumber_)
        .Text("HallId", hallId_)
        .End()
        .Take();
}

void PelcorHallQueueRequest::WriteFields() {
    PelcorRequest::WriteFields();
    WriteText(keys::kUserNumber, userNumber_);
    WriteText(keys::kId, hallId_);
}

void PelcorHallQueueRequest::ReadFields() {
    PelcorRequest::ReadFields();
    userNumber_ = ReadText(keys::kUserNumber);
    hallId_ = ReadText(keys::kId);
}

// 11
PelcorHallAppointmentRequest::PelcorHallAppointmentRequest() {
    SetCommandName(std::string(commands::kBookHallAppointment));
}

std::string PelcorHallAppointmentRequest::Describe() const {
    return PelcorDescription(PelcorRequest::Describe())
        .Text("UserNumber", userNumber_)
        .Text("HallId", hallId_)
        .Text("BusinessType", businessType_)
        .End()
        .Take();
}

void PelcorHallAppointmentRequest::WriteFields() {
    PelcorRequest::WriteFields();
    WriteText(keys::kUserNumber, userNumber_);
    WriteText(keys::kId, hallId_);
    WriteText(keys::kType, businessType_);
}

void PelcorHallAppointmentRequest::ReadFields() {
    PelcorRequest::ReadFields();
    userNumber_ = ReadText(keys::kUserNumber);
    hallId_ = ReadText(keys::kId);
    businessType_ = ReadText(keys::kType);
}

// 12
PelcorUpdateCheckRequest::PelcorUpdateCheckRequest() {
    SetCommandName(std::string(commands::kCheckDataUpdate));
}

std::string PelcorUpdateCheckRequest::Describe() const {
    return PelcorDescription(PelcorRequest::Describe()).Text("DataStamp", dataStamp_).End().Take();
}

void PelcorUpdateCheckRequest::WriteFields() {
    PelcorRequest::WriteFields();
    WriteText(keys::kDataStamp, dataStamp_);
}

void PelcorUpdateCheckRequest::ReadFields() {
    PelcorRequest::ReadFields();
    dataStamp_ = ReadText(keys::kDataStamp);
}

// 13
PelcorBillDetailRequest::PelcorBillDetailRequest() {
    SetCommandName(std::string(commands::kQueryBillDetail));
}

std::string PelcorBillDetailRequest::Describe() const {
    return PelcorDescription(PelcorRequest::Describe())
        .Text("UserNumber", userNumber_)
        .Text("BillPeriod", billPeriod_)
        .End()
        .Take();
}

void PelcorBillDetailRequest::WriteFields() {
    PelcorRequest::WriteFields();
    WriteText(keys::kUserNumber, userNumber_);
    WriteText(keys::kPeriod, billPeriod_);
}

void PelcorBillDetailRequest::ReadFields() {
    PelcorRequest::ReadFields();
    userNumber_ = ReadText(keys::kUserNumber);
    billPeriod_ = ReadText(keys::kPeriod);
}

// 14 to 20
PelcorMyBusinessListRequest::PelcorMyBusinessListRequest()
    : PelcorSubscriberRequest(commands::kListMyBusinesses) {}
PelcorMySmsBusinessListRequest::PelcorMySmsBusinessListRequest()
    : PelcorSubscriberRequest(commands::kListMySmsBusinesses) {}
PelcorFeeInfoRequest::PelcorFeeInfoRequest() : PelcorSubscriberRequest(commands::kQueryFeeInfo) {}
PelcorIntegralRequest::PelcorIntegralRequest() : PelcorSubscriberRequest(commands::kQueryPoints) {}
PelcorClientLoginRequest::PelcorClientLoginRequest() : PelcorLoginRequest(commands::kClientLogin) {}
PelcorPackageInfoRequest::PelcorPackageInfoRequest() : PelcorSubscriberRequest(commands::kQueryPackageInfo) {}
PelcorFeeUseListRequest::PelcorFeeUseListRequest() : PelcorSubscriberRequest(commands::kListFeeUsage) {}

// 21
PelcorNoticeListRequest::PelcorNoticeListRequest() {
    SetCommandName(std::string(commands::kListNotices));
}

// 22, 23
PelcorNoticeDetailRequest::PelcorNoticeDetailRequest()
    : PelcorDetailRequest(commands::kGetNoticeDetail, "NoticeId") {}
PelcorZumoraDetailRequest::PelcorZumoraDetailRequest()
    : PelcorDetailRequest(commands::kGetZumoraDetail, "ZumoraId") {}

// 24
PelcorOperation24Request::PelcorOperation24Request() {
    SetCommandName(std::string(commands::kSendZumoraFeedback));
}

std::string PelcorOperation24Request::Describe() const {
    return PelcorDescription(PelcorRequest::Describe())
        .Text("ValueA", valueA_)
        .Text("ValueB", valueB_)
        .End()
        .Take();
}

void PelcorOperation24Request::WriteFields() {
    PelcorRequest::WriteFields();
    WriteText(codes::kZumoraMarker, valueA_);
    WriteText(keys::kDetailBody, valueB_);
}

void PelcorOperation24Request::ReadFields() {
    PelcorRequest::ReadFields();
    valueA_ = ReadText(codes::kZumoraMarker);
    valueB_ = ReadText(keys::kDetailBody);
}

}  // namespace kavrin::pova::pelcor
