#pragma once

#include <string_view>

// Fixed texts of the application's entry, delegate and tab shell.
namespace application::app_texts {

// The entry's diary lines: an exception nobody caught, the start and the end of the application
// loop, and the prefixes of an exception that escaped the loop (diary, standard output).
inline constexpr std::string_view kUnhandledLine = "意外错误";           // 4 characters
inline constexpr std::string_view kLoopStartLine = "程序启动";           // 4
inline constexpr std::string_view kLoopEndLine = "程序结束";             // 4
inline constexpr std::string_view kEscapedLogPrefix = "运行循环异常：";  // 7
inline constexpr std::string_view kEscapedConsolePrefix = "FATAL";

// The command line: the usage that --help prints, and what a refused argument is told.
inline constexpr std::string_view kUsage =
    "用法：halvex [--home 目录] [--bundle 目录] [--manual-gps]\n"
    "掌上营业厅客户端，在终端中运行：命令从标准输入读取（输入 help 查看命令）。\n"
    "  --home 目录    主目录，存放登录信息、缓存、日志和 halvex.conf\n"
    "                 （默认 $XDG_DATA_HOME/halvex 或 ~/.local/share/halvex）\n"
    "  --bundle 目录  应用资源目录（默认为安装的 resources）\n"
    "  --manual-gps   设备不自行定位，位置只由 gps 命令给出\n"
    "                 （默认开始定位约 1 秒后得到位置：上次 gps 给出的，或默认位置）\n"
    "  --help, -h     显示本说明";
inline constexpr std::string_view kUnknownOption = "未知选项：";
inline constexpr std::string_view kUnexpectedArgument = "多余的参数：";
inline constexpr std::string_view kMissingFolder = "选项缺少目录：";
inline constexpr std::string_view kSeeUsage = "用 halvex --help 查看用法。";
// A bundle the client cannot start from (the folder follows), and the folders it must hold
// (scripts/run looks for the same ones).
inline constexpr std::string_view kNoBundle = "没有这个应用资源目录：";
inline constexpr std::string_view kBundleLacks = "应用资源目录缺少 ";
inline constexpr std::string_view kBundleFolders[] = {"nibs", "images"};

// The home folder's lock: another client runs on it (the home's path follows), or the lock could
// not be taken and the client runs without it (the reason follows).
inline constexpr std::string_view kHomeInUse = "主目录正被另一个客户端使用，请先退出该客户端：";
inline constexpr std::string_view kHomeNotLocked = "无法锁定主目录，仍继续运行：";

// The delegate's trace and diary lines.
inline constexpr std::string_view kLaunchFailedLine = "启动过程发生错误";  // 8 characters
inline constexpr std::string_view kActiveLine = "app active.";
inline constexpr std::string_view kMemoryWarningLine = "low memory";
inline constexpr std::string_view kMemoryWarningText = "内存不足";
inline constexpr std::string_view kStartupFailedLine = "start-up traffic failed: ";
inline constexpr std::string_view kStartupThreadName = "startup";

// What the start-up check tells the service of the client (5 characters).
inline constexpr std::string_view kClientKind = "PHONE";

// The new-files alert.
inline constexpr std::string_view kNewFilesTitle = "数据更新";
inline constexpr std::string_view kNewFilesMessage = "有新的业务数据，是否现在更新？";
// Declining stamps the data: these files are not offered again.
inline constexpr std::string_view kNewFilesLater = "忽略";
inline constexpr std::string_view kNewFilesShow = "查看";

// The tabs: titles, pictures and the titles of their stacks' first navigation items. The home
// tab's title is the shell's, the settings stack's title the settings folder's.
inline constexpr std::string_view kSettingTabTitle = "设置";
inline constexpr std::string_view kSettingTabImage = "images/tabs/tab_settings.png";
inline constexpr std::string_view kHomeTabImage = "images/tabs/tab_home.png";
inline constexpr std::string_view kFeeTabTitle = "我的话费";
inline constexpr std::string_view kFeeTabImage = "images/tabs/tab_fee.png";
inline constexpr std::string_view kFeeNavigationTitle = "话费余额查询";
inline constexpr std::string_view kSearchTabTitle = "搜索";
inline constexpr std::string_view kSearchTabImage = "images/tabs/tab_search.png";
inline constexpr std::string_view kRankingTabTitle = "排行榜";
inline constexpr std::string_view kRankingTabImage = "images/tabs/tab_ranking.png";

}  // namespace application::app_texts
