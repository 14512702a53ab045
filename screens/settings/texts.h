#pragma once

#include <array>
#include <string_view>

// Fixed texts of the settings tab: client settings, about, suggestion, home area, update files, debug log.
namespace application::settings_texts {

// The title of the settings stack's first screen, which the client settings carry too.
inline constexpr std::string_view kSettingNavigationTitle = "系统设置";
inline constexpr std::string_view kUpdateFileListTitle = "数据更新";

// Update file list.
inline constexpr std::string_view kUpdateStart = "开始更新";
inline constexpr std::string_view kUpdateCellId = "UpdateGroup";
inline constexpr std::string_view kUpdateSizeUnit = " KB";
inline constexpr std::string_view kUpdateTotalRow = "合计";
inline constexpr std::string_view kUpdateNothingNew = "当前没有可更新的业务数据";
inline constexpr std::string_view kUpdateNothingTicked = "请至少选择一组要更新的数据";
inline constexpr std::string_view kUpdateCheckFailed = "update check failed: ";

// The cell identifier the list screens share.
inline constexpr std::string_view kListCellId = "Item";

// Client settings: section headers, row titles, value texts and the two choice lists.
inline constexpr std::array<std::string_view, 3> kClientSettingHeaders = {"消息提醒", "显示选项", "定位"};
inline constexpr std::array<std::string_view, 6> kSwitchTitles = {"公告提醒", "到期提醒", "积分提醒",
                                                                  "账单提醒", "显示图片", "动画效果"};
inline constexpr std::string_view kLocationModeRow = "定位方式";
inline constexpr std::string_view kNearbyCountRow = "附近显示数";
inline constexpr std::string_view kNearbyCountUnit = "个";
inline constexpr std::string_view kLocationModeListTitle = "选择定位方式";
inline constexpr std::string_view kNearbyCountListTitle = "附近营业厅与热点数";
inline constexpr std::array<std::string_view, 3> kNearbyCountChoices = {"3个", "5个", "10个"};
inline constexpr std::string_view kSettingsNotSaved = "client settings not saved: ";

// About.
inline constexpr std::string_view kAboutTitle = "关于";
// The styled about screen's rows under the title: 9, 19 and 39 characters.
inline constexpr std::string_view kAboutRow1 = "版本号 2.1.0";
inline constexpr std::string_view kAboutRow2 = "哈维通信客户服务中心出品，保留所有权利";
inline constexpr std::string_view kAboutRow3 =
    "客服热线 020-81230000 全天为您服务，欢迎来电，感谢您使用本客户端";

// Suggestion form.
inline constexpr std::string_view kSuggestTitle = "意见建议";
inline constexpr std::string_view kSuggestSend = "发送";
inline constexpr std::string_view kSuggestPlaceholder = "请在这里输入您的意见或建议，我们会认真阅读";
inline constexpr std::string_view kSuggestCountLead = "已输入：";
inline constexpr std::string_view kSuggestCountUnit = "字";
inline constexpr std::string_view kSuggestEmpty = "请输入建议内容";
inline constexpr std::string_view kSuggestThanksTitle = "谢谢";
inline constexpr std::string_view kSuggestThanksMessage = "您的建议已提交，感谢您对我们工作的支持！";
inline constexpr std::string_view kSuggestThanksButton = "返回";
inline constexpr std::string_view kSuggestFailed = "suggestion not sent: ";

// Friend recommendation.
inline constexpr std::string_view kFriendTitle = "推荐好友";
inline constexpr std::string_view kFriendSend = "发送";
inline constexpr std::string_view kFriendSeparator = ",";
inline constexpr std::string_view kFriendMessage =
    "我正在使用哈维掌上营业厅，查话费、办业务、找营业厅都很方便，推荐你也试试！";
inline constexpr std::string_view kFriendAlertButton = "我知道了";

// Debug log viewer.
inline constexpr std::string_view kDebugLogTitle = "调试日志";
inline constexpr std::string_view kDebugLogDetailTitle = "日志内容";

// A screen of another folder that is not there.

}  // namespace application::settings_texts
