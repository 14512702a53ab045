#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/common/ascii.h"
#include "foundation/common/dynamic_value.h"

// Small helpers shared by the account caches, the bill-detail cache and the notice store, and
// the codecs of their files' fields (see foundation/net/net_record.h).
namespace kavrin::pova::orlen::account_support {

// The logged-in subscriber's number (empty when nobody is).
std::string CurrentUser();

// An error line in the diary (and on the console). A diary that cannot be written does not
// turn the report into a failure of its own: the console line has been written by then.
void LogError(std::string_view message);

// The platform's default texts of a number and of a switch.
std::string NumberText(double value);
std::string FlagText(bool value);

// The member of an enumeration whose name matches the text without regard to letter case.
std::optional<std::int64_t> MemberIgnoringCase(const EnumType& type, std::string_view name);
// The member name, or the value in decimal for a value that names no member.
std::string MemberName(const EnumType& type, std::int64_t value);

// A number as the platform writes it, read back with KavrinConvert::ToDouble (malformed: 0).
struct StoredNumber {
    using Value = double;
    static std::string_view Text(Value value, std::string& scratch) { return scratch = NumberText(value); }
    static void Read(Value& value, std::string_view text);
};

// The same in a list cell, read as NetTable::GetDoubleValue reads it (malformed: an error).
struct StoredCellNumber : StoredNumber {
    static void Read(Value& value, std::string_view text);
};

// A decimal integer, read back with KavrinConvert::ToInt (malformed: 0).
struct StoredInt {
    using Value = std::int32_t;
    static std::string_view Text(Value value, std::string& scratch) {
        return scratch = std::to_string(value);
    }
    static void Read(Value& value, std::string_view text);
};

// A switch as the platform writes it, read with KavrinConvert::ToBoolOr (otherwise false).
struct StoredFlag {
    using Value = bool;
    static std::string_view Text(Value value, std::string& scratch) { return scratch = FlagText(value); }
    static void Read(Value& value, std::string_view text);
};

// An enumeration by member name, read back ignoring letter case; a text that names no member
// leaves the value as it was.
template <DescribedEnum E>
struct StoredKind {
    using Value = E;
    static std::string_view Text(Value value, std::string& scratch) {
        return scratch = MemberName(EnumTypeOf(value), static_cast<std::int64_t>(value));
    }
    static void Read(Value& value, std::string_view text) {
        if (auto member = MemberIgnoringCase(EnumTypeOf(value), text)) value = static_cast<E>(*member);
    }
};

// The same written in lower case, a text that names no member reading as the first member.
template <DescribedEnum E>
struct StoredLowerKind {
    using Value = E;
    static std::string_view Text(Value value, std::string& scratch) {
        return scratch = ascii::ToLower(MemberName(EnumTypeOf(value), static_cast<std::int64_t>(value)));
    }
    static void Read(Value& value, std::string_view text) {
        auto member = MemberIgnoringCase(EnumTypeOf(value), text);
        value = member ? static_cast<E>(*member) : E{};
    }
};

// The culture-aware comparison of two texts (the Chinese collation: pinyin order; digits and
// Latin letters in their usual order): negative, zero or positive.
int CultureCompare(std::string_view first, std::string_view second);

}  // namespace kavrin::pova::orlen::account_support
