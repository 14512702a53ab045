// Logging in: the login (18), the authorisation confirmation (05) and the SMS code request (09).
// A login is decided by its state; the result says only that the service could decide it. A
// number of another area is told so before anything else is checked.
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "tools/demo-service/answers.h"

namespace halvex::demo {

namespace pelcor = kavrin::pova::pelcor;
using pelcor::PelcorLoginState;

namespace {

// Accepted for a number that may log in here.
PelcorLoginState NumberState(const SubscriberState* subscriber) {
    if (subscriber == nullptr) return PelcorLoginState::UnknownNumber;
    if (subscriber->facts->areaCode != kHomeAreaCode) return PelcorLoginState::OtherArea;
    return PelcorLoginState::Accepted;
}

// The service password in the primary mode, the SMS login code in the other.
PelcorLoginState Check(const pelcor::PelcorLoginRequest& login, AnswerContext& context) {
    const SubscriberState* subscriber = context.world.Find(login.UserNumber());
    if (const PelcorLoginState state = NumberState(subscriber); state != PelcorLoginState::Accepted)
        return state;
    const std::string_view expected = login.LoginMode() == pelcor::PelcorLoginMode::Primary
                                          ? subscriber->facts->password
                                          : subscriber->facts->smsCode;
    return login.Password() == expected ? PelcorLoginState::Accepted : PelcorLoginState::WrongPassword;
}

template <class R>
Reply Decided(PelcorLoginState state) {
    auto reply = std::make_unique<R>();
    reply->SetResult(pelcor::PelcorResultCode::Success);
    reply->SetLoginState(state);
    return reply;
}

}  // namespace

Reply AnswerClientLogin(const Request& request, AnswerContext& context) {
    return Decided<pelcor::PelcorClientLoginResponse>(
        Check(As<pelcor::PelcorClientLoginRequest>(request), context));
}

Reply AnswerConfirmAuthorization(const Request& request, AnswerContext& context) {
    return Decided<pelcor::PelcorPopedomConfirmResponse>(
        Check(As<pelcor::PelcorPopedomConfirmRequest>(request), context));
}

// The code is fixed per subscriber; it is "sent", never written to the log.
Reply AnswerCheckLoginNumber(const Request& request, AnswerContext& context) {
    const auto& check = As<pelcor::PelcorLoginNumberRequest>(request);
    const PelcorLoginState state = NumberState(context.world.Find(check.UserNumber()));
    if (state != PelcorLoginState::Accepted) return Decided<pelcor::PelcorLoginNumberResponse>(state);
    context.note = std::string(texts::kCodeSent) + " " + MaskedNumber(check.UserNumber());
    return Decided<pelcor::PelcorLoginNumberResponse>(PelcorLoginState::Accepted);
}

}  // namespace halvex::demo
