/*
 * Ties each command to the factory and the answerer that serve it, and provides what the answerers
 * share: failure replies, masked numbers and money texts. A caller finds the operation by command,
 * makes an empty request with its factory and passes the filled request to its answerer. A command
 * outside the table has no operation, but FailureReply can still answer it.
 */
#include "tools/demo-service/answers.h"

#include <array>
#include <cstdio>

#include "protocol/pelcor_codec.h"
#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_requests.h"

namespace halvex::demo {

namespace pelcor = kavrin::pova::pelcor;
namespace commands = pelcor::commands;

namespace {

// Gives every request type a factory with the same signature, so that a plain function pointer
// fits in the table. The type named in a row must be the one its answerer expects, because As
// casts without a check.
template <class R>
std::unique_ptr<Request> New() {
    return std::make_unique<R>();
}

// In operation order.
const std::array<Operation, 24> kOperations = {{
    {commands::kCheckConnection, New<pelcor::PelcorOperation01Request>, AnswerCheckConnection},
    {commands::kStartupCheck, New<pelcor::PelcorStartupCheckRequest>, AnswerStartupCheck},
    {commands::kUnsubscribeSmsBusiness, New<pelcor::PelcorSmsBusinessUnsubscribeRequest>,
     AnswerUnsubscribeSms},
    {commands::kAcceptBusiness, New<pelcor::PelcorBusinessAcceptRequest>, AnswerAcceptBusiness},
    {commands::kConfirmAuthorization, New<pelcor::PelcorPopedomConfirmRequest>, AnswerConfirmAuthorization},
    {commands::kGetServiceAddress, New<pelcor::PelcorOperation06Request>, AnswerServiceAddress},
    {commands::kSubmitSuggestion, New<pelcor::PelcorSuggestSubmitRequest>, AnswerSuggestion},
    {commands::kGetFeatureFlags, New<pelcor::PelcorOperation08Request>, AnswerFeatureFlags},
    {commands::kCheckLoginNumber, New<pelcor::PelcorLoginNumberRequest>, AnswerCheckLoginNumber},
    {commands::kQueryHallQueue, New<pelcor::PelcorHallQueueRequest>, AnswerHallQueue},
    {commands::kBookHallAppointment, New<pelcor::PelcorHallAppointmentRequest>, AnswerHallAppointment},
    {commands::kCheckDataUpdate, New<pelcor::PelcorUpdateCheckRequest>, AnswerDataUpdate},
    {commands::kQueryBillDetail, New<pelcor::PelcorBillDetailRequest>, AnswerBillDetail},
    {commands::kListMyBusinesses, New<pelcor::PelcorMyBusinessListRequest>, AnswerMyBusinesses},
    {commands::kListMySmsBusinesses, New<pelcor::PelcorMySmsBusinessListRequest>, AnswerMySmsBusinesses},
    {commands::kQueryFeeInfo, New<pelcor::PelcorFeeInfoRequest>, AnswerFeeInfo},
    {commands::kQueryPoints, New<pelcor::PelcorIntegralRequest>, AnswerPoints},
    {commands::kClientLogin, New<pelcor::PelcorClientLoginRequest>, AnswerClientLogin},
    {commands::kQueryPackageInfo, New<pelcor::PelcorPackageInfoRequest>, AnswerPackageInfo},
    {commands::kListFeeUsage, New<pelcor::PelcorFeeUseListRequest>, AnswerFeeUsage},
    {commands::kListNotices, New<pelcor::PelcorNoticeListRequest>, AnswerNoticeList},
    {commands::kGetNoticeDetail, New<pelcor::PelcorNoticeDetailRequest>, AnswerNoticeDetail},
    {commands::kGetZumoraDetail, New<pelcor::PelcorZumoraDetailRequest>, AnswerZumoraDetail},
    {commands::kSendZumoraFeedback, New<pelcor::PelcorOperation24Request>, AnswerZumoraFeedback},
}};

}  // namespace

const Operation* FindOperation(std::string_view command) {
    for (const Operation& operation : kOperations) {
        // The whole command must match, case included. The pointer refers to the constant table,
        // so callers may keep it and must not delete it.
        if (operation.command == command) return &operation;
    }
    return nullptr;
}

Reply FailureReply(std::string_view command, pelcor::PelcorResultCode result, std::string_view message) {
    Reply reply = pelcor::PelcorCodec::NewResponse(pelcor::PelcorCodec::ResponseName(command));
    // The codec has no response type for this command, so a bare response carries the failure. It
    // gets the response name by hand, except for an empty command, which has none to derive.
    if (!reply) {
        reply = std::make_unique<pelcor::PelcorResponse>();
        if (!command.empty()) reply->SetCommandName(pelcor::PelcorCodec::ResponseName(command));
    }
    reply->SetResult(result);
    reply->SetMessageText(std::string(message));
    return reply;
}

Reply UnknownSubscriber(std::string_view command) {
    return FailureReply(command, failures::kUnknownSubscriber, texts::kUnknownSubscriber);
}

std::string MaskedNumber(std::string_view number) {
    // At seven characters or fewer, the three leading and four trailing ones would reveal the
    // whole number, and below seven the unsigned size() - 7 would wrap around. Eleven digits keep
    // seven and show four stars.
    if (number.size() < 8) return std::string(number.size(), '*');
    return std::string(number.substr(0, 3)) + std::string(number.size() - 7, '*') +
           std::string(number.substr(number.size() - 4));
}

std::string MoneyText(std::int64_t cents) {
    char text[32];
    // Works in whole cents, so nothing is rounded: 8650 gives 86 and 50, and 5 gives "0.05" thanks
    // to the two-digit padding.
    std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(cents / 100),
                  static_cast<long long>(cents % 100));
    return text + std::string(texts::kYuan);
}

}  // namespace halvex::demo
