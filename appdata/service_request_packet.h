#pragma once

#include <memory>

#include "protocol/pelcor_message.h"

namespace kavrin::pova::orlen {

// The one way a request reaches the service. Send posts the request's bytes to the service
// address of the settings, waits for the answer or the time-out, tells the user about a
// failure, tries once more at the fallback address when one is set, and answers the typed
// response, or none. It blocks its caller: a screen (main thread) or a background thread.
//
// Each attempt is an exchange of its own (HTTP client, watchdog, flags), so whatever the
// exchange of an abandoned attempt still does cannot reach the next one. Nothing that goes
// wrong inside leaves Send as an error: failures are logged and give none.
class ServiceRequestPacket {
public:
    ServiceRequestPacket() = delete;

    // The typed response of the request's operation, or none. The request's device
    // identifier is filled in when empty.
    static std::unique_ptr<pelcor::PelcorResponse> Send(pelcor::PelcorRequest& request);

    // Reachability queries; always false (nothing depends on it).
    static bool CheckNetwork();
    // Asks the service for its addresses and keeps them in the settings.
    static bool SendOperation06();
};

}  // namespace kavrin::pova::orlen
