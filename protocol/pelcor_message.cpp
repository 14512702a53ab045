/*
 * Moves the fields shared by requests and by responses between members and message tables, and
 * renders them as diagnostic text. One field table per base class drives reading and writing, so a
 * new shared field starts with an entry there. Requests are described from that table too;
 * responses spell their description out, because it puts the command before the result.
 */
#include "protocol/pelcor_message.h"

#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_values.h"
#include "protocol/texts.h"

namespace kavrin::pova::pelcor {

// The join text is put in only when the segment already has a pair, so Command and Device come out
// as "Command=X Device=Y".
PelcorDescription& PelcorDescription::Text(std::string_view label, std::string_view value) {
    if (segmentOpen_) text_ += labels::kPairJoin;
    text_ += label;
    text_ += labels::kAssign;
    text_ += value;
    segmentOpen_ = true;
    return *this;
}

PelcorDescription& PelcorDescription::Int(std::string_view label, std::int64_t value) {
    return Text(label, std::to_string(value));
}

// Closes even a segment without pairs, so a separator is added in any case.
PelcorDescription& PelcorDescription::End() {
    text_ += labels::kSeparator;
    segmentOpen_ = false;
    return *this;
}

net::FieldTable<PelcorRequest> PelcorRequest::Fields() {
    using R = PelcorRequest;
    static constexpr net::RecordField<R> fields[] = {
        net::Field<wire::Text, &R::commandName_>(keys::kCommand, labels::kCommand),
        net::Field<wire::Text, &R::deviceId_>(keys::kDevice, labels::kDevice),
    };
    return fields;
}

std::string PelcorRequest::Describe() const {
    PelcorDescription description;
    DescribeFields(description, Fields(), *this);
    return description.End().Take();
}

// PelcorRecord calls this before writing its own fields, which puts command and device first.
void PelcorRequest::WriteFields() {
    net::WriteFields(*this, Fields(), *this);
}

void PelcorRequest::ReadFields() {
    net::ReadFields(*this, Fields(), *this);
}

PelcorResponse::PelcorResponse(std::string_view command) : commandName_(command) {
    commandName_ += commands::kResponseSuffix;
}

// The result first: a reply without a valid one is refused before anything changes.
net::FieldTable<PelcorResponse> PelcorResponse::Fields() {
    using R = PelcorResponse;
    static constexpr net::RecordField<R> fields[] = {
        net::Field<wire::ResultCode, &R::result_>(keys::kResult, labels::kResult),
        net::Field<wire::Text, &R::commandName_>(keys::kCommand, labels::kCommand),
        net::Field<wire::Text, &R::messageText_>(keys::kMessage, labels::kMessage),
    };
    return fields;
}

// Each base field in a segment of its own, the command first; the message only when there is one.
std::string PelcorResponse::Describe() const {
    PelcorDescription description;
    description.Text(labels::kCommand, commandName_).End();
    // A value outside the enumeration shows as its number, such as Result=42.
    description.Text(labels::kResult, MemberName(result_)).End();
    if (!messageText_.empty()) description.Text(labels::kMessage, messageText_).End();
    return description.Take();
}

void PelcorResponse::WriteFields() {
    net::WriteFields(*this, Fields(), *this);
}

void PelcorResponse::ReadFields() {
    net::ReadFields(*this, Fields(), *this);
}

}  // namespace kavrin::pova::pelcor
