#pragma once

#include <string_view>

// Fixed texts of the my-account screens: fees, fee usage, bills, points, package, subscribed businesses.
namespace application::account_texts {

inline constexpr std::string_view kMyFeeInfoTitle = "我的话费";
inline constexpr std::string_view kOtherMyMobileListTitle = "我的话费";
inline constexpr std::string_view kMyMobileMenuTitle = "我的移动";

}  // namespace application::account_texts
