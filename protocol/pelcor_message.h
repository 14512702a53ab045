#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/common/property.h"
#include "foundation/net/net_record.h"
#include "foundation/net/net_text_message.h"
#include "protocol/pelcor_enums.h"

namespace kavrin::pova::pelcor {

// Builds a diagnostic description: segments of label=value pairs, each closed by the shared
// separator.
class PelcorDescription {
public:
    explicit PelcorDescription(std::string base = {}) : text_(std::move(base)) {}

    PelcorDescription& Text(std::string_view label, std::string_view value);
    PelcorDescription& Int(std::string_view label, std::int64_t value);
    // Closes the current segment.
    PelcorDescription& End();

    std::string Take() { return std::move(text_); }

private:
    std::string text_;
    bool segmentOpen_ = false;
};

// Adds the shown fields of a record's table, in table order or in the order of `order`
// (positions in the table).
template <class Record>
void DescribeFields(PelcorDescription& description, net::FieldTable<Record> fields,
                    const std::type_identity_t<Record>& record, std::span<const std::size_t> order = {}) {
    std::string scratch;
    const std::size_t count = order.empty() ? fields.size() : order.size();
    for (std::size_t i = 0; i < count; ++i) {
        const net::RecordField<Record>& field = fields[order.empty() ? i : order[i]];
        if (!field.label.empty()) description.Text(field.label, field.shown(record, scratch));
    }
}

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
};

// The base of the 24 request classes: the command name that names the operation and the
// device identifier, which the request sender fills in when it is still empty.
class PelcorRequest : public PelcorMessage {
public:
    PelcorRequest() = default;

    static net::FieldTable<PelcorRequest> Fields();
    std::string Describe() const override;

    HALVEX_PROPERTY(std::string, CommandName, commandName_);
    HALVEX_PROPERTY(std::string, DeviceId, deviceId_);

protected:
    // An operation's request, named by its command.
    explicit PelcorRequest(std::string_view command) : commandName_(command) {}
    void WriteFields() override;
    void ReadFields() override;
};

// The base of the 24 response classes, and the generic reply into which the request sender
// first decodes every answer. Decoding raises the codec's error when the result field is
// missing or holds an unknown code; the properties then keep their earlier values.
class PelcorResponse : public PelcorMessage {
public:
    PelcorResponse() = default;

    static net::FieldTable<PelcorResponse> Fields();
    std::string Describe() const override;

    HALVEX_PROPERTY(std::string, CommandName, commandName_);
    HALVEX_PROPERTY(std::string, MessageText, messageText_);
    HALVEX_PROPERTY(PelcorResultCode, Result, result_, PelcorResultCode::NotSet);

protected:
    // An operation's response, named by its request's command and the response suffix.
    explicit PelcorResponse(std::string_view command);
    void WriteFields() override;
    void ReadFields() override;
};

// An operation class whose own fields are described by the table Self::Fields(): the field
// hooks handle the base's fields first and then the table's, in table order, and Describe adds
// one segment of the table's shown fields to the base's description.
template <class Self, class Base>
class PelcorRecord : public Base {
public:
    std::string Describe() const override {
        PelcorDescription description(Base::Describe());
        DescribeOwnFields(description);
        return description.End().Take();
    }

protected:
    using Base::Base;

    void WriteFields() override {
        Base::WriteFields();
        net::WriteFields(*this, Self::Fields(), Me());
    }
    void ReadFields() override {
        Base::ReadFields();
        net::ReadFields(*this, Self::Fields(), Me());
    }
    void DescribeOwnFields(PelcorDescription& description) const {
        DescribeFields(description, Self::Fields(), Me());
    }

private:
    const Self& Me() const { return static_cast<const Self&>(*this); }
    Self& Me() { return static_cast<Self&>(*this); }
};

}  // namespace kavrin::pova::pelcor
