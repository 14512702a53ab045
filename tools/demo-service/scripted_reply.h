#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/pelcor_enums.h"

namespace kavrin::pova::pelcor {
class PelcorResponse;
}

namespace halvex::demo {

// What a test makes the service answer to one operation instead of the world's answer.
class ScriptedReply {
public:
    enum class Kind {
        World,        // the world's own answer (possibly late)
        Refusal,      // the operation's reply with a failure result
        Undecodable,  // bytes no protocol reader can decode
        Bytes,        // a reply prepared by the test
        HttpStatus,   // an HTTP answer other than 200, without a protocol reply
    };

    // The operation's typed reply with `result` and `message` (a fixed refusal text when empty).
    static ScriptedReply Refusal(
        kavrin::pova::pelcor::PelcorResultCode result = kavrin::pova::pelcor::PelcorResultCode::Error4,
        std::string message = {});
    static ScriptedReply Undecodable();
    // An HTTP 200 whose body is empty.
    static ScriptedReply Empty();
    // An HTTP answer with this status (a server error, say) and no protocol reply.
    static ScriptedReply HttpStatus(int status);
    // The world's answer after `delay` (past the client's time-out, say).
    static ScriptedReply Delayed(std::chrono::milliseconds delay);
    // `reply` as it is now, encoded once.
    static ScriptedReply Reply(kavrin::pova::pelcor::PelcorResponse& reply);

    // Sends this reply only after `delay`.
    ScriptedReply& After(std::chrono::milliseconds delay) {
        delay_ = delay;
        return *this;
    }

    Kind GetKind() const { return kind_; }
    std::chrono::milliseconds Delay() const { return delay_; }
    kavrin::pova::pelcor::PelcorResultCode Result() const { return result_; }
    const std::string& Message() const { return message_; }
    const std::vector<std::uint8_t>& Body() const { return body_; }
    int Status() const { return status_; }

private:
    explicit ScriptedReply(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::chrono::milliseconds delay_{0};
    kavrin::pova::pelcor::PelcorResultCode result_ = kavrin::pova::pelcor::PelcorResultCode::Error4;
    std::string message_;
    std::vector<std::uint8_t> body_;
    int status_ = 200;
};

}  // namespace halvex::demo
