/*
 * Turns field values into wire text and wire text back into values, with separate Shown texts for
 * descriptions where they differ. Each codec's Text takes a scratch string: a text built on the
 * spot is stored there and returned as a view of it, so the view holds only until the caller
 * changes scratch, while fixed texts leave scratch alone. Reading is mostly lenient and falls back
 * to a default value; numerals out of range and the codes looked up by PelcorCodec can fail the
 * decoding instead.
 */
#include "protocol/pelcor_values.h"

#include <charconv>
#include <optional>

#include "foundation/common/ascii.h"
#include "foundation/common/dynamic_value.h"
#include "foundation/common/errors.h"
#include "foundation/common/kavrin_convert.h"
#include "foundation/common/kavrin_format.h"
#include "protocol/pelcor_codec.h"
#include "protocol/pelcor_constants.h"
#include "protocol/texts.h"

namespace kavrin::pova::pelcor::wire {

std::string IntText(std::int32_t value) {
    return std::to_string(value);
}

std::string NumberText(double value) {
    return KavrinFormat::FormatNumber(DynamicValue(value), false, codes::kNumberDecimals);
}

// The returned view stays valid for the rest of the program because it points into static strings,
// which is why this needs no scratch.
std::string_view FlagText(bool value) {
    // The platform's two texts, made once.
    static const std::string texts[] = {KavrinConvert::ToText(DynamicValue(false)),
                                        KavrinConvert::ToText(DynamicValue(true))};
    return texts[value ? 1 : 0];
}

namespace {

// Puts the offending text between the lead and the closing bracket: ParseInt of "3000000000" ends
// in "（3000000000）".
[[noreturn]] void FailValue(std::string_view lead, std::string_view text) {
    std::string message(lead);
    message += text;
    message += texts::kCodeTail;
    throw FormatException(message);
}

// NaN, Infinity and their spellings, with a sign and blanks around them as numbers may have.
bool NamesNonFiniteNumber(std::string_view text) {
    text = ascii::Trim(text);
    if (text.empty()) return false;
    // Drops one sign only, so "-inf" matches but "+-inf" does not.
    if (text.front() == '+' || text.front() == '-') text.remove_prefix(1);
    for (std::string_view name : {"nan", "inf", "infinity"}) {
        if (ascii::EqualsIgnoreCase(text, name)) return true;
    }
    return false;
}

}  // namespace

std::int32_t ParseInt(std::string_view text) {
    const char* last = text.data() + text.size();
    std::int32_t value = 0;
    // from_chars takes exactly an optional '-' and digits, and tells digits beyond the range.
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // The leftover test must come before the range test: "99999999999x" is no integer and gives 0,
    // while "99999999999" is used up entirely and throws. A leading '+' is not accepted either, so
    // "+5" gives 0.
    if (error == std::errc::invalid_argument || end != last) return 0;
    if (error == std::errc::result_out_of_range) FailValue(texts::kIntegerOutOfRange, text);
    return value;
}

double ParseNumber(std::string_view text) {
    bool beyondRange = false;
    if (std::optional<double> value = KavrinConvert::TryParseDouble(text, beyondRange)) return *value;
    // Reached only when no value was parsed; it separates 1e400 and "NaN", which throw, from a
    // text such as "abc", which gives 0.
    if (beyondRange || NamesNonFiniteNumber(text)) FailValue(texts::kNumberNotFinite, text);
    return 0;
}

bool ParseFlag(std::string_view text) {
    return ascii::EqualsIgnoreCase(text, codes::kTrueLower);
}

std::string_view Password::Shown(const std::string&, std::string&) {
    // The mask has a fixed length, so a description does not even tell how long the password is.
    return labels::kPasswordMask;
}

std::string_view Number::Shown(Value value, std::string& scratch) {
    // Assigning to scratch keeps the text alive after the return; a view of the temporary string
    // would dangle.
    return scratch = KavrinConvert::DoubleText(value);
}

std::string_view LoginModeCode::Text(Value value, std::string&) {
    return value == PelcorLoginMode::Primary ? codes::kLoginPrimary : codes::kLoginSecondary;
}

void LoginModeCode::Read(Value& value, std::string_view text) {
    // Compared exactly, letter case included, unlike the accept and queue states below.
    value = text == codes::kLoginPrimary ? PelcorLoginMode::Primary : PelcorLoginMode::Secondary;
}

std::string_view AcceptStateCode::Text(Value value, std::string& scratch) {
    // The written text follows the enum's member name, while Read compares with constants in
    // codes; renaming a member means checking both.
    return scratch = ascii::ToLower(MemberName(value));
}

void AcceptStateCode::Read(Value& value, std::string_view text) {
    if (ascii::EqualsIgnoreCase(text, codes::kGranted)) {
        value = PelcorAcceptState::Granted;
    } else if (ascii::EqualsIgnoreCase(text, codes::kPending)) {
        value = PelcorAcceptState::Pending;
    } else {
        // Falling back to Refused keeps an unknown text from passing as a grant.
        value = PelcorAcceptState::Refused;
    }
}

std::string_view QueueStateCode::Text(Value value, std::string& scratch) {
    return scratch = ascii::ToLower(MemberName(value));
}

void QueueStateCode::Read(Value& value, std::string_view text) {
    value = ascii::EqualsIgnoreCase(text, codes::kQueueComplete) ? PelcorHallQueueState::Complete
                                                                 : PelcorHallQueueState::Waiting;
}

std::string_view ResultCode::Text(Value value, std::string& scratch) {
    return scratch = PelcorCodec::FormatResultCode(value);
}

void ResultCode::Read(Value& value, std::string_view text) {
    // The parse runs before the assignment, so a code that raises leaves value unchanged.
    value = PelcorCodec::ParseResultCode(text);
}

std::string_view LoginStateCode::Text(Value value, std::string& scratch) {
    return scratch = PelcorCodec::FormatLoginState(value);
}

void LoginStateCode::Read(Value& value, std::string_view text) {
    value = PelcorCodec::ParseLoginState(text);
}

std::string_view AppointmentCode::Text(Value value, std::string& scratch) {
    return scratch = PelcorCodec::FormatAppointmentCode(value);
}

void AppointmentCode::Read(Value& value, std::string_view text) {
    value = PelcorCodec::ParseAppointmentCode(text);
}

}  // namespace kavrin::pova::pelcor::wire
