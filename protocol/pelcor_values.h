#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The value encodings of every protocol field and list cell: the tables hold texts only.
namespace kavrin::pova::pelcor::wire {

// Decimal, as the platform writes an integer.
std::string IntText(std::int32_t value);
// Fixed point with codes::kNumberDecimals decimals and '.' ("12.50", "-3.00").
std::string NumberText(double value);
// "True" or "False".
std::string FlagText(bool value);

// A decimal integer (optional '-', digits only); anything else, the empty text included, is 0.
std::int32_t ParseInt(std::string_view text);
// A culture-invariant number; anything else is 0.
double ParseNumber(std::string_view text);
// True exactly when the text, lower-cased, is "true" (no blanks around it).
bool ParseFlag(std::string_view text);

}  // namespace kavrin::pova::pelcor::wire
