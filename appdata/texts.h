#pragma once

#include <string_view>

// Fixed texts of the app data layer: defaults of the settings, file names and keys of the files
// it keeps in Documents, and what the user and the diary are told.
namespace kavrin::pova::orlen::texts {

// Settings defaults. The two addresses, the download page and the FTP login may come from
// halvex.conf.
inline constexpr std::string_view kDefaultOperation06Url = "http://entry.pova-mobile.example/orlen/address6";
inline constexpr std::string_view kDefaultServiceUrl =
    "http://service.pova-mobile.example/orlen/gateway/entry.cgi";
inline constexpr std::string_view kDefaultFtpUserName = "pova-update-01";
inline constexpr std::string_view kDefaultDataUpdateTime = "2012-01-01 00:00:00";
inline constexpr std::string_view kStampNotSavedLine = "数据更新时间未能保存：";
inline constexpr std::string_view kDefaultDownloadPageUrl = "http://www.pova-mobile.example/client/download";
inline constexpr std::string_view kDefaultServiceSmsNumber = "10658800";
inline constexpr std::string_view kAppTitle = "哈维掌上营业厅";
inline constexpr std::string_view kClientVersion = "2.1.0";
inline constexpr std::string_view kHomeAreaCode = "20";
inline constexpr std::string_view kBoldFontName = "Helvetica-Bold";
inline constexpr std::string_view kFontName = "Helvetica";

// Keys of halvex.conf.
inline constexpr std::string_view kConfigOperation06Url = "operation06_url";
inline constexpr std::string_view kConfigServiceUrl = "service_url";
inline constexpr std::string_view kConfigFtpPassword = "ftp_password";
inline constexpr std::string_view kConfigDownloadPageUrl = "download_page_url";
inline constexpr std::string_view kConfigServiceSmsNumber = "service_sms_number";
inline constexpr std::string_view kConfigFtpUserName = "ftp_user";
// host or host:port; used while the settings name no FTP server.
inline constexpr std::string_view kConfigFtpServer = "ftp_server";
// The bounds of a service reply: bytes, list rows, fields, the columns of each list, tables, and
// cells.
inline constexpr std::string_view kConfigReplyMaxBytes = "reply_max_bytes";
inline constexpr std::string_view kConfigReplyMaxRows = "reply_max_rows";
inline constexpr std::string_view kConfigReplyMaxFields = "reply_max_fields";
inline constexpr std::string_view kConfigReplyMaxColumns = "reply_max_columns";
inline constexpr std::string_view kConfigReplyMaxTables = "reply_max_tables";
inline constexpr std::string_view kConfigReplyMaxCells = "reply_max_cells";
// The bounds of a data file: bytes, and the markup of its document.
inline constexpr std::string_view kConfigDataMaxBytes = "data_max_bytes";
inline constexpr std::string_view kConfigDataMaxMarkup = "data_max_markup";

// The settings file.
inline constexpr std::string_view kSettingsFileName = "settings.xml";
inline constexpr std::string_view kKeySwitch[6] = {"switch1", "switch2", "switch3",
                                                   "switch4", "switch5", "switch6"};
inline constexpr std::string_view kKeyLocationMode = "locationMode";
inline constexpr std::string_view kKeyNearbyCount = "nearbyCount";
inline constexpr std::string_view kKeyMapSpan = "mapSpan";
inline constexpr std::string_view kKeyLatitude = "latitude";
inline constexpr std::string_view kKeyLongitude = "longitude";
inline constexpr std::string_view kKeyServiceUrl = "serviceUrl";
inline constexpr std::string_view kKeyFallbackUrl = "fallbackServiceUrl";
inline constexpr std::string_view kKeyFtpServer = "ftpServer";
inline constexpr std::string_view kKeyServiceAddressTime = "serviceAddressTime";
inline constexpr std::string_view kKeyDataUpdateTime = "dataUpdateTime";
// Defaults of a missing count and coordinate.
inline constexpr std::string_view kMissingCount = "0";
inline constexpr std::string_view kMissingNumber = "0";

inline constexpr std::string_view kSettingsSavedLine = "settings saved: ";
inline constexpr std::string_view kSettingsLoadedLine = "settings loaded: ";
inline constexpr std::string_view kSettingsUnreadable = "settings file unreadable, defaults kept: ";
inline constexpr std::string_view kSettingsBadValue = "settings value unreadable, default kept: ";

}  // namespace kavrin::pova::orlen::texts

namespace kavrin::pova::orlen::texts {

// Cache files.
inline constexpr std::string_view kCacheLoadingLine = " loading cached data";
inline constexpr std::string_view kCacheLoadFailedLine = "cached data unreadable: ";

// The login-information file.
inline constexpr std::string_view kLoginInfoFileName = "login_info.xml";  // 14 characters
inline constexpr std::string_view kKeyNumber = "number";
inline constexpr std::string_view kKeyLoginMode = "loginMode";
inline constexpr std::string_view kKeyExpiry = "expiry";
inline constexpr std::string_view kKeySubAreaCode = "subAreaCode";
inline constexpr std::string_view kKeySubAreaName = "subAreaName";
inline constexpr std::string_view kKeyAreaCode = "areaCode";
inline constexpr std::string_view kKeyAreaName = "areaName";
inline constexpr std::string_view kLoginInfoUnreadable = "login information unreadable";
// A session cache replaced by none.
inline constexpr std::string_view kNoSessionPart = "the session needs a cache here, not none";

// Session defaults: the home area and its first sub-area.
inline constexpr std::string_view kDefaultAreaName = "云汀";
inline constexpr std::string_view kDefaultSubAreaCode = "201";
inline constexpr std::string_view kDefaultSubAreaName = "东城";

// Display texts of the enumerations.
inline constexpr std::string_view kLoginModeTexts[2] = {"随机密码", "服务密码"};
// The location mode: the device's position (1) or the map centre the maps stored (any other);
// the client settings show the same two texts on their row and in their choice list.
inline constexpr std::string_view kLocationModeDevice = "使用设备定位";
inline constexpr std::string_view kLocationModeDefault = "使用地图中心";
// Business kinds 1 to 7; the first four are also the business catalogue's kind texts.
inline constexpr std::string_view kBusinessKindTexts[7] = {
    "套餐业务", "增值业务", "手机上网业务", "短信彩信业务包", "优惠活动", "热门推荐", "其他类"};

}  // namespace kavrin::pova::orlen::texts

namespace kavrin::pova::orlen::texts {

// The request sender: alerts.
inline constexpr std::string_view kRequestAlertTitle = "提示";
inline constexpr std::string_view kRequestAlertButton = "确定";
// A failed exchange: no reply, or one that could not be read (then under the data-error alert).
inline constexpr std::string_view kRequestFailedMessage = "未能从服务取得可用的答复，请检查网络后再试。";
inline constexpr std::string_view kRequestErrorResultMessage = "服务暂时无法办理您的请求，请稍后再试。";
inline constexpr std::string_view kReplyUnreadableTitle = "数据错误";
inline constexpr std::string_view kReplyUnreadablePrefix = "无法读取服务的回复：";
// The data-error alert's reason for a reply of another operation than the request's.
inline constexpr std::string_view kReplyMismatchReason = "答复与本次请求不符";

// The request sender: diary and console.
inline constexpr std::string_view kRequestLogPrefix = "请求失败：";
inline constexpr std::string_view kRequestConsolePrefix = "request: ";
inline constexpr std::string_view kReplyConsolePrefix = "reply: ";
inline constexpr std::string_view kReplyInTimeLine = "reply arrived while waiting";
inline constexpr std::string_view kReplyLateLine = "reply arrived after the wait ended";
inline constexpr std::string_view kReplyCancelledLine = "exchange cut short: the client is ending";
// An exchange that brought no reply bytes, and why.
inline constexpr std::string_view kNoReplyPrefix = "no reply: ";
inline constexpr std::string_view kNoReplyStatusFormat = "the service answered with HTTP status %ld";
inline constexpr std::string_view kNoReplyCancelled = "the exchange was cancelled when the wait for it ended";
inline constexpr std::string_view kNoReplyUnknown = "the exchange ended without an answer";
inline constexpr std::string_view kReplyErrorPrefix = "reply unreadable: ";
inline constexpr std::string_view kRequestSucceededLine = "request succeeded";
inline constexpr std::string_view kTimeoutLineFormat = "no reply within %d s, request cancelled";
inline constexpr std::string_view kResponseUnknownPrefix = "reply not understood: ";
// A reply of another operation than the request's (the reply's command in brackets).
inline constexpr std::string_view kReplyMismatchPrefix = "reply of another operation: ";
// A reply refused by one of its bounds: the request's command and the bound.
inline constexpr std::string_view kReplyTooLargeFormat = "服务对 %s 的回复超过 %zu 字节的上限，未予读取";
inline constexpr std::string_view kReplyTooManyRowsFormat = "服务对 %s 的回复超过 %zu 行的列表上限，未予读取";
inline constexpr std::string_view kReplyTooManyFieldsFormat =
    "服务对 %s 的回复超过 %zu 个字段的上限，未予读取";
inline constexpr std::string_view kReplyTooManyColumnsFormat =
    "服务对 %s 的回复超过每个列表 %zu 列的上限，未予读取";
inline constexpr std::string_view kReplyTooManyTablesFormat =
    "服务对 %s 的回复超过 %zu 个数据表的上限，未予读取";
inline constexpr std::string_view kReplyTooManyCellsFormat =
    "服务对 %s 的回复超过 %zu 个单元格的上限，未予读取";
inline constexpr std::string_view kReplyTooMuchMarkupFormat =
    "服务对 %s 的回复超过 %zu 处 XML 标记的上限，未予读取";

}  // namespace kavrin::pova::orlen::texts
