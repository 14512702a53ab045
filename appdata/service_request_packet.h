#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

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
    ServiceRequestPacket();
    ~ServiceRequestPacket();
    ServiceRequestPacket(const ServiceRequestPacket&) = delete;
    ServiceRequestPacket& operator=(const ServiceRequestPacket&) = delete;

    // The typed response of the request's operation, or none. The request's device
    // identifier is filled in when empty.
    static std::unique_ptr<pelcor::PelcorResponse> Send(pelcor::PelcorRequest& request);

    // One attempt: the generic reply, or none.
    std::unique_ptr<pelcor::PelcorResponse> Run(pelcor::PelcorRequest& request);

    // Reachability queries; always false (nothing depends on it).
    static bool CheckNetwork();
    // Asks the service for its addresses and keeps them in the settings.
    static bool SendOperation06();

    // The raw reply body of the last attempt that received one.
    const std::optional<std::vector<std::uint8_t>>& ReplyBytes() const { return replyBytes_; }
    void SetReplyBytes(std::optional<std::vector<std::uint8_t>> bytes) { replyBytes_ = std::move(bytes); }
    // True until an attempt fails; selects the service address, then the fallback address.
    bool FirstAttempt() const { return firstAttempt_; }
    void SetFirstAttempt(bool value) { firstAttempt_ = value; }

    // One attempt's shared state, and what the watchdog does when its deadline passed.
    struct Exchange;
    static void Watchdog(Exchange& exchange);

private:
    std::optional<std::vector<std::uint8_t>> replyBytes_;
    bool firstAttempt_ = true;
};

}  // namespace kavrin::pova::orlen
