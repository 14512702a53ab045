/*
 * Gives each of the 24 operations a request object that a caller fills through setters and
 * encodes, or that a service fills by decoding a received message. A class with its own field
 * table passes itself as the first argument of PelcorRecord, which is how the shared encoding,
 * decoding and description code finds that class's static Fields(). Two shapes with protected
 * constructors hold fields that several operations have in common; the operations built on them
 * add just a command name and a response type. The numbers above the classes follow the order of
 * PelcorCodec::Operations().
 */
#pragma once

#include <string>
#include <string_view>

#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_message.h"

// The request classes of the 24 operations. Each constructor sets the operation's command
// name; each class's own fields are described by its table Fields(): WriteFields and ReadFields
// handle the base fields first and then the table's, Describe shows them in table order
// (passwords masked). Each names the typed response of its operation as Response.
namespace kavrin::pova::pelcor {

// Forward declarations are enough because the request classes use these types just as the target
// of an alias. Code that creates or inspects a Response object has to include the header that
// defines it.
class PelcorOperation01Response;
class PelcorStartupCheckResponse;
class PelcorSmsBusinessUnsubscribeResponse;
class PelcorBusinessAcceptResponse;
class PelcorPopedomConfirmResponse;
class PelcorOperation06Response;
class PelcorSuggestSubmitResponse;
class PelcorOperation08Response;
class PelcorLoginNumberResponse;
class PelcorHallQueueResponse;
class PelcorHallAppointmentResponse;
class PelcorUpdateCheckResponse;
class PelcorBillDetailResponse;
class PelcorMyBusinessListResponse;
class PelcorMySmsBusinessListResponse;
class PelcorFeeInfoResponse;
class PelcorIntegralResponse;
class PelcorClientLoginResponse;
class PelcorPackageInfoResponse;
class PelcorFeeUseListResponse;
class PelcorNoticeListResponse;
class PelcorNoticeDetailResponse;
class PelcorZumoraDetailResponse;
class PelcorOperation24Response;

// Shared shapes. They hold the fields of several operations; only the operation classes below
// are meant to be constructed.

// A request whose only field is the subscriber's number.
class PelcorSubscriberRequest : public PelcorRecord<PelcorSubscriberRequest, PelcorRequest> {
public:
    // The table belongs to this shape, and the operations derived from it are encoded and decoded
    // through it without tables of their own. A property added to one of those operations would
    // stay out of its message until some table lists it.
    static net::FieldTable<PelcorSubscriberRequest> Fields();

    HALVEX_PROPERTY(std::string, UserNumber, userNumber_);

protected:
    // Protected, so that no code outside the hierarchy can create this shape with an arbitrary
    // command. The derived operation supplies its own constant instead.
    explicit PelcorSubscriberRequest(std::string_view command) : PelcorRecord(command) {}
};

// The login-type requests (operations 05 and 18).
class PelcorLoginRequest : public PelcorRecord<PelcorLoginRequest, PelcorRequest> {
public:
    // Operations 05 and 18 share this one table, so changing a key or the order of its entries
    // changes the messages of both.
    static net::FieldTable<PelcorLoginRequest> Fields();

    HALVEX_PROPERTY(std::string, UserNumber, userNumber_);
    // ToString() and ToBytes() carry this value in full and only Describe() masks it, so use the
    // description when a login has to be logged.
    HALVEX_PROPERTY(std::string, Password, password_);
    // Every value other than Primary is written as the secondary code and so reads back as
    // Secondary.
    HALVEX_PROPERTY(PelcorLoginMode, LoginMode, loginMode_, PelcorLoginMode::Primary);
    // Written as True or False, and written even when false, so a login message has a loginOption
    // entry either way.
    HALVEX_PROPERTY(bool, LoginOption, loginOption_);

protected:
    explicit PelcorLoginRequest(std::string_view command) : PelcorRecord(command) {}
};

// 01
class PelcorOperation01Request : public PelcorRequest {
public:
    // With no fields of its own it needs neither a table nor a PelcorRecord layer. It derives from
    // PelcorRequest directly and sends the base fields, such as the device id, with the command.
    PelcorOperation01Request() : PelcorRequest(commands::kCheckConnection) {}
    using Response = PelcorOperation01Response;
};

// 02
class PelcorStartupCheckRequest : public PelcorRecord<PelcorStartupCheckRequest, PelcorRequest> {
public:
    PelcorStartupCheckRequest() : PelcorRecord(commands::kStartupCheck) {}
    using Response = PelcorStartupCheckResponse;
    // The order of the table entries decides the order in the message; moving the properties below
    // has no effect on it.
    static net::FieldTable<PelcorStartupCheckRequest> Fields();

    // Dotted text such as 2.1.0. Do not compare two versions as plain strings: 2.10.0 would sort
    // before 2.9.0.
    HALVEX_PROPERTY(std::string, ClientVersion, clientVersion_);
    HALVEX_PROPERTY(std::string, DeviceTextA, deviceTextA_);
    HALVEX_PROPERTY(std::string, DeviceTextB, deviceTextB_);
    HALVEX_PROPERTY(std::string, ClientTag, clientTag_);
    HALVEX_PROPERTY(std::string, DeviceTextC, deviceTextC_);
};

// 03
class PelcorSmsBusinessUnsubscribeRequest
    : public PelcorRecord<PelcorSmsBusinessUnsubscribeRequest, PelcorRequest> {
public:
    PelcorSmsBusinessUnsubscribeRequest() : PelcorRecord(commands::kUnsubscribeSmsBusiness) {}
    using Response = PelcorSmsBusinessUnsubscribeResponse;
    static net::FieldTable<PelcorSmsBusinessUnsubscribeRequest> Fields();

    HALVEX_PROPERTY(std::string, UserNumber, userNumber_);
    HALVEX_PROPERTY(std::string, BusinessCode, businessCode_);
    // Both SMS values are strings, which keeps leading zeros. The tests send 0000 in the second
    // one, and an integer would turn that into 0.
    HALVEX_PROPERTY(std::string, SmsValueA, smsValueA_);
    HALVEX_PROPERTY(std::string, SmsValueB, smsValueB_);
};

// 04
class PelcorBusinessAcceptRequest : public PelcorRecord<PelcorBusinessAcceptRequest, PelcorRequest> {
public:
    // The reply to this operation holds an accept state code where the reply to operation 03 holds
    // a flag. Both use the key kOutcome, so the two replies need different classes although their
    // tables look alike.
    PelcorBusinessAcceptRequest() : PelcorRecord(commands::kAcceptBusiness) {}
    using Response = PelcorBusinessAcceptResponse;
    static net::FieldTable<PelcorBusinessAcceptRequest> Fields();

    HALVEX_PROPERTY(std::string, UserNumber, userNumber_);
    HALVEX_PROPERTY(std::string, BusinessCode, businessCode_);
};

// 05
class PelcorPopedomConfirmRequest : public PelcorLoginRequest {
public:
    // Everything but the command and the response type comes from PelcorLoginRequest. The receiver
    // therefore tells this request from operation 18 by the command name.
    PelcorPopedomConfirmRequest() : PelcorLoginRequest(commands::kConfirmAuthorization) {}
    using Response = PelcorPopedomConfirmResponse;
};

// 06
class PelcorOperation06Request : public PelcorRecord<PelcorOperation06Request, PelcorRequest> {
public:
    PelcorOperation06Request() : PelcorRecord(commands::kGetServiceAddress) {}
    using Response = PelcorOperation06Response;
    // The description leaves the parameter out.
    static net::FieldTable<PelcorOperation06Request> Fields();

    // Two requests that differ just in this value have the same description. To notice a wrong
    // one, compare the encoded text as well.
    HALVEX_PROPERTY(std::string, Parameter, parameter_);
    HALVEX_PROPERTY(std::string, ClientVersion, clientVersion_);
    HALVEX_PROPERTY(std::string, DeviceTextA, deviceTextA_);
    HALVEX_PROPERTY(std::string, DeviceTextB, deviceTextB_);
};

// 07
class PelcorSuggestSubmitRequest : public PelcorRecord<PelcorSuggestSubmitRequest, PelcorRequest> {
public:
    PelcorSuggestSubmitRequest() : PelcorRecord(commands::kSubmitSuggestion) {}
    using Response = PelcorSuggestSubmitResponse;
    static net::FieldTable<PelcorSuggestSubmitRequest> Fields();

    // May hold several lines. A line break makes CanUseTextForm() return false, and ToBytes() then
    // produces XML instead of the compact text.
    HALVEX_PROPERTY(std::string, SuggestionText, suggestionText_);
    // May stay unset: a suggestion sent without it decodes with an empty string here.
    HALVEX_PROPERTY(std::string, ContactNumber, contactNumber_);
};

// 08
class PelcorOperation08Request : public PelcorRecord<PelcorOperation08Request, PelcorRequest> {
public:
    // The reply packs its flags into one text of character pairs, which
    // PelcorOperation08Response::ReadFields() takes apart.
    PelcorOperation08Request() : PelcorRecord(commands::kGetFeatureFlags) {}
    using Response = PelcorOperation08Response;
    static net::FieldTable<PelcorOperation08Request> Fields();

    HALVEX_PROPERTY(std::string, Parameter, parameter_);
};

// 09
class PelcorLoginNumberRequest : public PelcorSubscriberRequest {
public:
    // Operations 09, 14, 15, 16, 17, 19 and 20 are built this way and differ from one another in
    // command name and response type alone.
    PelcorLoginNumberRequest() : PelcorSubscriberRequest(commands::kCheckLoginNumber) {}
    using Response = PelcorLoginNumberResponse;
};

// 10
class PelcorHallQueueRequest : public PelcorRecord<PelcorHallQueueRequest, PelcorRequest> {
public:
    PelcorHallQueueRequest() : PelcorRecord(commands::kQueryHallQueue) {}
    using Response = PelcorHallQueueResponse;
    static net::FieldTable<PelcorHallQueueRequest> Fields();

    HALVEX_PROPERTY(std::string, UserNumber, userNumber_);
    HALVEX_PROPERTY(std::string, HallId, hallId_);
};

// 11
class PelcorHallAppointmentRequest : public PelcorRecord<PelcorHallAppointmentRequest, PelcorRequest> {
public:
    PelcorHallAppointmentRequest() : PelcorRecord(commands::kBookHallAppointment) {}
    using Response = PelcorHallAppointmentResponse;
    static net::FieldTable<PelcorHallAppointmentRequest> Fields();

    HALVEX_PROPERTY(std::string, UserNumber, userNumber_);
    // Decoding a text without this field sets it to an empty string, so a reused object does not
    // carry an earlier hall into a new booking.
    HALVEX_PROPERTY(std::string, HallId, hallId_);
    HALVEX_PROPERTY(std::string, BusinessType, businessType_);
};

// 12
class PelcorUpdateCheckRequest : public PelcorRecord<PelcorUpdateCheckRequest, PelcorRequest> {
public:
    PelcorUpdateCheckRequest() : PelcorRecord(commands::kCheckDataUpdate) {}
    using Response = PelcorUpdateCheckResponse;
    static net::FieldTable<PelcorUpdateCheckRequest> Fields();

    // Declared as text, so it carries no time zone unless the caller writes one into the string.
    HALVEX_PROPERTY(std::string, DataStamp, dataStamp_);
};

// 13
class PelcorBillDetailRequest : public PelcorRecord<PelcorBillDetailRequest, PelcorRequest> {
public:
    PelcorBillDetailRequest() : PelcorRecord(commands::kQueryBillDetail) {}
    using Response = PelcorBillDetailResponse;
    static net::FieldTable<PelcorBillDetailRequest> Fields();

    HALVEX_PROPERTY(std::string, UserNumber, userNumber_);
    HALVEX_PROPERTY(std::string, BillPeriod, billPeriod_);
};

// 14
class PelcorMyBusinessListRequest : public PelcorSubscriberRequest {
public:
    PelcorMyBusinessListRequest() : PelcorSubscriberRequest(commands::kListMyBusinesses) {}
    using Response = PelcorMyBusinessListResponse;
};

// 15
class PelcorMySmsBusinessListRequest : public PelcorSubscriberRequest {
public:
    PelcorMySmsBusinessListRequest() : PelcorSubscriberRequest(commands::kListMySmsBusinesses) {}
    using Response = PelcorMySmsBusinessListResponse;
};

// 16
class PelcorFeeInfoRequest : public PelcorSubscriberRequest {
public:
    PelcorFeeInfoRequest() : PelcorSubscriberRequest(commands::kQueryFeeInfo) {}
    using Response = PelcorFeeInfoResponse;
};

// 17
class PelcorIntegralRequest : public PelcorSubscriberRequest {
public:
    PelcorIntegralRequest() : PelcorSubscriberRequest(commands::kQueryPoints) {}
    using Response = PelcorIntegralResponse;
};

// 18
class PelcorClientLoginRequest : public PelcorLoginRequest {
public:
    // A new object is in Primary mode, so a caller that sets just the number and the password
    // sends loginMode=pswd.
    PelcorClientLoginRequest() : PelcorLoginRequest(commands::kClientLogin) {}
    using Response = PelcorClientLoginResponse;
};

// 19
class PelcorPackageInfoRequest : public PelcorSubscriberRequest {
public:
    PelcorPackageInfoRequest() : PelcorSubscriberRequest(commands::kQueryPackageInfo) {}
    using Response = PelcorPackageInfoResponse;
};

// 20
class PelcorFeeUseListRequest : public PelcorSubscriberRequest {
public:
    PelcorFeeUseListRequest() : PelcorSubscriberRequest(commands::kListFeeUsage) {}
    using Response = PelcorFeeUseListResponse;
};

// 21
class PelcorNoticeListRequest : public PelcorRequest {
public:
    // Like operation 01 it has no table of its own, so a caller has no property here with which to
    // ask for part of the list.
    PelcorNoticeListRequest() : PelcorRequest(commands::kListNotices) {}
    using Response = PelcorNoticeListResponse;
};

// 22
class PelcorNoticeDetailRequest : public PelcorRecord<PelcorNoticeDetailRequest, PelcorRequest> {
public:
    PelcorNoticeDetailRequest() : PelcorRecord(commands::kGetNoticeDetail) {}
    using Response = PelcorNoticeDetailResponse;
    static net::FieldTable<PelcorNoticeDetailRequest> Fields();

    HALVEX_PROPERTY(std::string, NoticeId, noticeId_);
};

// 23
class PelcorZumoraDetailRequest : public PelcorRecord<PelcorZumoraDetailRequest, PelcorRequest> {
public:
    PelcorZumoraDetailRequest() : PelcorRecord(commands::kGetZumoraDetail) {}
    using Response = PelcorZumoraDetailResponse;
    static net::FieldTable<PelcorZumoraDetailRequest> Fields();

    HALVEX_PROPERTY(std::string, ZumoraId, zumoraId_);
};

// 24
class PelcorOperation24Request : public PelcorRecord<PelcorOperation24Request, PelcorRequest> {
public:
    PelcorOperation24Request() : PelcorRecord(commands::kSendZumoraFeedback) {}
    using Response = PelcorOperation24Response;
    static net::FieldTable<PelcorOperation24Request> Fields();

    // The tests put Z88 here, the value they also use as ZumoraId in operation 23, and a short
    // UTF-8 text in ValueB.
    HALVEX_PROPERTY(std::string, ValueA, valueA_);
    HALVEX_PROPERTY(std::string, ValueB, valueB_);
};

}  // namespace kavrin::pova::pelcor
