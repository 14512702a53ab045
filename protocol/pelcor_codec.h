#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "protocol/pelcor_enums.h"

namespace kavrin::pova::pelcor {

class PelcorRequest;
class PelcorResponse;

// One of the 24 operations: its command name, its short title (empty for operations 22 to 24)
// and the constructors of its request and response classes.
struct PelcorOperation {
    std::string_view command;
    std::string_view title;
    std::unique_ptr<PelcorRequest> (*newRequest)();
    std::unique_ptr<PelcorResponse> (*newResponse)();
};

// The protocol's operations, code tables and the response factory. Stateless; the lookup tables are built
// on first use and kept for the process.
//
// Format operations raise std::runtime_error for a value outside their table, parse
// operations for a text outside it (codes match exactly: letter case and blanks count). The
// text operations never fail.
class PelcorCodec {
public:
    PelcorCodec() = delete;

    // The 24 operations, in operation order (operation n is entry n - 1).
    static std::span<const PelcorOperation> Operations();

    static std::string FormatResultCode(PelcorResultCode result);
    static PelcorResultCode ParseResultCode(std::string_view code);

    // States 0 to 7 share the result codes 0 to 7; NotSet (8) is written as result 10's code.
    static std::string FormatLoginState(PelcorLoginState state);
    static PelcorLoginState ParseLoginState(std::string_view code);
    static std::string LoginStateText(PelcorLoginState state);

    // Codes 0 to 4 share the result codes 0 to 4; NotSet (5) is written as result 10's code.
    static std::string FormatAppointmentCode(PelcorAppointmentCode code);
    static PelcorAppointmentCode ParseAppointmentCode(std::string_view code);
    static std::string AppointmentCodeText(PelcorAppointmentCode code);

    // The title of the operation whose request command is `commandName`; the empty text for
    // every other name.
    static std::string CommandTitle(std::string_view commandName);

    // The reply name of a request command: the command followed by the response suffix.
    static std::string ResponseName(std::string_view commandName);

    // The response factory: the typed response whose reply name is `reply`'s command name,
    // decoded from `body` (the same bytes `reply` was decoded from). Raises std::runtime_error
    // for a name that is no reply name (the empty name included); a decoding error passes out
    // unchanged.
    static std::unique_ptr<PelcorResponse> CreateResponse(const PelcorResponse& reply,
                                                          std::span<const std::uint8_t> body);
    // The typed response of a reply name, freshly constructed; nullptr for any other name.
    static std::unique_ptr<PelcorResponse> NewResponse(std::string_view responseName);
};

}  // namespace kavrin::pova::pelcor
