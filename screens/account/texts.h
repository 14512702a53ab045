#pragma once

#include <string_view>

// Fixed texts of the my-account screens: fees, fee usage, bills, points, package, subscribed businesses.
namespace application::account_texts {

inline constexpr std::string_view kMyFeeInfoTitle = "我的话费";
inline constexpr std::string_view kOtherMyMobileListTitle = "我的话费";
inline constexpr std::string_view kMyMobileMenuTitle = "我的移动";

// ---- Outside the home area, subscribed businesses, SMS businesses and their cancellation.

// The function list outside the home area: its default groups (the titles of the fee-usage and
// package screens, which are the my-account menu's group keys of rows 0 and 1), the picture of
// every row, the cell identifier and the text of an empty list.
inline constexpr std::string_view kFeeUseGroupKey = "话费使用情况";
inline constexpr std::string_view kPackageGroupKey = "套餐余量查询";
inline constexpr std::string_view kFunctionIcon = "images/menu/my_fee_use.png";
inline constexpr std::string_view kFunctionCellId = "OtherFunction";
inline constexpr std::string_view kNoFunctions = "本地区暂无可用的查询功能。";
// The recipient of a function without a number of its own: halvex.conf's key, and the number
// when the installation names none.
inline constexpr std::string_view kConfigSmsNumber = "sms_number";
inline constexpr std::string_view kDefaultSmsNumber = "10658000";

// The subscribed businesses; the title is also the my-account menu's group key of its row. The
// order line: caption, then the date as year, month and day with their marks.
inline constexpr std::string_view kMyMobileBusinessTitle = "已订业务查询";
inline constexpr std::string_view kOrderDateCaption = "订购日期：";
inline constexpr std::string_view kYearMark = "年";
inline constexpr std::string_view kMonthMark = "月";
inline constexpr std::string_view kDayMark = "日";
inline constexpr std::string_view kMyBusinessQueryFailed = "已订业务查询失败：";

// The subscribed SMS businesses: title (the menu's group key), cell identifier, the date's
// separator and what parts the date from the fee.
inline constexpr std::string_view kMySmsBusinessTitle = "短信业务管理";
inline constexpr std::string_view kSmsBusinessCellId = "SmsBusiness";
inline constexpr std::string_view kSmsDateSeparator = "-";
inline constexpr std::string_view kSmsDateSuffix = "   ";
inline constexpr std::string_view kMySmsBusinessQueryFailed = "短信业务查询失败：";

// One SMS business and its cancellation: title, order line (fee caption, the fee, the date
// caption, the date), the indent before a detail text the catalogue lacks, the picture of a
// business without one, the confirmation (greeting, number, what follows, name, question) and
// its confirming button, the outcome messages.
inline constexpr std::string_view kUnsubsTitle = "业务详情";
inline constexpr std::string_view kUnsubsFeeCaption = "资费标准：";
inline constexpr std::string_view kUnsubsDateCaption = "；订购日期为：";
inline constexpr std::string_view kUnsubsDetailIndent = "　　";
inline constexpr std::string_view kUnsubsDefaultPicture = "images/category_detail/vas.png";
inline constexpr std::string_view kUnsubsConfirmGreeting = "您好！";
inline constexpr std::string_view kUnsubsConfirmAction = "将退订：";
inline constexpr std::string_view kUnsubsConfirmQuestion = "，请确认是否退订？";
inline constexpr std::string_view kUnsubsConfirmButton = "退订";
inline constexpr std::string_view kUnsubsSucceeded = "您已退订成功，次日起不再收取该业务费用。";
inline constexpr std::string_view kUnsubsRefused = "业务退订失败，请稍后再试。";
inline constexpr std::string_view kUnsubsFailed = "业务退订出错：";
inline constexpr std::string_view kUnsubsRefreshFirst = "业务信息不完整，请返回并刷新业务列表后再试。";

// ---- The my-account menu, fees, fee usage, bills, points and package.

// The seven account screens' titles, by the my-account menu's rows; outside the home area they
// are the group keys of the my-account functions (the sample function file uses the same).
inline constexpr std::string_view kMyMobileGroupKeys[7] = {"话费使用情况", "套餐余量查询", "已订业务查询",
                                                           "短信业务管理", "我的推荐服务", "我的积分查询",
                                                           "我的账单查询"};
inline constexpr std::string_view kMyFeeUseInfoTitle = kMyMobileGroupKeys[0];
inline constexpr std::string_view kMyPackageTitle = kMyMobileGroupKeys[1];
inline constexpr std::string_view kMyZumoraListTitle = kMyMobileGroupKeys[4];
inline constexpr std::string_view kMyIntegralTitle = kMyMobileGroupKeys[5];
inline constexpr std::string_view kMyBillListTitle = kMyMobileGroupKeys[6];
inline constexpr std::string_view kMyMobileMenuCellId = "Cell";
inline constexpr std::string_view kMenuTransitionType = "moveIn";
inline constexpr std::string_view kMenuTransitionSubtype = "fromTop";
inline constexpr std::string_view kFeeSectionTitle = "话费信息";
inline constexpr std::string_view kFeeChartSectionTitle = "近期消费";
inline constexpr std::string_view kFeeCellId = "Fee";
inline constexpr std::string_view kCellSeparator = "-";
inline constexpr std::string_view kCaptionA = "当前可用余额";
inline constexpr std::string_view kCaptionB = "本月消费";
inline constexpr std::string_view kCaptionC = "信用额";
inline constexpr std::string_view kRow3Caption = "数据更新时间：";
inline constexpr std::string_view kRow3Note = "以上信息仅供参考，以实际账单为准";
inline constexpr std::string_view kChartLabelSeparator = ".";
inline constexpr std::string_view kQueryFailed = "查询失败，请稍后再试。";
inline constexpr std::string_view kFeeUseListFailed = "消费记录查询失败。";
inline constexpr std::string_view kFeeInfoFailed = "话费信息查询失败。";
inline constexpr std::string_view kPackageFailed = "套餐信息查询失败。";
// The package items: names stored for empty reply names, headers for empty cached names, label
// pieces and units.
inline constexpr std::string_view kPackageItem1Stored = "套餐内通话时长";
inline constexpr std::string_view kPackageItem2Stored = "套餐内短信条数";
inline constexpr std::string_view kPackageItem3Stored = "套餐内上网流量";
inline constexpr std::string_view kPackageHeader1 = "语音通话";
inline constexpr std::string_view kPackageHeader2 = "短信彩信";
inline constexpr std::string_view kPackageHeader3 = "手机上网流量";
inline constexpr std::string_view kRemaining = "剩余：";
inline constexpr std::string_view kOfTotal1 = "分钟，共计";
inline constexpr std::string_view kUnit1 = "分钟";
inline constexpr std::string_view kOfTotal2 = "条，共计";
inline constexpr std::string_view kUnit2 = "条";
inline constexpr std::string_view kOfTotal3 = "MB，共计";
inline constexpr std::string_view kUnit3 = "MB";
inline constexpr std::string_view kPackageCellId = "Pkg";
// Points: the cell identifier and the four captions (the number's is the bill detail's too).
inline constexpr std::string_view kPointsCellId = "Points";
inline constexpr std::string_view kNumberCaption = "手机号码";
inline constexpr std::string_view kPointsCaptions[3] = {"可用积分", "本年新增", "年底清零"};

// Bills: cell identifiers, month formats, the detail title and captions, the month's separator
// and suffix, the unit, and the alerts of a failed detail query.
inline constexpr std::string_view kBillCellId = "Bill";
inline constexpr std::string_view kBillDetailTitle = "账单详情";
inline constexpr std::string_view kBillMonthKeyFormat = "yyyyMM";
inline constexpr std::string_view kBillMonthShownFormat = "yyyy年MM月";
inline constexpr std::string_view kBillMonthCaption = "账单月份";
inline constexpr std::string_view kBillTotalCaption = "总金额";
inline constexpr std::string_view kBillMonthSeparator = "年";
inline constexpr std::string_view kBillMonthSuffix = "月";
inline constexpr std::string_view kYuan = "元";
inline constexpr std::string_view kBillQueryFailed = "账单详情查询失败，原因：";
inline constexpr std::string_view kBillErrorTitle = "查询出错了";
inline constexpr std::string_view kBillErrorButton = "我知道了。";
// Why a query screen asks nothing: the reason its failure alert names.
inline constexpr std::string_view kNobodyLoggedIn = "您还没有登录";

inline constexpr std::string_view kRefreshFailedLine = "account query failed";
// The diary line of a refresh that could not begin, before the reason.
inline constexpr std::string_view kRefreshNotBegun = "刷新未能开始：";

}  // namespace application::account_texts
