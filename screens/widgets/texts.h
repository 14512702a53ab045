#pragma once

#include <string_view>

// Fixed texts of the shared screen widgets, and the captions every screen shares: the common
// alert title and its button, the refresh caption and the back text.
namespace application::widgets_texts {

// Shared by the screens of every folder.
inline constexpr std::string_view kAlertTitle = "提示";
inline constexpr std::string_view kAlertButton = "确定";
inline constexpr std::string_view kRefreshCaption = "刷新";
inline constexpr std::string_view kBackText = "返回";

// The generic list screen: its nib and the error of a list without a row count (the count
// follows).
inline constexpr std::string_view kPlainListNib = "KVNListViewPlainView";
inline constexpr std::string_view kMissingRowCount = "列表没有设定行数：RowCount = ";

// The single-choice list's cell identifier and the map's trace line of a touch.
inline constexpr std::string_view kChoiceCellId = "List";
inline constexpr std::string_view kMapTouchLine = "map touched.";

// The not-supported screen.
inline constexpr std::string_view kNotSupportedTitle = "温馨提示";
inline constexpr std::string_view kNotSupportedMessageTitle = "该功能暂未开放，敬请期待";

// The notice merge's diary lines.
inline constexpr std::string_view kNoticeListUnreadable = "notice list unreadable, notice marks kept: ";
inline constexpr std::string_view kNoticeStoreNotSaved = "notice marks not saved: ";

// A screen name the factory does not know (the name follows).
inline constexpr std::string_view kUnknownScreen = "unknown screen: ";

}  // namespace application::widgets_texts
