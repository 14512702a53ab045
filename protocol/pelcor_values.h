#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/common/kavrin_convert.h"
#include "foundation/net/net_record.h"
#include "protocol/pelcor_enums.h"

// The value encodings of every protocol field and list cell (the tables hold texts only), and
// the codecs that the field tables of the protocol classes are made of.
namespace kavrin::pova::pelcor::wire {

// Decimal, as the platform writes an integer.
std::string IntText(std::int32_t value);
// Fixed point with codes::kNumberDecimals decimals and '.' ("12.50", "-3.00").
std::string NumberText(double value);
// "True" or "False".
std::string_view FlagText(bool value);

// A decimal integer (optional '-', digits only); anything else, the empty text included, is 0.
// One beyond the 32-bit range raises FormatException: it fails the decoding rather than
// standing for a count it is not.
std::int32_t ParseInt(std::string_view text);
// A culture-invariant number; anything else is 0. One beyond the double range (1e400) or a
// text naming no finite number (NaN, Infinity) raises FormatException.
double ParseNumber(std::string_view text);
// True exactly when the text, lower-cased, is "true" (no blanks around it).
bool ParseFlag(std::string_view text);

// Codecs (see net_record.h). Descriptions show integers in decimal, numbers in the platform's
// default number text, flags as the platform's boolean text and enumerations by member name.
using Text = net::TextCodec;

// A text never shown: descriptions show the mask instead.
struct Password : net::TextCodec {
    static std::string_view Shown(const std::string& value, std::string& scratch);
};

struct Int {
    using Value = std::int32_t;
    static std::string_view Text(Value value, std::string& scratch) { return scratch = IntText(value); }
    static void Read(Value& value, std::string_view text) { value = ParseInt(text); }
};

struct Number {
    using Value = double;
    static std::string_view Text(Value value, std::string& scratch) { return scratch = NumberText(value); }
    static void Read(Value& value, std::string_view text) { value = ParseNumber(text); }
    static std::string_view Shown(Value value, std::string& scratch);
};

struct Flag {
    using Value = bool;
    static std::string_view Text(Value value, std::string&) { return FlagText(value); }
    static void Read(Value& value, std::string_view text) { value = ParseFlag(text); }
};

// An enumeration written as its member name and read back by member name
// (KavrinConvert::ToEnum): a text that names no member fails the decoding.
template <DescribedEnum E>
struct MemberCode {
    using Value = E;
    static std::string_view Text(Value value, std::string& scratch) { return scratch = MemberName(value); }
    static void Read(Value& value, std::string_view text) { value = KavrinConvert::ToEnum<E>(text); }
};

// Shows an enumeration by member name, whatever its wire code.
template <DescribedEnum E>
struct ShownByName {
    using Value = E;
    static std::string_view Shown(Value value, std::string& scratch) { return scratch = MemberName(value); }
};

// PelcorLoginMode: Primary's code, and every other value as the secondary code.
struct LoginModeCode : ShownByName<PelcorLoginMode> {
    static std::string_view Text(Value value, std::string& scratch);
    static void Read(Value& value, std::string_view text);
};

// The member name in lower case; read in any letter case, every text that is not the code of
// Granted or Pending reading as Refused.
struct AcceptStateCode : ShownByName<PelcorAcceptState> {
    static std::string_view Text(Value value, std::string& scratch);
    static void Read(Value& value, std::string_view text);
};

// The member name in lower case; read in any letter case, every text that is not the code of
// Complete reading as Waiting.
struct QueueStateCode : ShownByName<PelcorHallQueueState> {
    static std::string_view Text(Value value, std::string& scratch);
    static void Read(Value& value, std::string_view text);
};

// The codec's tables (PelcorCodec): an unknown code or value raises its error.
struct ResultCode : ShownByName<PelcorResultCode> {
    static std::string_view Text(Value value, std::string& scratch);
    static void Read(Value& value, std::string_view text);
};

struct LoginStateCode : ShownByName<PelcorLoginState> {
    static std::string_view Text(Value value, std::string& scratch);
    static void Read(Value& value, std::string_view text);
};

struct AppointmentCode : ShownByName<PelcorAppointmentCode> {
    static std::string_view Text(Value value, std::string& scratch);
    static void Read(Value& value, std::string_view text);
};

}  // namespace kavrin::pova::pelcor::wire
