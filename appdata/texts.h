#pragma once

#include <string_view>

// Fixed texts of the app data layer: defaults of the settings, file names and keys of the files
// it keeps in Documents, and what the user and the diary are told.
namespace kavrin::pova::orlen::texts {

// Settings defaults. The two addresses and the FTP password may come from halvex.conf.
inline constexpr std::string_view kDefaultOperation06Url = "http://entry.pova-mobile.example/orlen/address6";
inline constexpr std::string_view kDefaultServiceUrl = "http://service.pova-mobile.example/orlen/gateway/entry.cgi";
inline constexpr std::string_view kDefaultFtpUserName = "pova-update-01";
inline constexpr std::string_view kDefaultDataUpdateTime = "2012-01-01 00:00:00";
inline constexpr std::string_view kAppTitle = "哈维掌上营业厅";
inline constexpr std::string_view kClientVersion = "2.1.0";
inline constexpr std::string_view kHomeAreaCode = "20";
inline constexpr std::string_view kBoldFontName = "Helvetica-Bold";
inline constexpr std::string_view kFontName = "Helvetica";

// Keys of halvex.conf.
inline constexpr std::string_view kConfigOperation06Url = "operation06_url";
inline constexpr std::string_view kConfigServiceUrl = "service_url";
inline constexpr std::string_view kConfigFtpPassword = "ftp_password";

// The settings file.
inline constexpr std::string_view kSettingsFileName = "settings.xml";
inline constexpr std::string_view kKeySwitch[6] = {"switch1", "switch2", "switch3", "switch4", "switch5", "switch6"};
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
