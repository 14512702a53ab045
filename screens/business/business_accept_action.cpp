/*
 * Turns a tap on Accept into either an online request or an SMS draft for one business. Accept()
 * checks the login, then the authorisation, and only then lets SendOnline() build the request,
 * whose typed reply ends in one alert. SendBySms() has no such checks and works from the number
 * and command in the business record. The online path reads its name and code through
 * BusinessName() and BusinessCode(), so a ranking record can stand in for a business.
 */
#include "screens/business/business_accept_action.h"

#include <exception>
#include <iostream>

#include "appdata/service_request_packet.h"
#include "appdata/session_hub.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "screens/business/business_navigation.h"
#include "screens/business/texts.h"
#include "screens/widgets/screen_log.h"
#include "screens/widgets/screen_names.h"
#include "uitoolkit/message_helper.h"
#include "uitoolkit/sms_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace pelcor = kavrin::pova::pelcor;
namespace common = kavrin::pova::common;
namespace texts = business_texts;

std::string BusinessAcceptAction::BusinessName() const {
    // Business wins when both records are set. BusinessCode() uses the same order, so name and
    // code come from the same record.
    if (Business) return Business->Name();
    if (Ranking) return Ranking->Name();
    return {};
}

std::string BusinessAcceptAction::BusinessCode() const {
    if (Business) return Business->Code();
    if (Ranking) return Ranking->Code();
    return {};
}

// Nobody logged in goes to the login screen first, so no request leaves with an empty number; a
// logged-in subscriber without the online authorisation confirms it first. Either way the
// subscriber taps Accept again afterwards.
void BusinessAcceptAction::Accept() {
    auto& session = orlen::SessionHub::Instance();
    if (!session.IsLoggedIn()) {
        business_navigation::OpenOther(Owner(), screen_names::kClientLoginView);
        return;
    }
    // State 0 counts as not authorised; any other value goes on to the request.
    if (session.AuthState().Value() == 0) {
        business_navigation::OpenOther(Owner(), screen_names::kPopedomConfrimView);
        return;
    }
    try {
        SendOnline();
    } catch (const std::exception& error) {
        // An error derived from std::exception stops here and goes to the log, so it does not
        // reach the caller of Accept().
        screen_log::Write(std::string(texts::kAcceptFailed) + error.what());
    }
}

void BusinessAcceptAction::SendOnline() {
    pelcor::PelcorBusinessAcceptRequest request;
    request.SetUserNumber(orlen::SessionHub::Instance().UserNumber());
    request.SetBusinessCode(BusinessCode());
    const auto accepted = orlen::ServiceRequestPacket::SendTyped(request);
    if (!accepted) return;  // the sender has told the subscriber already
    const std::string name = BusinessName();
    // The result is checked before the state, so a refused request is reported as failed whatever
    // state it carries.
    if (accepted->Result() != pelcor::PelcorResultCode::Success) {
        common::MessageHelper::Show(texts::kFailureTitle, name + std::string(texts::kRefusedAfter),
                                    texts::kOkButton);
        return;
    }
    switch (accepted->AcceptState()) {
        case pelcor::PelcorAcceptState::Granted:
            common::MessageHelper::Show(texts::kAcceptTitle, name + std::string(texts::kGrantedAfter),
                                        texts::kOkButton);
            break;
        case pelcor::PelcorAcceptState::Pending:
            common::MessageHelper::Show(
                texts::kAcceptTitle,
                std::string(texts::kPendingBefore) + name + std::string(texts::kPendingAfter),
                texts::kOkButton);
            break;
        // Any state but Granted and Pending reads as a failure; a new enumerator would show the
        // refusal text until it gets its own case.
        default:
            common::MessageHelper::Show(texts::kFailureTitle, name + std::string(texts::kRefusedAfter),
                                        texts::kOkButton);
            break;
    }
}

// The default number is written into the business record, which keeps it for the next time.
void BusinessAcceptAction::SendBySms() {
    // A ranking record alone is not enough for the SMS path: without a Business nothing is sent.
    if (!Business) return;
    if (Business->SubArea().empty()) Business->SetSubArea(std::string(texts::kDefaultSmsNumber));
    common::SmsHelper::Send(Owner(), Business->SubArea(), Business->Area());
}

}  // namespace application
