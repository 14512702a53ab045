#pragma once

#include <string_view>

// Fixed texts of the business-data update.
namespace kavrin::pova::orlen::texts {

inline constexpr std::string_view kUpdateCheckThreadName = "update-check";
inline constexpr std::string_view kUpdateCheckNotStarted = "update check not started: ";
inline constexpr std::string_view kUpdateCheckFailed = "update check failed: ";

}  // namespace kavrin::pova::orlen::texts
