#pragma once

#include <string>
#include <string_view>

#include "protocol/pelcor_message.h"

// The request classes of the 24 operations. Each constructor sets the operation's command
// name; WriteFields and ReadFields handle the base fields first and then the class's own, in
// declaration order; Describe shows them in the same order (passwords masked).
namespace kavrin::pova::pelcor {

// Shared shapes. They hold the fields of several operations; only the operation classes below
// are meant to be constructed.

// A request whose only field is the subscriber's number.
class PelcorSubscriberRequest : public PelcorRequest {
public:
    const std::string& UserNumber() const { return userNumber_; }
    void SetUserNumber(std::string number) { userNumber_ = std::move(number); }

    std::string Describe() const override;

protected:
    explicit PelcorSubscriberRequest(std::string_view command) { SetCommandName(std::string(command)); }
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string userNumber_;
};

// The login-type requests (operations 05 and 18).
class PelcorLoginRequest : public PelcorRequest {
public:
    const std::string& UserNumber() const { return userNumber_; }
    void SetUserNumber(std::string number) { userNumber_ = std::move(number); }
    const std::string& Password() const { return password_; }
    void SetPassword(std::string password) { password_ = std::move(password); }
    // Every value other than Primary is written as the secondary code and so reads back as
    // Secondary.
    PelcorLoginMode LoginMode() const { return loginMode_; }
    void SetLoginMode(PelcorLoginMode mode) { loginMode_ = mode; }
    bool LoginOption() const { return loginOption_; }
    void SetLoginOption(bool option) { loginOption_ = option; }

    std::string Describe() const override;

protected:
    explicit PelcorLoginRequest(std::string_view command) { SetCommandName(std::string(command)); }
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string userNumber_;
    std::string password_;
    PelcorLoginMode loginMode_ = PelcorLoginMode::Primary;
    bool loginOption_ = false;
};

// A request for one detail text by its identifier (operations 22 and 23).
class PelcorDetailRequest : public PelcorRequest {
public:
    std::string Describe() const override;

protected:
    PelcorDetailRequest(std::string_view command, std::string_view idLabel) : idLabel_(idLabel) {
        SetCommandName(std::string(command));
    }
    void WriteFields() override;
    void ReadFields() override;

    std::string id_;

private:
    std::string_view idLabel_;
};

// 01
class PelcorOperation01Request : public PelcorRequest {
public:
    PelcorOperation01Request();
};

// 02
class PelcorStartupCheckRequest : public PelcorRequest {
public:
    PelcorStartupCheckRequest();

    const std::string& ClientVersion() const { return clientVersion_; }
    void SetClientVersion(std::string value) { clientVersion_ = std::move(value); }
    const std::string& DeviceTextA() const { return deviceTextA_; }
    void SetDeviceTextA(std::string value) { deviceTextA_ = std::move(value); }
    const std::string& DeviceTextB() const { return deviceTextB_; }
    void SetDeviceTextB(std::string value) { deviceTextB_ = std::move(value); }
    const std::string& ClientTag() const { return clientTag_; }
    void SetClientTag(std::string value) { clientTag_ = std::move(value); }
    const std::string& DeviceTextC() const { return deviceTextC_; }
    void SetDeviceTextC(std::string value) { deviceTextC_ = std::move(value); }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string clientVersion_;
    std::string deviceTextA_;
    std::string deviceTextB_;
    std::string clientTag_;
    std::string deviceTextC_;
};

// 03
class PelcorSmsBusinessUnsubscribeRequest : public PelcorRequest {
public:
    PelcorSmsBusinessUnsubscribeRequest();

    const std::string& UserNumber() const { return userNumber_; }
    void SetUserNumber(std::string value) { userNumber_ = std::move(value); }
    const std::string& BusinessCode() const { return businessCode_; }
    void SetBusinessCode(std::string value) { businessCode_ = std::move(value); }
    const std::string& SmsValueA() const { return smsValueA_; }
    void SetSmsValueA(std::string value) { smsValueA_ = std::move(value); }
    const std::string& SmsValueB() const { return smsValueB_; }
    void SetSmsValueB(std::string value) { smsValueB_ = std::move(value); }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string userNumber_;
    std::string businessCode_;
    std::string smsValueA_;
    std::string smsValueB_;
};

// 04
class PelcorBusinessAcceptRequest : public PelcorRequest {
public:
    PelcorBusinessAcceptRequest();

    const std::string& UserNumber() const { return userNumber_; }
    void SetUserNumber(std::string value) { userNumber_ = std::move(value); }
    const std::string& BusinessCode() const { return businessCode_; }
    void SetBusinessCode(std::string value) { businessCode_ = std::move(value); }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string userNumber_;
    std::string businessCode_;
};

// 05
class PelcorPopedomConfirmRequest : public PelcorLoginRequest {
public:
    PelcorPopedomConfirmRequest();
};

// 06
class PelcorOperation06Request : public PelcorRequest {
public:
    PelcorOperation06Request();

    const std::string& Parameter() const { return parameter_; }
    void SetParameter(std::string value) { parameter_ = std::move(value); }
    const std::string& ClientVersion() const { return clientVersion_; }
    void SetClientVersion(std::string value) { clientVersion_ = std::move(value); }
    const std::string& DeviceTextA() const { return deviceTextA_; }
    void SetDeviceTextA(std::string value) { deviceTextA_ = std::move(value); }
    const std::string& DeviceTextB() const { return deviceTextB_; }
    void SetDeviceTextB(std::string value) { deviceTextB_ = std::move(value); }

    // Leaves the parameter out.
    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string parameter_;
    std::string clientVersion_;
    std::string deviceTextA_;
    std::string deviceTextB_;
};

// 07
class PelcorSuggestSubmitRequest : public PelcorRequest {
public:
    PelcorSuggestSubmitRequest();

    const std::string& SuggestionText() const { return suggestionText_; }
    void SetSuggestionText(std::string value) { suggestionText_ = std::move(value); }
    const std::string& ContactNumber() const { return contactNumber_; }
    void SetContactNumber(std::string value) { contactNumber_ = std::move(value); }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string suggestionText_;
    std::string contactNumber_;
};

// 08
class PelcorOperation08Request : public PelcorRequest {
public:
    PelcorOperation08Request();

    const std::string& Parameter() const { return parameter_; }
    void SetParameter(std::string value) { parameter_ = std::move(value); }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string parameter_;
};

// 09
class PelcorLoginNumberRequest : public PelcorSubscriberRequest {
public:
    PelcorLoginNumberRequest();
};

// 10
class PelcorHallQueueRequest : public PelcorRequest {
public:
    PelcorHallQueueRequest();

    const std::string& UserNumber() const { return userNumber_; }
    void SetUserNumber(std::string value) { userNumber_ = std::move(value); }
    const std::string& HallId() const { return hallId_; }
    void SetHallId(std::string value) { hallId_ = std::move(value); }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string userNumber_;
    std::string hallId_;
};

// 11
class PelcorHallAppointmentRequest : public PelcorRequest {
public:
    PelcorHallAppointmentRequest();

    const std::string& UserNumber() const { return userNumber_; }
    void SetUserNumber(std::string value) { userNumber_ = std::move(value); }
    const std::string& HallId() const { return hallId_; }
    void SetHallId(std::string value) { hallId_ = std::move(value); }
    const std::string& BusinessType() const { return businessType_; }
    void SetBusinessType(std::string value) { businessType_ = std::move(value); }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string userNumber_;
    std::string hallId_;
    std::string businessType_;
};

// 12
class PelcorUpdateCheckRequest : public PelcorRequest {
public:
    PelcorUpdateCheckRequest();

    const std::string& DataStamp() const { return dataStamp_; }
    void SetDataStamp(std::string value) { dataStamp_ = std::move(value); }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string dataStamp_;
};

// 13
class PelcorBillDetailRequest : public PelcorRequest {
public:
    PelcorBillDetailRequest();

    const std::string& UserNumber() const { return userNumber_; }
    void SetUserNumber(std::string value) { userNumber_ = std::move(value); }
    const std::string& BillPeriod() const { return billPeriod_; }
    void SetBillPeriod(std::string value) { billPeriod_ = std::move(value); }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string userNumber_;
    std::string billPeriod_;
};

// 14
class PelcorMyBusinessListRequest : public PelcorSubscriberRequest {
public:
    PelcorMyBusinessListRequest();
};

// 15
class PelcorMySmsBusinessListRequest : public PelcorSubscriberRequest {
public:
    PelcorMySmsBusinessListRequest();
};

// 16
class PelcorFeeInfoRequest : public PelcorSubscriberRequest {
public:
    PelcorFeeInfoRequest();
};

// 17
class PelcorIntegralRequest : public PelcorSubscriberRequest {
public:
    PelcorIntegralRequest();
};

// 18
class PelcorClientLoginRequest : public PelcorLoginRequest {
public:
    PelcorClientLoginRequest();
};

// 19
class PelcorPackageInfoRequest : public PelcorSubscriberRequest {
public:
    PelcorPackageInfoRequest();
};

// 20
class PelcorFeeUseListRequest : public PelcorSubscriberRequest {
public:
    PelcorFeeUseListRequest();
};

// 21
class PelcorNoticeListRequest : public PelcorRequest {
public:
    PelcorNoticeListRequest();
};

// 22
class PelcorNoticeDetailRequest : public PelcorDetailRequest {
public:
    PelcorNoticeDetailRequest();

    const std::string& NoticeId() const { return id_; }
    void SetNoticeId(std::string value) { id_ = std::move(value); }
};

// 23
class PelcorZumoraDetailRequest : public PelcorDetailRequest {
public:
    PelcorZumoraDetailRequest();

    const std::string& ZumoraId() const { return id_; }
    void SetZumoraId(std::string value) { id_ = std::move(value); }
};

// 24
class PelcorOperation24Request : public PelcorRequest {
public:
    PelcorOperation24Request();

    const std::string& ValueA() const { return valueA_; }
    void SetValueA(std::string value) { valueA_ = std::move(value); }
    const std::string& ValueB() const { return valueB_; }
    void SetValueB(std::string value) { valueB_ = std::move(value); }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string valueA_;
    std::string valueB_;
};

}  // namespace kavrin::pova::pelcor
