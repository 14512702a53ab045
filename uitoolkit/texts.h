#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

// Fixed texts of the UI toolkit: what the user sees, and the layout texts of the diary, which
// the debug screens list and show.
namespace kavrin::pova::common::texts {

// Diary layout; the lengths in characters are the layout's.
inline constexpr std::string_view kLogSubfolder = "/logs";  // appended to the base folder as text
inline constexpr std::string_view kLogFilePrefix = "journal_";
inline constexpr std::string_view kLogFileSuffix = ".text";
inline constexpr std::string_view kLogLead = "日志记录： ";  // 6
inline constexpr std::string_view kLogTagOpen = "[";
inline constexpr std::string_view kLogTagClose = "] ";
inline constexpr std::string_view kLogSeparator = " ------ ";
inline constexpr std::string_view kLogLineBreak = "\r\n";
inline constexpr std::string_view kLogInfoTag = "提示性信息";           // 5
inline constexpr std::string_view kLogDebugTag = "调试用详细信息";      // 7
inline constexpr std::string_view kLoggedExceptionMark = " 【异常】 ";  // 6

namespace detail {
constexpr std::size_t Characters(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}
}  // namespace detail

static_assert(detail::Characters(kLogSubfolder) == 5 && detail::Characters(kLogFilePrefix) == 8 &&
              detail::Characters(kLogFileSuffix) == 5 && detail::Characters(kLogLead) == 6 &&
              detail::Characters(kLogTagOpen) == 1 && detail::Characters(kLogTagClose) == 2 &&
              detail::Characters(kLogSeparator) == 8 && detail::Characters(kLogLineBreak) == 2 &&
              detail::Characters(kLogInfoTag) == 5 && detail::Characters(kLogDebugTag) == 7 &&
              detail::Characters(kLoggedExceptionMark) == 6);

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

namespace kavrin::pova::common::texts {

// Location services.
inline constexpr std::string_view kLocatingMessage = "正在获取位置…";  // 7 characters
inline constexpr std::string_view kLocatingCancel = "取消";
inline constexpr std::string_view kHasFixLine = "HasFix=true";    // 11 characters
inline constexpr std::string_view kNoFixLine = "HasFix=false";    // 12 characters
inline constexpr std::string_view kLocationAlertTitle = "提示";   // 2 characters
inline constexpr std::string_view kLocationAlertButton = "确定";  // 2 characters
inline constexpr std::string_view kLocationOffMessage = "定位服务未开启，请先在设置中开启。";  // 17
inline constexpr std::string_view kLocationFailedTitle = "定位失败";                           // 4 characters
inline constexpr std::string_view kLocationFailedMessage =
    "暂时无法获取您的位置，请确认定位服务已开启并检查网络连接后再试一次，也可以稍后再试。";  // 42
// The maps route address: prefix, start, separator, destination text, end, zoom text, zoom.
inline constexpr std::string_view kRoutePrefix = "https://maps.pova.test/maps?saddr=";  // 34
inline constexpr std::string_view kRouteSeparator = ",";
inline constexpr std::string_view kRouteDestination = "&daddr=";  // 7 characters
inline constexpr std::string_view kRouteZoom = "&z=";             // 3 characters

// The keypad's Done button and the message box.
inline constexpr std::string_view kDoneKeyImage = "images/ui/dkn.png";               // 17 characters
inline constexpr std::string_view kDoneKeyHighlightedImage = "images/ui/dk_hl.png";  // 19 characters
inline constexpr std::string_view kInputAlertMessage = "\n\n";  // 2 characters: room for the field

// The contact store.
inline constexpr std::string_view kContactFallbackKey = "#";
inline constexpr std::string_view kContactSpellingSeparator = " ";
inline constexpr std::string_view kContactFilterDrops[] = {" ", "·", "#", "'"};
inline constexpr std::string_view kContactReadFailed = "读取联系人资料时出错，姓名：";  // 14 characters
inline constexpr std::string_view kContactPhonePrefix = "13";
inline constexpr std::string_view kContactPhoneLabel = "mobile phone";  // 12 characters
// The people a simulator's empty address book is given, first names only.
inline constexpr std::string_view kDemonstrationNames[] = {
    "Alice",  "李明", "王小燕", "赵雷",     "司马青岚", "陈静", "刘海涛", "欧阳晓峰",
    "张青禾", "Carl", "孙悦然", "诸葛文远", "周晓蕾",   "Dave", "吴子涵", "郑雨桐",
};

// Pictures and drawing.
inline constexpr std::string_view kCaptureRegionFormat = "crop %g, %g";            // 11 characters
inline constexpr std::string_view kChartFontName = "ChartSans";                    // 9 characters
inline constexpr std::string_view kEmptyStarImage = "images/ui/rating_empty.png";  // 26 characters
inline constexpr std::string_view kFullStarImage = "images/ui/rating_full.png";    // 25 characters
inline constexpr std::string_view kHalfStarImage = "images/ui/rating_half.png";    // 25 characters
inline constexpr std::string_view kNoPixelMemory = "没有足够的内存存放图片像素";
inline constexpr std::string_view kNoBitmapContext = "无法创建位图绘制环境";

// Colours: a colour text of six hexadecimal digits (eight with alpha).
inline constexpr std::string_view kColorPattern = "^(#|0x|0X)?[0-9A-Fa-f]{6}([0-9A-Fa-f]{2})?$";  // 43

static_assert(kHasFixLine.size() == 11 && kNoFixLine.size() == 12 && kRoutePrefix.size() == 34 &&
              kRouteDestination.size() == 7 && kRouteZoom.size() == 3);
static_assert(kDoneKeyImage.size() == 17 && kDoneKeyHighlightedImage.size() == 19);
static_assert(kEmptyStarImage.size() == 26 && kFullStarImage.size() == 25 && kHalfStarImage.size() == 25);
static_assert(kCaptureRegionFormat.size() == 11 && kChartFontName.size() == 9 && kColorPattern.size() == 43);
static_assert(kContactPhonePrefix.size() == 2 && kContactPhoneLabel.size() == 12 &&
              std::size(kDemonstrationNames) == 16);

}  // namespace kavrin::pova::common::texts
