#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/net/net_text_message.h"
#include "protocol/pelcor_enums.h"

namespace kavrin::pova::pelcor {

// Builds a diagnostic description: segments of label=value pairs, each closed by the shared
// separator. Passwords go through Masked, so their value never reaches the text.
class PelcorDescription {
public:
    explicit PelcorDescription(std::string base = {}) : text_(std::move(base)) {}

    PelcorDescription& Text(std::string_view label, std::string_view value);
    PelcorDescription& Int(std::string_view label, std::int64_t value);
    // The platform's default number text (up to 15 significant digits).
    PelcorDescription& Number(std::string_view label, double value);
    PelcorDescription& Flag(std::string_view label, bool value);
    PelcorDescription& Masked(std::string_view label);
    template <DescribedEnum E>
    PelcorDescription& Enum(std::string_view label, E value) {
        return Text(label, MemberName(value));
    }
    // Closes the current segment.
    PelcorDescription& End();

    std::string Take() { return std::move(text_); }

private:
    std::string text_;
    bool segmentOpen_ = false;
};

// The root of every protocol message: a compact-text message whose typed properties move into
// its tables once, just before the first encoding (WriteFields), and out of them once, just
// after the first decoding (ReadFields). Set every property before the first encoding; a
// change made afterwards does not reach the encoded form.
class PelcorMessage : public net::NetTextMessage {
public:
    // A one-line diagnostic text of the message's properties; passwords are masked.
    virtual std::string Describe() const = 0;

protected:
    PelcorMessage() = default;

    // Field writers and readers with the protocol's value encodings. The readers never raise:
    // a missing field gives the default (empty text, 0, false).
    void WriteText(std::string_view key, std::string_view value) { SetField(key, value); }
    void WriteInt(std::string_view key, std::int32_t value);
    void WriteNumber(std::string_view key, double value);
    void WriteFlag(std::string_view key, bool value);
    std::string ReadText(std::string_view key, std::string_view defaultValue = {}) const {
        return TryGetField(key, defaultValue);
    }
    std::int32_t ReadInt(std::string_view key) const;
    double ReadNumber(std::string_view key) const;
    bool ReadFlag(std::string_view key) const;
};

// The base of the 24 request classes: the command name that names the operation and the
// device identifier, which the request sender fills in when it is still empty.
class PelcorRequest : public PelcorMessage {
public:
    PelcorRequest() = default;

    const std::string& CommandName() const { return commandName_; }
    void SetCommandName(std::string name) { commandName_ = std::move(name); }
    const std::string& DeviceId() const { return deviceId_; }
    void SetDeviceId(std::string id) { deviceId_ = std::move(id); }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string commandName_;
    std::string deviceId_;
};

// The base of the 24 response classes, and the generic reply into which the request sender
// first decodes every answer. Decoding raises the codec's error when the result field is
// missing or holds an unknown code; the properties then keep their earlier values.
class PelcorResponse : public PelcorMessage {
public:
    PelcorResponse() = default;

    const std::string& CommandName() const { return commandName_; }
    void SetCommandName(std::string name) { commandName_ = std::move(name); }
    const std::string& MessageText() const { return messageText_; }
    void SetMessageText(std::string text) { messageText_ = std::move(text); }
    PelcorResultCode Result() const { return result_; }
    void SetResult(PelcorResultCode result) { result_ = result; }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string commandName_;
    std::string messageText_;
    PelcorResultCode result_ = PelcorResultCode::NotSet;
};

}  // namespace kavrin::pova::pelcor
