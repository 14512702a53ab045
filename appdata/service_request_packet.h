#pragma once

#include <memory>

#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_message.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"

namespace kavrin::pova::orlen {

// The one way a request reaches the service. Send posts the request's bytes to the service
// address of the settings, waits for the answer or the time-out, tells the user about a
// failure, tries once more at the fallback address when one is set, and answers the typed
// response, or none. It blocks its caller: a screen (main thread) or a background thread.
//
// Each attempt is an exchange of its own (HTTP client, watchdog, flags), so whatever the
// exchange of an abandoned attempt still does cannot reach the next one. Nothing that goes
// wrong inside leaves Send as an error: failures are logged and give none.
//
// The user hears of one Send once it has ended, whichever thread asked and however many
// attempts it took: at most one failure or error-result alert and, on top of it, at most one
// data-error alert saying why a reply was unusable.
class ServiceRequestPacket {
public:
    ServiceRequestPacket() = delete;

    // The typed response of the request's operation, or none. The request's device
    // identifier is filled in when empty. A quit the person asked for (platform::QuitRequest)
    // ends it as CancelAll ends it: none at once, no second attempt, nobody told.
    static std::unique_ptr<pelcor::PelcorResponse> Send(pelcor::PelcorRequest& request);
    // Send for an operation's request class: the reply as the class's Response type, or none.
    // A reply of another operation is none as well, told as Send tells a reply it cannot type:
    // a log line and the data-error alert (none for the start-up check).
    template <class Request>
    static std::unique_ptr<typename Request::Response> SendTyped(Request& request) {
        using Response = typename Request::Response;
        std::unique_ptr<pelcor::PelcorResponse> reply =
            SendAccepting(request, [](const pelcor::PelcorResponse& candidate) {
                return dynamic_cast<const Response*>(&candidate) != nullptr;
            });
        return std::unique_ptr<Response>(static_cast<Response*>(reply.release()));
    }

    // The process is ending: every exchange under way ends at once as a failed one, and every
    // later Send gives none at once. Neither asks the service again nor tells the user. Once a
    // Send that was under way has returned, nothing of its exchange runs any more. Any thread.
    static void CancelAll();
    // Lets requests through again after CancelAll (tests that start the application again).
    static void Reopen();

    // Reachability queries; always false (nothing depends on it).
    static bool CheckNetwork();
    // Asks the service for its addresses and keeps them in the settings.
    static bool SendOperation06();

private:
    using Acceptance = bool (*)(const pelcor::PelcorResponse&);
    // Send, for a reply that `accepts` takes (any without it): one that it refuses is none,
    // logged and told as a reply Send cannot type.
    static std::unique_ptr<pelcor::PelcorResponse> SendAccepting(pelcor::PelcorRequest& request,
                                                                 Acceptance accepts);
};

}  // namespace kavrin::pova::orlen
