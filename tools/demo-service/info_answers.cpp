// Customer care: suggestions (07), the notice list (21), notice and recommended-service details
// (22, 23) and feedback on a recommended service (24).
#include "foundation/common/kavrin_format.h"
#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "tools/demo-service/answers.h"
#include "tools/demo-service/suggestion_book.h"

namespace halvex::demo {

namespace pelcor = kavrin::pova::pelcor;

namespace {

// Carries the id, the title and the short detail. The full text is left out here and comes with
// the detail answers.
pelcor::PelcorNoticeItem ItemOf(const texts::InfoItem& info) {
    pelcor::PelcorNoticeItem item;
    item.SetId(std::string(info.id));
    item.SetItemText1(std::string(info.title));
    item.SetItemText2(std::string(info.detail));
    return item;
}

// Serves both detail commands: the reply type needs SetTitle and SetBody, and the array may have
// any size. The first item with exactly this id is taken; an id that matches none gives a
// kNotFound failure under the caller's command name.
template <class R, std::size_t N>
Reply Detail(const std::array<texts::InfoItem, N>& items, const std::string& id, std::string_view command) {
    for (const texts::InfoItem& info : items) {
        if (info.id != id) continue;
        auto reply = std::make_unique<R>();
        reply->SetResult(pelcor::PelcorResultCode::Success);
        reply->SetTitle(std::string(info.title));
        reply->SetBody(std::string(info.text));
        return reply;
    }
    return FailureReply(command, failures::kNotFound, texts::kNotFound);
}

}  // namespace

// Recorded with the time and the contact number as given (it may be empty).
Reply AnswerSuggestion(const Request& request, AnswerContext& context) {
    const auto& suggestion = As<pelcor::PelcorSuggestSubmitRequest>(request);
    // A text of only spaces, tabs and line breaks counts as empty. The check comes before Record,
    // so a refused suggestion leaves no entry.
    if (suggestion.SuggestionText().find_first_not_of(" \t\r\n") == std::string::npos)
        return FailureReply(request.CommandName(), failures::kMissingValue, texts::kEmptySuggestion);
    // The text is recorded as sent, with its outer blanks and line breaks.
    context.suggestions.Record({kavrin::KavrinFormat::TimeStampText(context.now), suggestion.ContactNumber(),
                                suggestion.SuggestionText()});
    auto reply = std::make_unique<pelcor::PelcorSuggestSubmitResponse>();
    reply->SetResult(pelcor::PelcorResultCode::Success);
    reply->SetMessageText(std::string(texts::kSuggestionThanks));
    return reply;
}

// One reply carries both lists, each in the order of its array, so an item's position in the reply
// is its index there.
Reply AnswerNoticeList(const Request&, AnswerContext&) {
    auto reply = std::make_unique<pelcor::PelcorNoticeListResponse>();
    reply->SetResult(pelcor::PelcorResultCode::Success);
    for (const texts::InfoItem& notice : texts::kNotices) reply->AddNotice(ItemOf(notice));
    for (const texts::InfoItem& service : texts::kZumoraItems) reply->AddZumora(ItemOf(service));
    return reply;
}

// Looks among the notices only; the id of a recommended service has its own command.
Reply AnswerNoticeDetail(const Request& request, AnswerContext&) {
    return Detail<pelcor::PelcorNoticeDetailResponse>(
        texts::kNotices, As<pelcor::PelcorNoticeDetailRequest>(request).NoticeId(), request.CommandName());
}

// The same search over the recommended services.
Reply AnswerZumoraDetail(const Request& request, AnswerContext&) {
    return Detail<pelcor::PelcorZumoraDetailResponse>(
        texts::kZumoraItems, As<pelcor::PelcorZumoraDetailRequest>(request).ZumoraId(),
        request.CommandName());
}

// Replies Success to any feedback; the values of the request are neither read nor kept.
Reply AnswerZumoraFeedback(const Request&, AnswerContext&) {
    auto reply = std::make_unique<pelcor::PelcorOperation24Response>();
    reply->SetResult(pelcor::PelcorResultCode::Success);
    return reply;
}

}  // namespace halvex::demo
