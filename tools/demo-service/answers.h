#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/common/date_time.h"
#include "protocol/pelcor_message.h"
#include "tools/demo-service/demo_world.h"

// How the service answers each of the 24 operations from its world. An answerer receives the
// decoded request of its own operation and returns the reply; it runs with the world locked.
namespace halvex::demo {

class SuggestionBook;

struct AnswerContext {
    DemoWorld& world;
    SuggestionBook& suggestions;
    kavrin::DateTime now;
    std::string serviceUrl;
    std::string ftpServer;
    std::filesystem::path ftpRoot;
    // A remark for the exchange's log line (never a secret).
    std::string note;
    // Set by an answer that changed the world, which the service then keeps.
    bool worldChanged = false;
};

using Request = kavrin::pova::pelcor::PelcorRequest;
using Reply = std::unique_ptr<kavrin::pova::pelcor::PelcorResponse>;
using Answerer = Reply (*)(const Request&, AnswerContext&);

struct Operation {
    std::string_view command;
    std::unique_ptr<Request> (*newRequest)();
    Answerer answer;
};

// The operation of a request command, or nullptr.
const Operation* FindOperation(std::string_view command);

// A reply for a request the service does not serve: the operation's typed reply when the command
// names one (a bare reply otherwise) with a failure result and its message.
Reply FailureReply(std::string_view command, kavrin::pova::pelcor::PelcorResultCode result,
                   std::string_view message);

// The failures the service gives, by meaning.
namespace failures {
using kavrin::pova::pelcor::PelcorResultCode;
inline constexpr PelcorResultCode kMalformedRequest = PelcorResultCode::Error1;
inline constexpr PelcorResultCode kUnknownOperation = PelcorResultCode::Error2;
inline constexpr PelcorResultCode kUnknownSubscriber = PelcorResultCode::Error3;
inline constexpr PelcorResultCode kNotKept = PelcorResultCode::Error4;
inline constexpr PelcorResultCode kNotFound = PelcorResultCode::Error5;
inline constexpr PelcorResultCode kMissingValue = PelcorResultCode::Error6;
}  // namespace failures

// The failure for a request whose user number names no subscriber of the world.
Reply UnknownSubscriber(std::string_view command);

// The families, one file each.
Reply AnswerCheckConnection(const Request&, AnswerContext&);       // 01
Reply AnswerStartupCheck(const Request&, AnswerContext&);          // 02
Reply AnswerServiceAddress(const Request&, AnswerContext&);        // 06
Reply AnswerFeatureFlags(const Request&, AnswerContext&);          // 08
Reply AnswerDataUpdate(const Request&, AnswerContext&);            // 12
Reply AnswerUnsubscribeSms(const Request&, AnswerContext&);        // 03
Reply AnswerAcceptBusiness(const Request&, AnswerContext&);        // 04
Reply AnswerMyBusinesses(const Request&, AnswerContext&);          // 14
Reply AnswerMySmsBusinesses(const Request&, AnswerContext&);       // 15
Reply AnswerConfirmAuthorization(const Request&, AnswerContext&);  // 05
Reply AnswerCheckLoginNumber(const Request&, AnswerContext&);      // 09
Reply AnswerClientLogin(const Request&, AnswerContext&);           // 18
Reply AnswerHallQueue(const Request&, AnswerContext&);             // 10
Reply AnswerHallAppointment(const Request&, AnswerContext&);       // 11
Reply AnswerBillDetail(const Request&, AnswerContext&);            // 13
Reply AnswerFeeInfo(const Request&, AnswerContext&);               // 16
Reply AnswerPoints(const Request&, AnswerContext&);                // 17
Reply AnswerPackageInfo(const Request&, AnswerContext&);           // 19
Reply AnswerFeeUsage(const Request&, AnswerContext&);              // 20
Reply AnswerSuggestion(const Request&, AnswerContext&);            // 07
Reply AnswerNoticeList(const Request&, AnswerContext&);            // 21
Reply AnswerNoticeDetail(const Request&, AnswerContext&);          // 22
Reply AnswerZumoraDetail(const Request&, AnswerContext&);          // 23
Reply AnswerZumoraFeedback(const Request&, AnswerContext&);        // 24

// Shared by the families.
// The request of an answerer's own operation.
template <class R>
const R& As(const Request& request) {
    return static_cast<const R&>(request);
}
// "138****0001": a number as the log shows it.
std::string MaskedNumber(std::string_view number);
// Amounts in cents as the texts show them ("86.50元").
std::string MoneyText(std::int64_t cents);

}  // namespace halvex::demo
