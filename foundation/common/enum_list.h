#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/common/dynamic_value.h"

// Enumerations whose member names are their identifiers, declared once: HALVEX_ENUM(Mode, None,
// FeeInfo = 3, Other) declares the enumeration (32-bit values) and its EnumTypeOf, so a member is
// added or renamed in that one place. The members are read back from the enumerator list as the
// preprocessor spells it; an explicit value must be a decimal number.
namespace kavrin::enum_list {

constexpr std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Entry `index` of the list ("Name" or "Name = value"), trimmed; empty past the end.
constexpr std::string_view Entry(std::string_view list, std::size_t index) {
    for (; index > 0; --index) {
        const std::size_t comma = list.find(',');
        if (comma == std::string_view::npos) return {};
        list.remove_prefix(comma + 1);
    }
    return Trim(list.substr(0, list.find(',')));
}

// The name of member `index`: the entry up to its '='.
constexpr std::string_view NameAt(std::string_view list, std::size_t index) {
    const std::string_view entry = Entry(list, index);
    return Trim(entry.substr(0, entry.find('=')));
}

// Every member with the value the compiler gives it: one more than the member before, from 0,
// unless the entry states its own.
std::vector<std::pair<std::string, std::int64_t>> Members(std::string_view list);

}  // namespace kavrin::enum_list

#define HALVEX_ENUM(Name, ...)                                                                   \
    enum class Name : std::int32_t { __VA_ARGS__ };                                              \
    constexpr std::string_view EnumMemberList(Name) {                                            \
        return #__VA_ARGS__;                                                                     \
    }                                                                                            \
    inline const ::kavrin::EnumType& EnumTypeOf(Name) {                                          \
        static const ::kavrin::EnumType type(#Name, ::kavrin::enum_list::Members(#__VA_ARGS__)); \
        return type;                                                                             \
    }
