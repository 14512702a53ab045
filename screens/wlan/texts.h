/*
 * Holds the titles, cell identifiers and captions of the WLAN screens as compile-time constants.
 * They view string literals, which last for the whole run, and the screens copy them into
 * std::string where their base classes are set up.
 */
#pragma once

#include <string_view>

// Fixed texts of the WLAN hotspot screens.
namespace application::wlan_texts {

inline constexpr std::string_view kMenuTitle = "WLAN热点";
inline constexpr std::string_view kMenuCellId = "Menu";
inline constexpr std::string_view kSearchTitle = "热点查询";
inline constexpr std::string_view kSearchCellId = "WLan";
inline constexpr std::string_view kDetailTitle = "热点详情";
inline constexpr std::string_view kDetailCellId = "Cell";
inline constexpr std::string_view kCoverageLabel = "覆盖范围";
inline constexpr std::string_view kMapTitle = "附近热点";
inline constexpr std::string_view kUserLocationSubtitle = "查看您附近的WLAN热点";
inline constexpr std::string_view kNoneNearby = "您附近20公里内没有WLAN热点";
inline constexpr std::string_view kSearchPinSubtitle = "点击按钮搜索附近的热点";

}  // namespace application::wlan_texts
