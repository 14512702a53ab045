#pragma once

#include <string_view>

// Fixed texts the platform's own controls show.
namespace platform::ui_texts {

inline constexpr std::string_view kSwitchOn = "开";
inline constexpr std::string_view kSwitchOff = "关";
inline constexpr std::string_view kSearchCancel = "取消";

}  // namespace platform::ui_texts
