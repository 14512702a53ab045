#pragma once

#include <array>
#include <string_view>

// Fixed texts of the service-hall screens.
namespace application::halls_texts {

// The menu and the search.
inline constexpr std::string_view kMenuTitle = "营业厅";
inline constexpr std::string_view kMenuCellId = "Menu";
inline constexpr std::string_view kSearchTitle = "营业厅查询";
inline constexpr std::string_view kSearchCellId = "Hall";

// The map.
inline constexpr std::string_view kMapTitle = "附近营业厅";
inline constexpr std::string_view kUserLocationSubtitle = "查看您附近的营业厅";
inline constexpr std::string_view kNoneNearby = "您附近20公里内没有营业厅";
inline constexpr std::string_view kSearchPinSubtitle = "搜索附近的营业厅";

// The hall.
inline constexpr std::string_view kHallTitle = "营业厅详情";
inline constexpr std::string_view kHallCellId = "Cell";
inline constexpr std::string_view kServicesLabel = "业务范围";
inline constexpr std::string_view kHoursLabel = "营业时间";
inline constexpr std::string_view kBookButton = "预约排队";
inline constexpr std::string_view kNotBookableTitle = "提示";
inline constexpr std::string_view kNotBookable = "该营业厅暂不支持预约排队";
inline constexpr std::string_view kNotBookableButton = "确定";
inline constexpr std::string_view kPhonePicture = "images/ui/phone.png";
inline constexpr std::string_view kCallTitle = "拨号";
inline constexpr std::string_view kCallMessage = "是否拨打营业厅电话？";
inline constexpr std::string_view kCallButton = "呼叫";
inline constexpr std::string_view kCallCancel = "取消";
inline constexpr std::string_view kTelPrefix = "tel://";

// The list of visit dates.
inline constexpr std::string_view kDateListTitle = "预约日期";
inline constexpr std::string_view kDateListCellId = "Date";
inline constexpr std::string_view kDateToday = "今天上午时段";
inline constexpr std::string_view kDateTodayDetail = "9:00-12:00 可预约";
inline constexpr std::string_view kDateLater = "今天下午段";
inline constexpr std::string_view kDateLaterDetail = "14:00-18:00 可预约";

// Booking a visit.
inline constexpr std::string_view kBookingTitle = "选择业务类型";
inline constexpr std::string_view kBookingButton = "预约";
inline constexpr std::string_view kPickerTraceSeparator = " / ";

// The business types of a visit: the code the service knows and the name shown.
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

// The queue detail.
inline constexpr std::string_view kQueueTitle = "我的排队";
inline constexpr std::string_view kQueueCellId = "Item";
// One text for a subscriber with no booking and one not logged in: a booking is kept for the
// number that made it.
inline constexpr std::string_view kNothingBooked =
    "暂无排队预约。预约后可在此查看；如已预约，请先登录预约时使用的号码。";
inline constexpr std::string_view kQueryFailed = "排队信息查询失败，请稍后再试";
inline constexpr std::array<std::array<std::string_view, 4>, 2> kQueueCaptions = {{
    {"预约营业厅", "业务类型", "排队号码", "预约时间"},
    {"排队状态", "前面等候人数", "等候时间", "办理窗口"},
}};
inline constexpr std::string_view kQueueOpen = "排队等候";
inline constexpr std::string_view kQueueClosed = "结束";
inline constexpr std::string_view kNotePrefix = "温馨提示：";

}  // namespace application::halls_texts
