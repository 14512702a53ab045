/*
 * Builds the answers a test can put in place of the world's own. Each factory picks the kind
 * through the private constructor and sets only the fields that kind needs, so the rest keep the
 * header's defaults.
 */
#include "tools/demo-service/scripted_reply.h"

#include "protocol/pelcor_message.h"

namespace halvex::demo {

namespace {
// Holds '<', so it is read as an XML document, and is none.
constexpr std::string_view kUndecodableBody = "<<undecodable";
}  // namespace

ScriptedReply ScriptedReply::Refusal(kavrin::pova::pelcor::PelcorResultCode result, std::string message) {
    ScriptedReply reply(Kind::Refusal);
    reply.result_ = result;
    reply.message_ = std::move(message);
    return reply;
}

ScriptedReply ScriptedReply::Undecodable() {
    ScriptedReply reply(Kind::Undecodable);
    reply.body_.assign(kUndecodableBody.begin(), kUndecodableBody.end());
    return reply;
}

ScriptedReply ScriptedReply::Empty() {
    // body_ stays empty and status_ stays 200, which makes this a success without content.
    return ScriptedReply(Kind::Bytes);
}

ScriptedReply ScriptedReply::HttpStatus(int status) {
    ScriptedReply reply(Kind::HttpStatus);
    reply.status_ = status;
    return reply;
}

ScriptedReply ScriptedReply::Delayed(std::chrono::milliseconds delay) {
    // Keeping the World kind means only the timing changes; no body or result is prepared.
    ScriptedReply reply(Kind::World);
    reply.delay_ = delay;
    return reply;
}

ScriptedReply ScriptedReply::Reply(kavrin::pova::pelcor::PelcorResponse& reply) {
    ScriptedReply scripted(Kind::Bytes);
    scripted.body_ = reply.ToBytes();
    return scripted;
}

}  // namespace halvex::demo
