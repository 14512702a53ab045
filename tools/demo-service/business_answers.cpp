// Businesses: the subscribed lists (14, 15), online orders (04) and the online cancellation of an
// SMS business (03). An order the service accepts joins the subscribed lists at once; a
// cancelled one leaves them for the subscriber's history.
#include <algorithm>

#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "tools/demo-service/answers.h"

namespace halvex::demo {

namespace pelcor = kavrin::pova::pelcor;
using pelcor::PelcorAcceptState;

namespace {

bool Holds(const std::vector<Subscription>& list, std::string_view code) {
    return std::any_of(list.begin(), list.end(), [&](const Subscription& s) { return s.code == code; });
}

// An order is answered (result Success) with its state and why. A refusal gives its reason as the
// reply's message too, as a failure does; the log line names the state and the reason.
Reply Accept(PelcorAcceptState state, std::string_view text, AnswerContext& context) {
    auto reply = std::make_unique<pelcor::PelcorBusinessAcceptResponse>();
    reply->SetResult(pelcor::PelcorResultCode::Success);
    reply->SetAcceptState(state);
    reply->SetOutcomeText(std::string(text));
    if (state == PelcorAcceptState::Refused) reply->SetMessageText(std::string(text));
    context.note = pelcor::MemberName(state) + " " + std::string(text);
    return reply;
}

}  // namespace

// Refused: a code the catalogue lacks, a business that is not offered online, or one already
// held. Pending: a plan, which changes next month. Accepted: everything else, which joins the SMS
// list (news and music by text message) or the business list.
Reply AnswerAcceptBusiness(const Request& request, AnswerContext& context) {
    const auto& order = As<pelcor::PelcorBusinessAcceptRequest>(request);
    SubscriberState* subscriber = context.world.Find(order.UserNumber());
    if (subscriber == nullptr) return UnknownSubscriber(request.CommandName());
    const std::string& code = order.BusinessCode();
    const texts::Business* business = DemoWorld::FindBusiness(code);
    if (business == nullptr) return Accept(PelcorAcceptState::Refused, texts::kUnknownBusiness, context);
    if (!business->online) return Accept(PelcorAcceptState::Refused, texts::kNotOnline, context);
    if (Holds(subscriber->businesses, code) || Holds(subscriber->smsBusinesses, code))
        return Accept(PelcorAcceptState::Refused, texts::kAlreadySubscribed, context);
    if (business->category == texts::kPendingCategory)
        return Accept(PelcorAcceptState::Pending, texts::kPending, context);

    auto& list =
        DemoWorld::IsSmsCategory(business->category) ? subscriber->smsBusinesses : subscriber->businesses;
    list.push_back(Subscription::Of(*business, code, context.now.ToString("yyyyMMdd")));
    context.worldChanged = true;
    return Accept(PelcorAcceptState::Granted, texts::kAccepted, context);
}

Reply AnswerMyBusinesses(const Request& request, AnswerContext& context) {
    const auto& query = As<pelcor::PelcorMyBusinessListRequest>(request);
    const SubscriberState* subscriber = context.world.Find(query.UserNumber());
    if (subscriber == nullptr) return UnknownSubscriber(request.CommandName());
    auto reply = std::make_unique<pelcor::PelcorMyBusinessListResponse>();
    reply->SetResult(pelcor::PelcorResultCode::Success);
    reply->SetReplyNote(std::string(texts::kMyBusinessNote));
    for (const Subscription& subscription : subscriber->businesses) {
        pelcor::PelcorMyBusinessItem item;
        item.SetBusinessCode(subscription.code);
        item.SetItemText2(subscription.name);
        item.SetItemText3(std::string(DemoWorld::CategoryTitle(subscription.category)));
        item.SetItemText4(subscription.orderDate);
        item.SetFeeText(DemoWorld::FeeText(subscription));
        item.SetFlag(subscription.cancellable);
        reply->AddItem(std::move(item));
    }
    return reply;
}

// The item's identifier and code are the catalogue's code; its type and first SMS text are the
// two further values a cancellation (request 03) carries.
Reply AnswerMySmsBusinesses(const Request& request, AnswerContext& context) {
    const auto& query = As<pelcor::PelcorMySmsBusinessListRequest>(request);
    const SubscriberState* subscriber = context.world.Find(query.UserNumber());
    if (subscriber == nullptr) return UnknownSubscriber(request.CommandName());
    auto reply = std::make_unique<pelcor::PelcorMySmsBusinessListResponse>();
    reply->SetResult(pelcor::PelcorResultCode::Success);
    reply->SetReplyNote(std::string(texts::kMySmsBusinessNote));
    for (const Subscription& subscription : subscriber->smsBusinesses) {
        pelcor::PelcorMySmsBusinessItem item;
        item.SetItemId(subscription.code);
        item.SetBusinessCode(subscription.code);
        item.SetItemType(subscription.category);
        item.SetSmsText1(subscription.code);
        item.SetSmsText2(std::string(DemoWorld::CategoryTitle(subscription.category)));
        item.SetItemText2(subscription.name);
        item.SetItemText3(std::string(texts::kSmsBusinessDetail));
        item.SetItemText4(subscription.orderDate);
        item.SetFeeText(DemoWorld::FeeText(subscription));
        item.SetFlag(subscription.cancellable);
        reply->AddItem(std::move(item));
    }
    return reply;
}

// Cancels by business code. The two further values must be the ones the list gave for it (its
// type and first SMS text): a client that lost them is told so instead of cancelling blindly.
Reply AnswerUnsubscribeSms(const Request& request, AnswerContext& context) {
    const auto& cancel = As<pelcor::PelcorSmsBusinessUnsubscribeRequest>(request);
    SubscriberState* subscriber = context.world.Find(cancel.UserNumber());
    if (subscriber == nullptr) return UnknownSubscriber(request.CommandName());
    if (cancel.BusinessCode().empty() || cancel.SmsValueA().empty() || cancel.SmsValueB().empty())
        return FailureReply(request.CommandName(), failures::kMissingValue, texts::kCancelValuesMissing);
    auto& list = subscriber->smsBusinesses;
    auto found = std::find_if(list.begin(), list.end(), [&](const Subscription& s) {
        return s.code == cancel.BusinessCode() && s.category == cancel.SmsValueA() &&
               s.code == cancel.SmsValueB();
    });
    auto reply = std::make_unique<pelcor::PelcorSmsBusinessUnsubscribeResponse>();
    if (found == list.end() || !found->cancellable) {
        const std::string_view text = found == list.end() ? texts::kNotSubscribed : texts::kNotCancellable;
        reply->SetResult(failures::kNotFound);
        reply->SetMessageText(std::string(text));
        reply->SetOutcomeText(std::string(text));
        return reply;
    }
    found->cancelDate = context.now.ToString("yyyyMMdd");
    subscriber->cancelled.push_back(std::move(*found));
    list.erase(found);
    context.worldChanged = true;
    reply->SetResult(pelcor::PelcorResultCode::Success);
    reply->SetSucceeded(true);
    reply->SetOutcomeText(std::string(texts::kUnsubscribed));
    return reply;
}

}  // namespace halvex::demo
