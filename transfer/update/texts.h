#pragma once

#include <string_view>

// Fixed texts of the business-data update.
namespace kavrin::pova::orlen::texts {

inline constexpr std::string_view kUpdateCheckThreadName = "update-check";
inline constexpr std::string_view kUpdateCheckNotStarted = "update check not started: ";
inline constexpr std::string_view kUpdateCheckFailed = "update check failed: ";

// Folders of the update in Documents: files are fetched into the staging folder under their
// server path, and installed from the data-folder marker of that path on.
inline constexpr std::string_view kStagingFolder = "update-staging";
// The record of a run's fetched files, and the first entry that marks it as one.
inline constexpr std::string_view kStagingRecord = "update-staging.list";
inline constexpr std::string_view kRecordHeader = "halvex update record 1";
inline constexpr std::string_view kDataFolderMarker = "data/";
// Server paths may use either separator; local paths use the second.
inline constexpr char kForeignSeparator = '\\';
inline constexpr char kPathSeparator = '/';

// What the user sees.
inline constexpr std::string_view kWaitingMessage = "正在连接服务器，请稍候。";  // 12 characters
inline constexpr std::string_view kProgressTitle = "正在下载更新数据，请稍候";   // 12 characters
inline constexpr std::string_view kConnectFailed = "无法连接数据更新服务器，请稍后再试。";
inline constexpr std::string_view kDownloadFailed = "数据文件下载失败，请稍后再试。";
inline constexpr std::string_view kInstallFailed = "数据文件安装失败，请稍后再试。";
// The closing message: first part, the app title, second part, the app title, third part.
inline constexpr std::string_view kDoneText1 = "数据更新完成，";
inline constexpr std::string_view kDoneText2 = "的业务数据已是最新。感谢您使用";
inline constexpr std::string_view kDoneText3 = "！";
inline constexpr std::string_view kDoneButton = "确定";

// Diary lines.
inline constexpr std::string_view kConnectFailedLine = "update server login failed: ";
inline constexpr std::string_view kNoServerLine = "no update server configured";
inline constexpr std::string_view kBadServerLine = "update server address unusable: ";
inline constexpr std::string_view kAttemptFailedLine = "update download attempt failed: ";
inline constexpr std::string_view kDownloadFailedLine = "update download failed: ";
inline constexpr std::string_view kPathRefusedLine = "update file path refused: ";
inline constexpr std::string_view kInstalledLine = "update file installed: ";
inline constexpr std::string_view kNoMarkerLine = "update file outside the data folder: ";
inline constexpr std::string_view kInstallFailedLine = "update install failed: ";
inline constexpr std::string_view kRunRefusedLine = "update run refused: the previous run is still working";
inline constexpr std::string_view kNothingToFetchLine = "update run refused: no group of the list chosen";
inline constexpr std::string_view kStampNotSavedLine = "update time not saved: ";
inline constexpr std::string_view kResumeLine = "update of an earlier start finished, data of ";
inline constexpr std::string_view kResumeFailedLine = "update of an earlier start not finished: ";
inline constexpr std::string_view kWorkerThreadName = "update-worker";
inline constexpr std::string_view kProgressThreadName = "update-progress";

}  // namespace kavrin::pova::orlen::texts
