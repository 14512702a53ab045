#pragma once

#include <string_view>

// Fixed texts of the settings tab: client settings, about, suggestion, home area, update files, debug log.
namespace application::settings_texts {

inline constexpr std::string_view kSettingMenuTitle = "设置";
inline constexpr std::string_view kUpdateFileListTitle = "数据更新";

}  // namespace application::settings_texts
