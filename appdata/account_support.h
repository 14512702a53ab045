#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/common/dynamic_value.h"

// Small helpers shared by the account caches, the bill-detail cache and the notice store.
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

// The culture-aware comparison of two texts (the Chinese collation: pinyin order; digits and
// Latin letters in their usual order): negative, zero or positive.
int CultureCompare(std::string_view first, std::string_view second);

}  // namespace kavrin::pova::orlen::account_support
