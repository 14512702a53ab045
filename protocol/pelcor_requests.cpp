/*
 * Gives the request classes their field tables, in which an entry ties a member to its key in the
 * message and its label in descriptions, and the wire type picks the conversion. The base request
 * handles command and device first, then the entries follow in the order written here, so moving
 * an entry changes the encoded text. The same key may serve different members: keys::kId carries a
 * hall, a notice or a zumora identifier, depending on the class. An entry with an empty label is
 * left out of Describe but still encoded, and wire::Password is what shows the mask instead of the
 * value.
 */
#include "protocol/pelcor_requests.h"

#include "protocol/pelcor_values.h"

namespace kavrin::pova::pelcor {

using net::Field;

// A user number of 13800000000 becomes the line userNumber=13800000000 after command and device,
// and UserNumber=13800000000 in the description's second segment. The other tables below that
// carry a user number repeat this entry for a member of their own, so a change of key or label
// here does not reach them and has to be made in each.
HALVEX_FIELDS(PelcorSubscriberRequest, Field<wire::Text, &R::userNumber_>(keys::kUserNumber, "UserNumber"))

HALVEX_FIELDS(PelcorLoginRequest, Field<wire::Text, &R::userNumber_>(keys::kUserNumber, "UserNumber"),
              Field<wire::Password, &R::password_>(keys::kPassword, "Password"),
              Field<wire::LoginModeCode, &R::loginMode_>(keys::kLoginMode, "LoginMode"),
              Field<wire::Flag, &R::loginOption_>(keys::kLoginOption, "LoginOption"))

HALVEX_FIELDS(PelcorStartupCheckRequest,
              Field<wire::Text, &R::clientVersion_>(keys::kClientVersion, "ClientVersion"),
              Field<wire::Text, &R::deviceTextA_>(keys::kSystemName, "DeviceTextA"),
              Field<wire::Text, &R::deviceTextB_>(keys::kSystemVersion, "DeviceTextB"),
              Field<wire::Text, &R::clientTag_>(keys::kClientTag, "ClientTag"),
              Field<wire::Text, &R::deviceTextC_>(keys::kDeviceModel, "DeviceTextC"))

HALVEX_FIELDS(PelcorSmsBusinessUnsubscribeRequest,
              Field<wire::Text, &R::userNumber_>(keys::kUserNumber, "UserNumber"),
              Field<wire::Text, &R::businessCode_>(keys::kBusinessCode, "BusinessCode"),
              Field<wire::Text, &R::smsValueA_>(keys::kSmsValueA, "SmsValueA"),
              Field<wire::Text, &R::smsValueB_>(keys::kSmsValueB, "SmsValueB"))

HALVEX_FIELDS(PelcorBusinessAcceptRequest,
              Field<wire::Text, &R::userNumber_>(keys::kUserNumber, "UserNumber"),
              Field<wire::Text, &R::businessCode_>(keys::kBusinessCode, "BusinessCode"))

HALVEX_FIELDS(PelcorOperation06Request, Field<wire::Text, &R::parameter_>(keys::kAddressQuery),
              Field<wire::Text, &R::clientVersion_>(keys::kClientVersion, "ClientVersion"),
              Field<wire::Text, &R::deviceTextA_>(keys::kSystemName, "DeviceTextA"),
              Field<wire::Text, &R::deviceTextB_>(keys::kSystemVersion, "DeviceTextB"))

HALVEX_FIELDS(PelcorSuggestSubmitRequest,
              Field<wire::Text, &R::suggestionText_>(keys::kSuggestion, "SuggestionText"),
              Field<wire::Text, &R::contactNumber_>(keys::kContactNumber, "ContactNumber"))

HALVEX_FIELDS(PelcorOperation08Request, Field<wire::Text, &R::parameter_>(keys::kFlagQuery, "Parameter"))

HALVEX_FIELDS(PelcorHallQueueRequest, Field<wire::Text, &R::userNumber_>(keys::kUserNumber, "UserNumber"),
              Field<wire::Text, &R::hallId_>(keys::kId, "HallId"))

HALVEX_FIELDS(PelcorHallAppointmentRequest,
              Field<wire::Text, &R::userNumber_>(keys::kUserNumber, "UserNumber"),
              Field<wire::Text, &R::hallId_>(keys::kId, "HallId"),
              Field<wire::Text, &R::businessType_>(keys::kType, "BusinessType"))

HALVEX_FIELDS(PelcorUpdateCheckRequest, Field<wire::Text, &R::dataStamp_>(keys::kDataStamp, "DataStamp"))

HALVEX_FIELDS(PelcorBillDetailRequest, Field<wire::Text, &R::userNumber_>(keys::kUserNumber, "UserNumber"),
              Field<wire::Text, &R::billPeriod_>(keys::kPeriod, "BillPeriod"))

HALVEX_FIELDS(PelcorNoticeDetailRequest, Field<wire::Text, &R::noticeId_>(keys::kId, "NoticeId"))

HALVEX_FIELDS(PelcorZumoraDetailRequest, Field<wire::Text, &R::zumoraId_>(keys::kId, "ZumoraId"))

HALVEX_FIELDS(PelcorOperation24Request, Field<wire::Text, &R::valueA_>(codes::kZumoraMarker, "ValueA"),
              Field<wire::Text, &R::valueB_>(keys::kDetailBody, "ValueB"))

}  // namespace kavrin::pova::pelcor
