#pragma once

#include <string_view>

// Fixed texts the platform's own controls and the system show.
namespace platform::ui_texts {

inline constexpr std::string_view kSwitchOn = "开";
inline constexpr std::string_view kSwitchOff = "关";
inline constexpr std::string_view kSearchCancel = "取消";
// What the system shows while the application has it open a URL (another application).
inline constexpr std::string_view kOpeningUrl = "系统将打开：";

}  // namespace platform::ui_texts
