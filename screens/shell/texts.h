#pragma once

#include <string_view>

// Fixed texts of the shell: the home menu, and the login and logout screens.
namespace application::shell_texts {

// The home tab's title, also the back button of the screens opened from the home menu.
inline constexpr std::string_view kHomeTitle = "首页";

// The home menu's cells: identifier prefix and the separator of section and row; the badge
// colour of new notices; the subscriber row's texts for nobody logged in and for a subscriber
// of another area.
inline constexpr std::string_view kMenuCellId = "Menu";
inline constexpr std::string_view kMenuCellSeparator = "-";
inline constexpr std::string_view kNotLoggedIn = "点击此处登录";
inline constexpr std::string_view kOtherAreaNumber = "外地用户登录";

// The login screen's entrance (a layer transition type and subtype).
inline constexpr std::string_view kLoginTransitionType = "moveIn";
inline constexpr std::string_view kLoginTransitionSubtype = "fromTop";

// The button of the alert that tells a failure to open a screen.
inline constexpr std::string_view kOpenFailedButton = "我知道了";

// The new-version alert, and the download page it opens.
inline constexpr std::string_view kNewVersionTitle = "发现新版本";
inline constexpr std::string_view kNewVersionMessage = "有新版本可以下载了，现在就去下载吗？";
inline constexpr std::string_view kNewVersionLater = "以后";
inline constexpr std::string_view kNewVersionDownload = "下载";

// Screens still to come.
inline constexpr std::string_view kClientLoginTitle = "用户登录";
inline constexpr std::string_view kLogoutTitle = "注销登录";

}  // namespace application::shell_texts
