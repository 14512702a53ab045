#pragma once

#include <array>
#include <string_view>

// The demo world's fixed texts: what its fictional carrier tells subscribers, the names of its
// subscribers, catalogue, halls, notices and recommended services, and the lines of its console.
// Everything is invented: no real company, brand, product or place.
namespace halvex::demo::texts {

// Subscribers.
inline constexpr std::string_view kSubscriberName1 = "林晓雨";
inline constexpr std::string_view kSubscriberName2 = "周明远";
inline constexpr std::string_view kSubscriberName3 = "陈思琪";

// Results the service gives for requests it cannot serve.
inline constexpr std::string_view kMalformedRequest = "请求格式有误，无法处理";
inline constexpr std::string_view kUnknownOperation = "服务不支持该操作";
inline constexpr std::string_view kUnknownSubscriber = "该号码不是本网用户";
inline constexpr std::string_view kScriptedRefusal = "服务暂时无法办理您的请求";
inline constexpr std::string_view kNotFound = "未找到相关记录";
inline constexpr std::string_view kMissingValue = "请求缺少必要内容";
inline constexpr std::string_view kNotKept = "服务暂时无法保存您的办理，请稍后再试";

// 02, 04, 03
inline constexpr std::string_view kAccepted = "业务办理成功，即时生效";
inline constexpr std::string_view kPending = "套餐变更申请已受理，将于次月1日生效";
inline constexpr std::string_view kAlreadySubscribed = "您已订购该业务，无需重复办理";
inline constexpr std::string_view kNotOnline = "该业务暂不支持在线办理，请发送短信办理";
inline constexpr std::string_view kUnknownBusiness = "未找到该业务";
inline constexpr std::string_view kUnsubscribed = "退订成功，次日起不再收取费用";
inline constexpr std::string_view kNotSubscribed = "您未订购该业务";
inline constexpr std::string_view kNotCancellable = "该业务不支持在线退订";
inline constexpr std::string_view kCancelValuesMissing = "退订信息不完整，请刷新业务列表后重试";
inline constexpr std::string_view kMyBusinessNote = "以下为您当前已订购的业务";
inline constexpr std::string_view kMySmsBusinessNote = "以下为您当前已订购的短信业务";

// Title and monthly fee per catalogue category word, in yuan (0: no fee of its own); the fee text is the
// amount followed by kPerMonth, or kFree, or kByPlan for plans.
struct CategoryFee {
    std::string_view category;
    std::string_view title;
    int yuanPerMonth;
};
inline constexpr std::array<CategoryFee, 8> kCategoryFees = {{
    {"plans", "套餐业务", 0},
    {"vas", "增值业务", 5},
    {"data", "手机上网", 10},
    {"bundle", "短彩信包", 10},
    {"paper", "手机报", 3},
    {"music", "音乐娱乐", 5},
    {"quick", "短信速办", 0},
    {"game", "休闲游戏", 6},
}};
inline constexpr std::string_view kPerMonth = "元/月";
inline constexpr std::string_view kFree = "免费";
inline constexpr std::string_view kByPlan = "按套餐计费";
// Detail text of a subscribed SMS business.
inline constexpr std::string_view kSmsBusinessDetail = "每天以短信发送到您的手机，可随时退订";

// 13, 16, 17, 19, 20
inline constexpr std::string_view kYuan = "元";
inline constexpr std::string_view kBillNotFound = "暂无该月账单";
inline constexpr std::string_view kBillBase = "套餐及固定费";
inline constexpr std::string_view kBillCalls = "语音通话费";
inline constexpr std::string_view kBillLocalCalls = "本地通话";
inline constexpr std::string_view kBillLongDistance = "国内长途";
inline constexpr std::string_view kBillMessages = "短信彩信费";
inline constexpr std::string_view kBillData = "手机上网费";
inline constexpr std::string_view kBillServices = "增值业务费";
inline constexpr std::string_view kBillGroupFixed = "固定费用";
inline constexpr std::string_view kBillGroupUsage = "通信费用";
inline constexpr std::string_view kBillGroupServices = "业务费用";
inline constexpr std::string_view kFeeUseNote = "近六个月的话费";
inline constexpr std::string_view kPackageCalls = "国内通话";
inline constexpr std::string_view kPackageMessages = "短信";
inline constexpr std::string_view kPackageData = "国内流量";

// 05, 09, 18
inline constexpr std::string_view kCodeSent = "短信验证码已发送";

// 07
inline constexpr std::string_view kEmptySuggestion = "建议内容不能为空";
inline constexpr std::string_view kSuggestionThanks = "感谢您的宝贵意见";

// 10, 11: the business types of a hall visit (code, name) and the hall replies' texts.
struct BusinessType {
    std::string_view code;
    std::string_view name;
};
inline constexpr std::array<BusinessType, 8> kBusinessTypes = {{
    {"1", "缴费充值"},
    {"2", "套餐变更"},
    {"3", "补换卡"},
    {"4", "新号入网"},
    {"5", "宽带受理"},
    {"6", "手机维修"},
    {"7", "集团业务"},
    {"8", "国际漫游"},
}};
inline constexpr std::string_view kQueueWaitLead = "约";
inline constexpr std::string_view kQueueWaitUnit = "分钟";
inline constexpr std::string_view kQueueWindowUnit = "号窗口";
inline constexpr std::string_view kBookedNote = "预约成功，请按时到达营业厅并留意叫号";
inline constexpr std::string_view kWaitingNote = "请留意叫号，过号需重新取号";
inline constexpr std::string_view kClosedNote = "本次排队已结束，欢迎再次预约";
inline constexpr std::string_view kNoBooking = "未找到您在该营业厅的预约";

// The halls of the bundle and the one the demo update adds (last): code, name and opening hours
// as the hall files give them ("周一至周五 9:00-18:00": days 1 Monday to 7 Sunday, times as hhmm).
// A code longer than four characters takes bookings.
struct OpeningHours {
    int firstDay;
    int lastDay;
    int opens;
    int closes;
};
struct Hall {
    std::string_view code;
    std::string_view name;
    OpeningHours hours;
};
inline constexpr std::array<Hall, 13> kHalls = {{
    {"H2001", "东城中心营业厅", {1, 7, 900, 2100}},
    {"H2002", "望江路营业厅", {1, 7, 900, 1900}},
    {"H201", "学府路合作厅", {1, 5, 1000, 2000}},
    {"H2003", "西城旗舰营业厅", {1, 7, 900, 2130}},
    {"H2004", "荔湾街营业厅", {1, 6, 900, 1800}},
    {"H202", "南湖合作厅", {1, 7, 1000, 1800}},
    {"H2005", "南湖新城营业厅", {1, 7, 900, 2000}},
    {"H2006", "北岭营业厅", {1, 7, 900, 1900}},
    {"H203", "北岭工业园合作厅", {1, 5, 900, 1800}},
    {"H2007", "东湖科技园营业厅", {1, 5, 900, 1800}},
    {"H2008", "南湖机场营业厅", {1, 7, 600, 2400}},
    {"H204", "西城镇合作厅", {1, 7, 900, 1700}},
    {"H2009", "云汀站前营业厅", {1, 7, 800, 2200}},
}};
// The hall whose bookings are always full today.
inline constexpr std::string_view kFullHall = "H2008";

// The businesses of the bundle's catalogue and the one the demo update adds (last): code, name,
// category word, subscribable online. A sub-area's variant of a plan is its base code followed by
// kVariantMark and the sub-area.
struct Business {
    std::string_view code;
    std::string_view name;
    std::string_view category;
    bool online;
};
inline constexpr std::string_view kVariantMark = "_v";
inline constexpr std::array<Business, 40> kBusinesses = {{
    {"PL1001", "星程商务套餐58元", "plans", true}, {"PL1002", "星程商务套餐88元", "plans", true},
    {"PL1003", "悦行校园套餐", "plans", true},     {"PL1004", "悦行流量套餐", "plans", true},
    {"PL1005", "青禾亲情套餐", "plans", false},    {"PL1006", "青禾长话套餐", "plans", false},
    {"VA2001", "彩铃乐听", "vas", true},           {"VA2002", "来电提醒", "vas", true},
    {"VA2003", "语音信箱", "vas", true},           {"VA2004", "号码管家", "vas", false},
    {"VA2005", "呼叫转移助手", "vas", true},       {"VA2006", "通讯录备份", "vas", true},
    {"DT3001", "流量加油包10元", "data", true},    {"DT3002", "夜间流量包", "data", true},
    {"DT3003", "假日流量包", "data", true},        {"DT3004", "手机上网月包30元", "data", true},
    {"DT3005", "流量结转服务", "data", false},     {"BD4001", "短信包100条", "bundle", true},
    {"BD4002", "短信包300条", "bundle", true},     {"BD4003", "彩信包50条", "bundle", true},
    {"BD4004", "短彩组合包", "bundle", false},     {"NP5001", "珀瓦晨报", "paper", true},
    {"NP5002", "财经早知道", "paper", true},       {"NP5003", "体育快讯", "paper", true},
    {"NP5004", "健康生活报", "paper", true},       {"NP5005", "天气早晚报", "paper", true},
    {"MU6001", "每日一曲", "music", true},         {"MU6002", "音乐随身听", "music", true},
    {"MU6003", "戏曲天天听", "music", false},      {"MU6004", "儿童故事会", "music", true},
    {"QK7001", "话费余额查询", "quick", false},    {"QK7002", "积分兑换", "quick", false},
    {"QK7003", "停开机办理", "quick", false},      {"QK7004", "套餐余量查询", "quick", false},
    {"QK7005", "账单短信", "quick", true},         {"GM8001", "益智小游戏", "game", false},
    {"GM8002", "棋牌天地", "game", true},          {"GM8003", "趣味答题", "game", true},
    {"GM8004", "连连看乐园", "game", true},        {"VA2007", "语音助手", "vas", true},
}};
// The monthly fees that businesses' names state ("手机上网月包30元"): they are charged that, not
// their category's fee.
struct OwnFee {
    std::string_view code;
    int yuanPerMonth;
};
inline constexpr std::array<OwnFee, 2> kOwnFees = {{{"DT3001", 10}, {"DT3004", 30}}};
// Categories whose businesses are delivered by text message (the SMS-business list).
inline constexpr std::array<std::string_view, 2> kSmsCategories = {"paper", "music"};
// Categories whose online order takes effect next month (answered as pending).
inline constexpr std::string_view kPendingCategory = "plans";

// Notices and recommended services: id, title, detail line, text. The first ones are those of
// the bundle's lists; the last of each is news the bundle does not have yet.
struct InfoItem {
    std::string_view id;
    std::string_view title;
    std::string_view detail;
    std::string_view text;
};
inline constexpr std::array<InfoItem, 4> kNotices = {{
    {"N2012030101", "春季流量优惠活动开始了", "3月1日至4月30日",
     "活动期间办理任意流量包，即送同等流量一个月。详情请咨询各营业厅。"},
    {"N2012031502", "系统升级公告", "3月20日凌晨0:00-4:00",
     "为提供更好的服务，我公司将于3月20日凌晨进行系统升级，期间话费查询暂停，敬请谅解。"},
    {"N2012040103", "东湖科技园营业厅开业", "4月1日起正式营业",
     "东湖科技园营业厅位于科技园二路8号，提供全业务办理与集团业务服务。"},
    {"N2012050104", "营业厅预约服务上线", "5月1日起可在客户端预约",
     "即日起可在本客户端“客户服务-营业厅”中预约到厅办理业务，到厅后凭预约号优先叫号。"},
}};
inline constexpr std::array<InfoItem, 5> kZumoraItems = {{
    {"R001", "流量加油包", "流量不够用时随时加油",
     "流量加油包10元含100MB国内流量，当月有效，发送KTJY10到10658301即可开通。"},
    {"R002", "来电提醒", "不错过任何一个来电",
     "关机或不在服务区期间的来电，开机后会以短信告诉您，每月仅需2元。"},
    {"R003", "珀瓦晨报", "每天清晨的要闻速递", "珀瓦晨报每天清晨送上当日要闻，可选早、中、晚三个版本。"},
    {"R004", "通讯录备份", "换机不丢联系人", "通讯录备份可以把手机联系人安全保存到网上，换手机时一键恢复。"},
    {"R005", "假日流量包", "周末出游流量无忧",
     "假日流量包在周末与法定节假日提供500MB国内流量，出游上网更放心。"},
}};

// The world file cannot be read; its path and the reason follow.
inline constexpr std::string_view kWorldFileUnreadable = "无法读取演示数据（删除该文件即可从头开始）：";

// Console of the executable.
inline constexpr std::string_view kConsoleTitle = "演示服务已启动";
inline constexpr std::string_view kConsolePort = "端口";
inline constexpr std::string_view kConsoleAddress = "服务地址";
inline constexpr std::string_view kConsoleSubscribers = "演示用户（号码 / 服务密码 / 短信验证码）：";
inline constexpr std::string_view kConsoleStopping = "演示服务已停止";
inline constexpr std::string_view kUsage =
    "用法：halvex-demo-service [--port N] [--port-file 文件] [--data 目录] [--ftp-root 目录]\n"
    "                          [--ftp-server 主机:端口] [--log 文件] [--start-time 时间] [--help]\n"
    "  --port N        监听的本机端口，0 表示由系统选择（默认 0）\n"
    "  --port-file 文件 把实际端口写入该文件\n"
    "  --data 目录      数据目录（保存订购、退订、排队预约与用户建议），默认 ./demo-service-data\n"
    "  --ftp-root 目录  更新文件所在的 FTP 根目录，每个子目录是一组更新文件\n"
    "  --ftp-server 地址 告诉客户端的 FTP 服务器地址（服务地址查询）\n"
    "  --log 文件       每次交换写一行日志（密码已屏蔽）\n"
    "  --start-time 时间 服务的时钟从该本地时间起走（如 10:00 或 2026-12-15 10:00），默认为系统时间\n"
    "  --help, -h      显示本说明";
// What a refused command line is told, before the usage.
inline constexpr std::string_view kUnknownOption = "未知选项：";
inline constexpr std::string_view kMissingOptionValue = "选项缺少取值：";
inline constexpr std::string_view kBadPort = "端口无效：";
inline constexpr std::string_view kBadStartTime = "时间无效：";

}  // namespace halvex::demo::texts
