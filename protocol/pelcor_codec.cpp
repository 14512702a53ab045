/*
 * Turns the protocol's enumeration values into three-character wire codes and back, and picks the
 * typed response object for a received reply. Each enumeration has a small table of indexes into
 * codes::kResults: formatting reads it forwards, parsing goes through a map built from it in
 * reverse. The operation table drives the rest: titles are found by command, response constructors
 * by command plus suffix. A reply takes two passes: a generic decoding supplies the command name,
 * then CreateResponse builds the matching class and decodes the same bytes again.
 */
#include "protocol/pelcor_codec.h"

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "protocol/texts.h"

namespace kavrin::pova::pelcor {

namespace {

using CodeMap = std::unordered_map<std::string_view, int>;

// The result code of each value 0 .. N-1 in `resultOfValue`.
template <std::size_t N>
CodeMap BuildMap(const std::array<int, N>& resultOfValue) {
    // Keys are views into codes::kResults, which has static storage, so the map may outlive this
    // call. Entries of `resultOfValue` must lie in 0 to 10, as the index is not checked here.
    // emplace keeps the first of two equal keys, so a result index listed twice would leave the
    // later value impossible to parse. In the appointment table, value 5 holds 10, which stores
    // "---" with 5.
    CodeMap map;
    for (std::size_t value = 0; value < N; ++value) {
        map.emplace(codes::kResults[static_cast<std::size_t>(resultOfValue[value])], static_cast<int>(value));
    }
    return map;
}

// Login states 0 to 7 use result codes 0 to 7, NotSet result 10's; appointment codes 0 to 4
// use result codes 0 to 4, NotSet result 10's.
constexpr std::array<int, 11> kResultOfResult = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// The position is the enumeration value, the entry its result index: NotSet is value 8 with entry
// 10, so it is written as "---". With 8 and 9 absent, "008" and "009" do not parse as login
// states.
constexpr std::array<int, 9> kResultOfLoginState = {0, 1, 2, 3, 4, 5, 6, 7, 10};
// Entry 10 follows 4 directly, so "005" is a result code and a login state but no appointment
// code.
constexpr std::array<int, 6> kResultOfAppointment = {0, 1, 2, 3, 4, 10};

// Copies both views into its own message before throwing, so a caller may pass a temporary such as
// std::to_string(value). Format and Parse rely on it not returning: they index or dereference
// right after the call.
[[noreturn]] void Fail(std::string_view lead, std::string_view value) {
    std::string message(lead);
    message += value;
    message += texts::kCodeTail;
    throw std::runtime_error(message);
}

// Two lookups: value to result index, then index to code. Login state 8 reads entry 10 and gives
// "---".
template <std::size_t N>
std::string Format(const std::array<int, N>& resultOfValue, std::int32_t value, std::string_view lead) {
    // The test runs on the signed value before the cast to std::size_t; cast first, -1 would
    // become a huge index. The bound is the table's own size, so login states end at 8 and
    // appointment codes at 5.
    if (value < 0 || value >= static_cast<std::int32_t>(N)) Fail(lead, std::to_string(value));
    return std::string(
        codes::kResults[static_cast<std::size_t>(resultOfValue[static_cast<std::size_t>(value)])]);
}

// The map decides what a code means: "---" gives 10 from the result map, 8 from the login map and
// 5 from the appointment map. Callers cast the number straight to their enumeration, so the map
// must come from that enumeration's table.
int Parse(const CodeMap& map, std::string_view code, std::string_view lead) {
    auto found = map.find(code);
    if (found == map.end()) Fail(lead, code);
    return found->second;
}

// The return type is already the base pointer, so the address of each instance fits the function
// pointers of PelcorOperation. Each call makes a new object that the caller owns.
template <class Message, class Base>
std::unique_ptr<Base> Make() {
    return std::make_unique<Message>();
}

// Holds constructors as function addresses, not objects, which lets the whole table be constexpr.
template <class Request, class Response>
constexpr PelcorOperation Operation(std::string_view command, std::string_view title = {}) {
    return {command, title, Make<Request, PelcorRequest>, Make<Response, PelcorResponse>};
}

// Entry n - 1 must stay operation n, so a new operation goes at the end. The title and reply-name
// maps are filled from this table and need no change of their own, but commands must differ: those
// maps keep the first of two equal names.
constexpr PelcorOperation kOperations[] = {
    Operation<PelcorOperation01Request, PelcorOperation01Response>(commands::kCheckConnection,
                                                                   texts::kTitleCheckConnection),
    Operation<PelcorStartupCheckRequest, PelcorStartupCheckResponse>(commands::kStartupCheck,
                                                                     texts::kTitleStartupCheck),
    Operation<PelcorSmsBusinessUnsubscribeRequest, PelcorSmsBusinessUnsubscribeResponse>(
        commands::kUnsubscribeSmsBusiness, texts::kTitleUnsubscribeSmsBusiness),
    Operation<PelcorBusinessAcceptRequest, PelcorBusinessAcceptResponse>(commands::kAcceptBusiness,
                                                                         texts::kTitleAcceptBusiness),
    Operation<PelcorPopedomConfirmRequest, PelcorPopedomConfirmResponse>(commands::kConfirmAuthorization,
                                                                         texts::kTitleConfirmAuthorization),
    Operation<PelcorOperation06Request, PelcorOperation06Response>(commands::kGetServiceAddress,
                                                                   texts::kTitleGetServiceAddress),
    Operation<PelcorSuggestSubmitRequest, PelcorSuggestSubmitResponse>(commands::kSubmitSuggestion,
                                                                       texts::kTitleSubmitSuggestion),
    Operation<PelcorOperation08Request, PelcorOperation08Response>(commands::kGetFeatureFlags,
                                                                   texts::kTitleGetFeatureFlags),
    Operation<PelcorLoginNumberRequest, PelcorLoginNumberResponse>(commands::kCheckLoginNumber,
                                                                   texts::kTitleCheckLoginNumber),
    Operation<PelcorHallQueueRequest, PelcorHallQueueResponse>(commands::kQueryHallQueue,
                                                               texts::kTitleQueryHallQueue),
    Operation<PelcorHallAppointmentRequest, PelcorHallAppointmentResponse>(commands::kBookHallAppointment,
                                                                           texts::kTitleBookHallAppointment),
    Operation<PelcorUpdateCheckRequest, PelcorUpdateCheckResponse>(commands::kCheckDataUpdate,
                                                                   texts::kTitleCheckDataUpdate),
    Operation<PelcorBillDetailRequest, PelcorBillDetailResponse>(commands::kQueryBillDetail,
                                                                 texts::kTitleQueryBillDetail),
    Operation<PelcorMyBusinessListRequest, PelcorMyBusinessListResponse>(commands::kListMyBusinesses,
                                                                         texts::kTitleListMyBusinesses),
    Operation<PelcorMySmsBusinessListRequest, PelcorMySmsBusinessListResponse>(
        commands::kListMySmsBusinesses, texts::kTitleListMySmsBusinesses),
    Operation<PelcorFeeInfoRequest, PelcorFeeInfoResponse>(commands::kQueryFeeInfo,
                                                           texts::kTitleQueryFeeInfo),
    Operation<PelcorIntegralRequest, PelcorIntegralResponse>(commands::kQueryPoints,
                                                             texts::kTitleQueryPoints),
    Operation<PelcorClientLoginRequest, PelcorClientLoginResponse>(commands::kClientLogin,
                                                                   texts::kTitleClientLogin),
    Operation<PelcorPackageInfoRequest, PelcorPackageInfoResponse>(commands::kQueryPackageInfo,
                                                                   texts::kTitleQueryPackageInfo),
    Operation<PelcorFeeUseListRequest, PelcorFeeUseListResponse>(commands::kListFeeUsage,
                                                                 texts::kTitleListFeeUsage),
    Operation<PelcorNoticeListRequest, PelcorNoticeListResponse>(commands::kListNotices,
                                                                 texts::kTitleListNotices),
    Operation<PelcorNoticeDetailRequest, PelcorNoticeDetailResponse>(commands::kGetNoticeDetail),
    Operation<PelcorZumoraDetailRequest, PelcorZumoraDetailResponse>(commands::kGetZumoraDetail),
    Operation<PelcorOperation24Request, PelcorOperation24Response>(commands::kSendZumoraFeedback),
};

// Reply name → its operation.
const std::unordered_map<std::string, const PelcorOperation*>& OperationsByReplyName() {
    // Built once, on the first call; C++ makes this initialization thread-safe. The keys are owned
    // strings because ResponseName returns a temporary that a view would outlive, while the
    // pointers stay valid because kOperations has static storage.
    static const std::unordered_map<std::string, const PelcorOperation*> map = [] {
        std::unordered_map<std::string, const PelcorOperation*> byName;
        for (const PelcorOperation& operation : kOperations) {
            byName.emplace(PelcorCodec::ResponseName(operation.command), &operation);
        }
        return byName;
    }();
    return map;
}

}  // namespace

std::string PelcorCodec::FormatResultCode(PelcorResultCode result) {
    return Format(kResultOfResult, static_cast<std::int32_t>(result), texts::kFormatResultLead);
}

PelcorResultCode PelcorCodec::ParseResultCode(std::string_view code) {
    // Each parse function has its own map, filled on its first call and only read afterwards.
    static const CodeMap map = BuildMap(kResultOfResult);
    return static_cast<PelcorResultCode>(Parse(map, code, texts::kParseResultLead));
}

std::string PelcorCodec::FormatLoginState(PelcorLoginState state) {
    return Format(kResultOfLoginState, static_cast<std::int32_t>(state), texts::kFormatLoginStateLead);
}

PelcorLoginState PelcorCodec::ParseLoginState(std::string_view code) {
    static const CodeMap map = BuildMap(kResultOfLoginState);
    return static_cast<PelcorLoginState>(Parse(map, code, texts::kParseLoginStateLead));
}

// Takes values outside the text table, negative ones included, to one fallback text instead of
// raising as FormatLoginState does.
std::string PelcorCodec::LoginStateText(PelcorLoginState state) {
    const auto value = static_cast<std::int32_t>(state);
    if (value >= 0 && value < static_cast<std::int32_t>(texts::kLoginStates.size())) {
        return std::string(texts::kLoginStates[static_cast<std::size_t>(value)]);
    }
    return std::string(texts::kLoginStateOther);
}

std::string PelcorCodec::FormatAppointmentCode(PelcorAppointmentCode code) {
    return Format(kResultOfAppointment, static_cast<std::int32_t>(code), texts::kFormatAppointmentLead);
}

PelcorAppointmentCode PelcorCodec::ParseAppointmentCode(std::string_view code) {
    static const CodeMap map = BuildMap(kResultOfAppointment);
    return static_cast<PelcorAppointmentCode>(Parse(map, code, texts::kParseAppointmentLead));
}

// Same scheme as LoginStateText with its own table and fallback, so a value such as -3 still gives
// a text to show.
std::string PelcorCodec::AppointmentCodeText(PelcorAppointmentCode code) {
    const auto value = static_cast<std::int32_t>(code);
    if (value >= 0 && value < static_cast<std::int32_t>(texts::kAppointmentCodes.size())) {
        return std::string(texts::kAppointmentCodes[static_cast<std::size_t>(value)]);
    }
    return std::string(texts::kAppointmentOther);
}

std::span<const PelcorOperation> PelcorCodec::Operations() {
    return kOperations;
}

// Operations 22 to 24 are in the map with an empty title, so their result looks the same as that
// of an unknown name. The views in the map refer to constants and need no copies.
std::string PelcorCodec::CommandTitle(std::string_view commandName) {
    static const std::unordered_map<std::string_view, std::string_view> map = [] {
        std::unordered_map<std::string_view, std::string_view> titles;
        for (const PelcorOperation& operation : kOperations)
            titles.emplace(operation.command, operation.title);
        return titles;
    }();
    auto found = map.find(commandName);
    return found != map.end() ? std::string(found->second) : std::string();
}

// Does not check that the command exists: an empty name gives "Reply", which NewResponse then does
// not find.
std::string PelcorCodec::ResponseName(std::string_view commandName) {
    std::string name(commandName);
    name += commands::kResponseSuffix;
    return name;
}

std::unique_ptr<PelcorResponse> PelcorCodec::NewResponse(std::string_view responseName) {
    const auto& operations = OperationsByReplyName();
    // The map is keyed by std::string with the default hash, which cannot look up a view, hence
    // the copy.
    auto found = operations.find(std::string(responseName));
    return found != operations.end() ? found->second->newResponse() : nullptr;
}

std::unique_ptr<PelcorResponse> PelcorCodec::CreateResponse(const PelcorResponse& reply,
                                                            std::span<const std::uint8_t> body) {
    // The name comes from the generic reply, and an unknown one is refused before `body` is
    // touched.
    std::unique_ptr<PelcorResponse> response = NewResponse(reply.CommandName());
    if (response == nullptr) throw std::runtime_error(std::string(texts::kUnknownResponse));
    // If decoding throws, the unique_ptr frees the half-filled response on the way out.
    response->FromBytes(body);
    return response;
}

}  // namespace kavrin::pova::pelcor
