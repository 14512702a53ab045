#pragma once

#include <string_view>

// Fixed texts of the UI toolkit: what the user sees, and the layout texts of the diary, which
// the debug screens list and show.
namespace kavrin::pova::common::texts {

// Diary layout.
inline constexpr std::string_view kLogSubfolder = "/logs";  // appended to the base folder as text
inline constexpr std::string_view kLogFilePrefix = "journal_";
inline constexpr std::string_view kLogFileSuffix = ".text";
inline constexpr std::string_view kLogLead = "LOG>> ";
inline constexpr std::string_view kLogTagOpen = "[";
inline constexpr std::string_view kLogTagClose = "] ";
inline constexpr std::string_view kLogSeparator = " ------ ";
inline constexpr std::string_view kLogLineBreak = "\r\n";
inline constexpr std::string_view kLogInfoTag = "ENTRY";
inline constexpr std::string_view kLogDebugTag = "VERBOSE";
inline constexpr std::string_view kLoggedExceptionMark = " EXC: ";

}  // namespace kavrin::pova::common::texts

namespace kavrin::pova::common::texts {

// Alerts.
inline constexpr std::string_view kSilencedTitle = "不显示提示";       // 5 characters
inline constexpr std::string_view kConfirmButton = "确定";             // 2 characters
inline constexpr std::string_view kWindowFoundLine = "window found.";  // 13 characters
inline constexpr std::string_view kDumpButtonTitle = "btn";
inline constexpr std::string_view kDumpLabelText = "text";

}  // namespace kavrin::pova::common::texts

namespace kavrin::pova::common::texts {

// Text messages.
inline constexpr std::string_view kSmsFailedText = "短信发送失败";  // 6 characters
inline constexpr std::string_view kSmsSentText =
    "短信已成功发送，感谢您使用本服务。我们会尽快处理您的短信，请留意回复";  // 34
inline constexpr std::string_view kSmsAlertTitle = "提示";
inline constexpr std::string_view kSmsAlertButton = "确定";
inline constexpr std::string_view kSmsUnavailableSeparator = "——";
inline constexpr std::string_view kSmsUnavailableButton = "确定并返回";

// Reachability: the host whose route tells whether the service can be reached.
inline constexpr std::string_view kReachabilityHost = "www.pova.test";  // 13 characters

}  // namespace kavrin::pova::common::texts
