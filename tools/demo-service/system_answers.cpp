// The service's own operations: connection check, start-up check, service addresses, feature
// flags and the data update check.
#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "tools/demo-service/answers.h"
#include "tools/demo-service/update_listing.h"

namespace halvex::demo {

namespace pelcor = kavrin::pova::pelcor;

Reply AnswerCheckConnection(const Request&, AnswerContext&) {
    auto reply = std::make_unique<pelcor::PelcorOperation01Response>();
    reply->SetResult(pelcor::PelcorResultCode::Success);
    return reply;
}

// A newer version is always on offer, and the client is asked to look for new data files.
Reply AnswerStartupCheck(const Request& request, AnswerContext& context) {
    const auto& startup = As<pelcor::PelcorStartupCheckRequest>(request);
    auto reply = std::make_unique<pelcor::PelcorStartupCheckResponse>();
    reply->SetResult(pelcor::PelcorResultCode::Success);
    reply->SetLatestVersion(std::string(kLatestVersion));
    reply->SetCheckBusinessUpdate(true);
    context.note = startup.ClientTag() + " " + startup.ClientVersion();
    return reply;
}

Reply AnswerServiceAddress(const Request&, AnswerContext& context) {
    auto reply = std::make_unique<pelcor::PelcorOperation06Response>();
    reply->SetResult(pelcor::PelcorResultCode::Success);
    reply->SetServiceUrl(context.serviceUrl);
    reply->SetFtpServer(context.ftpServer);
    return reply;
}

// The flags the service switches on: hall bookings and online orders.
Reply AnswerFeatureFlags(const Request&, AnswerContext&) {
    auto reply = std::make_unique<pelcor::PelcorOperation08Response>();
    reply->SetResult(pelcor::PelcorResultCode::Success);
    reply->SetFlag("h", "1");
    reply->SetFlag("o", "1");
    return reply;
}

Reply AnswerDataUpdate(const Request& request, AnswerContext& context) {
    const auto& check = As<pelcor::PelcorUpdateCheckRequest>(request);
    auto reply = std::make_unique<pelcor::PelcorUpdateCheckResponse>();
    reply->SetResult(pelcor::PelcorResultCode::Success);
    ListUpdates(context.ftpRoot, check.DataStamp(), *reply);
    context.note = check.DataStamp() + " -> " + std::to_string(reply->GroupCount());
    return reply;
}

}  // namespace halvex::demo
