#include "protocol/pelcor_message.h"

#include "foundation/common/kavrin_convert.h"
#include "protocol/pelcor_codec.h"
#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_values.h"
#include "protocol/texts.h"

namespace kavrin::pova::pelcor {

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

PelcorDescription& PelcorDescription::Number(std::string_view label, double value) {
    return Text(label, KavrinConvert::DoubleText(value));
}

PelcorDescription& PelcorDescription::Flag(std::string_view label, bool value) {
    return Text(label, wire::FlagText(value));
}

PelcorDescription& PelcorDescription::Masked(std::string_view label) {
    return Text(label, labels::kPasswordMask);
}

PelcorDescription& PelcorDescription::End() {
    text_ += labels::kSeparator;
    segmentOpen_ = false;
    return *this;
}

void PelcorMessage::WriteInt(std::string_view key, std::int32_t value) {
    SetField(key, wire::IntText(value));
}

void PelcorMessage::WriteNumber(std::string_view key, double value) {
    SetField(key, wire::NumberText(value));
}

void PelcorMessage::WriteFlag(std::string_view key, bool value) {
    SetField(key, wire::FlagText(value));
}

std::int32_t PelcorMessage::ReadInt(std::string_view key) const {
    return wire::ParseInt(ReadText(key));
}

double PelcorMessage::ReadNumber(std::string_view key) const {
    return wire::ParseNumber(ReadText(key));
}

bool PelcorMessage::ReadFlag(std::string_view key) const {
    return wire::ParseFlag(ReadText(key));
}

std::string PelcorRequest::Describe() const {
    return PelcorDescription()
        .Text(labels::kCommand, commandName_)
        .Text(labels::kDevice, deviceId_)
        .End()
        .Take();
}

void PelcorRequest::WriteFields() {
    WriteText(keys::kCommand, commandName_);
    WriteText(keys::kDevice, deviceId_);
}

void PelcorRequest::ReadFields() {
    commandName_ = ReadText(keys::kCommand);
    deviceId_ = ReadText(keys::kDevice);
}

std::string PelcorResponse::Describe() const {
    PelcorDescription description;
    description.Text(labels::kCommand, commandName_).End();
    description.Enum(labels::kResult, result_).End();
    if (!messageText_.empty()) description.Text(labels::kMessage, messageText_).End();
    return description.Take();
}

void PelcorResponse::WriteFields() {
    WriteText(keys::kResult, PelcorCodec::FormatResultCode(result_));
    WriteText(keys::kCommand, commandName_);
    WriteText(keys::kMessage, messageText_);
}

void PelcorResponse::ReadFields() {
    // The result first: a reply without a valid one is refused before anything changes.
    result_ = PelcorCodec::ParseResultCode(ReadText(keys::kResult));
    commandName_ = ReadText(keys::kCommand);
    messageText_ = ReadText(keys::kMessage);
}

}  // namespace kavrin::pova::pelcor
