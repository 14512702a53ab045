#pragma once

#include <string_view>

// Fixed texts of the business-data update.
namespace kavrin::pova::orlen::texts {

inline constexpr std::string_view kUpdateCheckThreadName = "update-check";
inline constexpr std::string_view kUpdateCheckNotStarted = "数据更新检查未能开始：";
inline constexpr std::string_view kUpdateCheckFailed = "数据更新检查失败：";

// Folders of the update in Documents: files are fetched into the staging folder under their
// server path, and installed from the data-folder marker of that path on.
inline constexpr std::string_view kStagingFolder = "update-staging";
// The record of a run's fetched files (its forms: record_form.cpp).
inline constexpr std::string_view kStagingRecord = "update-staging.list";
// What an install replaces waits here, beside the staging folder, until the install is complete:
// the files that stood in the places (kept) and a mark for each place that held nothing.
inline constexpr std::string_view kUndoFolder = "update-undo";
inline constexpr std::string_view kUndoKept = "kept";
inline constexpr std::string_view kUndoEmpty = "empty";
// The places of the install and the folders it makes, so that the folder alone says what an
// undo may touch; its first and last entries.
inline constexpr std::string_view kUndoPlaces = "places";
inline constexpr std::string_view kUndoPlacesHeader = "halvex undo places 1";
inline constexpr std::string_view kUndoPlacesEnd = "halvex undo places end";
// A link copied across file systems is made under this name beside its place first.
inline constexpr std::string_view kLinkBeingMade = ".halvex-link";
// A kept file linked beside its place, before it is renamed over it.
inline constexpr std::string_view kBeingPutBack = ".halvex-undo";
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
// The catalogues read their files once, at the start: the new data show from the next one.
inline constexpr std::string_view kDoneText2 = "的业务数据已是最新，下次启动后将显示新的数据。感谢您使用";
inline constexpr std::string_view kDoneText3 = "！";
inline constexpr std::string_view kDoneButton = "确定";

// Diary lines: the user reads them on the debug log screen.
inline constexpr std::string_view kConnectFailedLine = "数据更新服务器登录失败：";
inline constexpr std::string_view kNoServerLine = "未设置数据更新服务器";
inline constexpr std::string_view kBadServerLine = "数据更新服务器地址无法使用：";
inline constexpr std::string_view kAttemptFailedLine = "更新文件本次下载失败：";
inline constexpr std::string_view kDownloadFailedLine = "更新文件下载失败：";
// A download whose size is not the list's: the file, the list's size (or that it gives none), what
// came (or the bound it passed, when it was cut there), each in bytes.
inline constexpr std::string_view kSizeMismatchLine = "更新文件的大小与更新列表不符：";
inline constexpr std::string_view kListedSize = "，更新列表为 ";
inline constexpr std::string_view kNoListedSize = "，更新列表没有给出大小";
inline constexpr std::string_view kReceivedSize = "，实际收到 ";
inline constexpr std::string_view kPastSize = "，收到的已超过 ";
// A file the client would not read as a data file, which is not installed: listed larger than the
// data files' byte bound (the file, its listed size, the bound), or fetched and refused by the
// data files' reader (the file, the reader's reason: past the bounds, or a document it cannot read).
inline constexpr std::string_view kListedPastBoundLine =
    "更新列表给出的文件大小超过数据文件的上限，不予下载：";
inline constexpr std::string_view kBoundSize = "，上限为 ";
inline constexpr std::string_view kUnreadableDataLine = "更新文件客户端无法读取，不予安装：";
inline constexpr std::string_view kNoListedSizeLine = "更新列表没有给出文件大小，下载以数据文件的上限为界：";
inline constexpr std::string_view kPastTheBound = "下载的数据超过了文件应有的大小：";
inline constexpr std::string_view kPathRefusedLine = "更新文件路径不可用：";
inline constexpr std::string_view kInstalledLine = "更新文件已安装：";
inline constexpr std::string_view kNoMarkerLine = "更新文件不在数据文件夹内：";
inline constexpr std::string_view kInstallFailedLine = "更新文件安装失败：";
inline constexpr std::string_view kRunRefusedLine = "数据更新未开始：上一次更新仍在进行";
inline constexpr std::string_view kNothingToFetchLine = "数据更新未开始：未选择任何一组数据";
inline constexpr std::string_view kResumeLine = "继续安装上次未装完的更新数据，数据时间：";
inline constexpr std::string_view kResumeFailedLine = "上次未装完的更新数据仍未装好：";
inline constexpr std::string_view kRefetchLine = "上次未装完的更新数据将随本次更新重新下载：";
inline constexpr std::string_view kNotRefetchableLine =
    "上次未装完的更新文件已不在任何一组更新数据中，不再重新下载：";
inline constexpr std::string_view kGivenUpLine = "服务器上已没有上次未装完的更新文件，不再重新下载：";
inline constexpr std::string_view kUnusableRecordLine =
    "上次更新的记录无法使用，已按保留的原有文件撤销安装：";
inline constexpr std::string_view kUndoneLine =
    "上次未装完的更新数据无法装完，已撤销，数据恢复为更新前的版本：";
inline constexpr std::string_view kRefetchKeptLine =
    "上次未装完的更新数据无法装完，也无法全部撤销，下次更新时将重新下载：";
inline constexpr std::string_view kRunUndoneLine = "更新文件安装失败，已撤销本次安装：";
inline constexpr std::string_view kUnusableRecordUndoneLine = "上次更新的记录无法使用，已撤销安装：";
inline constexpr std::string_view kUnusableRecordRefetchLine =
    "上次更新的记录无法使用，也无法全部撤销，下次更新时将重新下载记录所涉的文件：";
inline constexpr std::string_view kUnusableRecordMarkedLine =
    "上次更新的记录无法使用，留下的内容未必涉及全部文件，"
    "数据更新时间已恢复为初始值，下次更新时将重新下载全部更新数据：";
// Why a marked record that names no file cannot be finished.
inline constexpr std::string_view kMayNotNameEveryPlace =
    "上次更新所涉的文件无从得知，下次更新时将重新下载全部更新数据";
inline constexpr std::string_view kUnusableRecordResetLine =
    "上次更新的记录无法使用，也没有留下任何可以撤销的内容，数据更新时间已恢复为初始值，下次检查将提供全部更新"
    "数据：";
// Between the failure that started an undo and the undo's own.
inline constexpr std::string_view kUndoFailedToo = "；撤销时又失败：";
inline constexpr std::string_view kRecordNotRemovedLine =
    "数据更新已完成，但更新记录未能删除，下次启动时清除：";
inline constexpr std::string_view kFoldersNotClearedLine = "数据更新所用的文件夹未能清空：";

// The update's own failures, which the diary lines above carry: what failed and the path from the
// home folder on, then, where the system gave one, the separator and its reason as it comes.
inline constexpr std::string_view kStagedFileLost = "暂存的更新文件已丢失：";
inline constexpr std::string_view kNotAnUpdateFile = "记录中的路径不是更新文件：";
inline constexpr std::string_view kNotAWholeRecord = "不是完整的更新记录：";
inline constexpr std::string_view kRecordTooLarge = "更新记录过大：";
inline constexpr std::string_view kBytes = " 字节";
// What stands in the way of an install.
inline constexpr std::string_view kFolderInTheWay = "安装位置已有同名文件夹：";
inline constexpr std::string_view kFileInTheWay = "所需文件夹的位置已有同名文件：";
inline constexpr std::string_view kFolderNotWritable = "安装位置所在的文件夹无法写入：";
inline constexpr std::string_view kFileCannotBeReplaced = "安装位置的文件已设为不可更改：";
inline constexpr std::string_view kTargetInTheWay = "所需文件夹的位置将安装本次更新的另一个文件：";
inline constexpr std::string_view kCannotInstall = "无法安装到";
inline constexpr std::string_view kCannotRead = "无法读取";
inline constexpr std::string_view kCannotKeep = "无法保留原有文件";
inline constexpr std::string_view kCannotPutBack = "无法恢复原有文件";
inline constexpr std::string_view kCannotWrite = "无法写入";
inline constexpr std::string_view kCannotLookAt = "无法查看";
inline constexpr std::string_view kCannotLookForFolder = "无法查找文件夹";
inline constexpr std::string_view kCannotCreateFolder = "无法创建文件夹";
inline constexpr std::string_view kCannotCreateFile = "无法创建文件";
inline constexpr std::string_view kCannotMakePrivate = "无法设为仅本人可读写";
inline constexpr std::string_view kCannotOpen = "无法打开";
inline constexpr std::string_view kCannotFlush = "无法写入磁盘";
inline constexpr std::string_view kCannotRemove = "无法删除";
inline constexpr std::string_view kReasonSeparator = "：";

inline constexpr std::string_view kWorkerThreadName = "update-worker";
inline constexpr std::string_view kProgressThreadName = "update-progress";

}  // namespace kavrin::pova::orlen::texts
