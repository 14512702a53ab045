#include "protocol/pelcor_codec.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_responses.h"
#include "protocol/texts.h"

namespace kavrin::pova::pelcor {

const EnumType& EnumTypeOf(PelcorResultCode) {
    static const EnumType type("PelcorResultCode", {{"Success", 0},
                                                    {"Error1", 1},
                                                    {"Error2", 2},
                                                    {"Error3", 3},
                                                    {"Error4", 4},
                                                    {"Error5", 5},
                                                    {"Error6", 6},
                                                    {"Error7", 7},
                                                    {"Error8", 8},
                                                    {"Error9", 9},
                                                    {"NotSet", 10}});
    return type;
}

const EnumType& EnumTypeOf(PelcorLoginState) {
    static const EnumType type("PelcorLoginState", {{"Accepted", 0},
                                                    {"WrongPassword", 1},
                                                    {"UnknownNumber", 2},
                                                    {"OtherArea", 3},
                                                    {"NumberSuspended", 4},
                                                    {"AccountLocked", 5},
                                                    {"TooManyAttempts", 6},
                                                    {"ServiceUnavailable", 7},
                                                    {"NotSet", 8}});
    return type;
}

const EnumType& EnumTypeOf(PelcorAppointmentCode) {
    static const EnumType type("PelcorAppointmentCode", {{"Success", 0},
                                                         {"AlreadyBooked", 1},
                                                         {"HallFull", 2},
                                                         {"HallUnavailable", 3},
                                                         {"BusinessUnavailable", 4},
                                                         {"NotSet", 5}});
    return type;
}

const EnumType& EnumTypeOf(PelcorLoginMode) {
    static const EnumType type("PelcorLoginMode", {{"Primary", 1}, {"Secondary", 2}});
    return type;
}

namespace {

// Members named by the code table, value by value from 0.
template <std::size_t N>
std::vector<std::pair<std::string, std::int64_t>> MembersOf(const std::array<std::string_view, N>& names) {
    std::vector<std::pair<std::string, std::int64_t>> members;
    for (std::size_t value = 0; value < N; ++value) {
        members.emplace_back(std::string(names[value]), static_cast<std::int64_t>(value));
    }
    return members;
}

}  // namespace

const EnumType& EnumTypeOf(PelcorAcceptState) {
    static const EnumType type("PelcorAcceptState", MembersOf(codes::kAcceptStateNames));
    return type;
}

const EnumType& EnumTypeOf(PelcorHallQueueState) {
    static const EnumType type("PelcorHallQueueState", MembersOf(codes::kHallQueueStateNames));
    return type;
}

const EnumType& EnumTypeOf(PelcorFeeInfoKind) {
    static const EnumType type("PelcorFeeInfoKind", MembersOf(codes::kFeeInfoKindNames));
    return type;
}

namespace {

using CodeMap = std::unordered_map<std::string_view, int>;

// The result code of each value 0 .. N-1 in `resultOfValue`.
template <std::size_t N>
CodeMap BuildMap(const std::array<int, N>& resultOfValue) {
    CodeMap map;
    for (std::size_t value = 0; value < N; ++value) {
        map.emplace(codes::kResults[static_cast<std::size_t>(resultOfValue[value])], static_cast<int>(value));
    }
    return map;
}

// Login states 0 to 7 use result codes 0 to 7, NotSet result 10's; appointment codes 0 to 4
// use result codes 0 to 4, NotSet result 10's.
constexpr std::array<int, 11> kResultOfResult = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr std::array<int, 9> kResultOfLoginState = {0, 1, 2, 3, 4, 5, 6, 7, 10};
constexpr std::array<int, 6> kResultOfAppointment = {0, 1, 2, 3, 4, 10};

[[noreturn]] void Fail(std::string_view lead, std::string_view value) {
    std::string message(lead);
    message += value;
    message += texts::kCodeTail;
    throw std::runtime_error(message);
}

template <std::size_t N>
std::string Format(const std::array<int, N>& resultOfValue, std::int32_t value, std::string_view lead) {
    if (value < 0 || value >= static_cast<std::int32_t>(N)) Fail(lead, std::to_string(value));
    return std::string(
        codes::kResults[static_cast<std::size_t>(resultOfValue[static_cast<std::size_t>(value)])]);
}

int Parse(const CodeMap& map, std::string_view code, std::string_view lead) {
    auto found = map.find(code);
    if (found == map.end()) Fail(lead, code);
    return found->second;
}

using ResponseMaker = std::function<std::unique_ptr<PelcorResponse>()>;

template <class Response>
ResponseMaker Maker() {
    return [] { return std::make_unique<Response>(); };
}

// Reply name → constructor of its response class.
const std::unordered_map<std::string, ResponseMaker>& Responses() {
    static const std::unordered_map<std::string, ResponseMaker> responses = [] {
        const std::array<ResponseMaker, 24> makers = {
            Maker<PelcorOperation01Response>(),
            Maker<PelcorStartupCheckResponse>(),
            Maker<PelcorSmsBusinessUnsubscribeResponse>(),
            Maker<PelcorBusinessAcceptResponse>(),
            Maker<PelcorPopedomConfirmResponse>(),
            Maker<PelcorOperation06Response>(),
            Maker<PelcorSuggestSubmitResponse>(),
            Maker<PelcorOperation08Response>(),
            Maker<PelcorLoginNumberResponse>(),
            Maker<PelcorHallQueueResponse>(),
            Maker<PelcorHallAppointmentResponse>(),
            Maker<PelcorUpdateCheckResponse>(),
            Maker<PelcorBillDetailResponse>(),
            Maker<PelcorMyBusinessListResponse>(),
            Maker<PelcorMySmsBusinessListResponse>(),
            Maker<PelcorFeeInfoResponse>(),
            Maker<PelcorIntegralResponse>(),
            Maker<PelcorClientLoginResponse>(),
            Maker<PelcorPackageInfoResponse>(),
            Maker<PelcorFeeUseListResponse>(),
            Maker<PelcorNoticeListResponse>(),
            Maker<PelcorNoticeDetailResponse>(),
            Maker<PelcorZumoraDetailResponse>(),
            Maker<PelcorOperation24Response>(),
        };
        std::unordered_map<std::string, ResponseMaker> map;
        for (std::size_t i = 0; i < makers.size(); ++i) {
            map.emplace(PelcorCodec::ResponseName(commands::kAll[i]), makers[i]);
        }
        return map;
    }();
    return responses;
}

}  // namespace

std::string PelcorCodec::FormatResultCode(PelcorResultCode result) {
    return Format(kResultOfResult, static_cast<std::int32_t>(result), texts::kFormatResultLead);
}

PelcorResultCode PelcorCodec::ParseResultCode(std::string_view code) {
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

std::string PelcorCodec::AppointmentCodeText(PelcorAppointmentCode code) {
    const auto value = static_cast<std::int32_t>(code);
    if (value >= 0 && value < static_cast<std::int32_t>(texts::kAppointmentCodes.size())) {
        return std::string(texts::kAppointmentCodes[static_cast<std::size_t>(value)]);
    }
    return std::string(texts::kAppointmentOther);
}

std::string PelcorCodec::CommandTitle(std::string_view commandName) {
    static const CodeMap map = [] {
        CodeMap titles;
        for (std::size_t i = 0; i < texts::kCommandTitles.size(); ++i) {
            titles.emplace(commands::kAll[i], static_cast<int>(i));
        }
        return titles;
    }();
    auto found = map.find(commandName);
    return found != map.end() ? std::string(texts::kCommandTitles[static_cast<std::size_t>(found->second)])
                              : std::string();
}

std::string PelcorCodec::ResponseName(std::string_view commandName) {
    std::string name(commandName);
    name += commands::kResponseSuffix;
    return name;
}

std::unique_ptr<PelcorResponse> PelcorCodec::NewResponse(std::string_view responseName) {
    const auto& responses = Responses();
    auto found = responses.find(std::string(responseName));
    return found != responses.end() ? found->second() : nullptr;
}

std::unique_ptr<PelcorResponse> PelcorCodec::CreateResponse(const PelcorResponse& reply,
                                                            std::span<const std::uint8_t> body) {
    std::unique_ptr<PelcorResponse> response = NewResponse(reply.CommandName());
    if (response == nullptr) throw std::runtime_error(std::string(texts::kUnknownResponse));
    response->FromBytes(body);
    return response;
}

}  // namespace kavrin::pova::pelcor
