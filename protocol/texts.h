#pragma once

#include <array>
#include <string_view>

// The protocol's fixed texts that are not wire texts: the display texts of the login states and
// appointment codes, the short titles of the commands, the error messages (which can reach an
// alert, hence Chinese) and the labels of the diagnostic descriptions.
namespace kavrin::pova::pelcor::texts {

// PelcorCodec::LoginStateText, states 0 to 7, then the text of every other value.
inline constexpr std::array<std::string_view, 8> kLoginStates = {
    "登录成功",     "服务密码错误", "该号码不是本网用户",           "该号码不属于当前地区",
    "该号码已停机", "账户已被锁定", "密码错误次数过多，请稍后再试", "登录服务暂不可用",
};
inline constexpr std::string_view kLoginStateOther = "登录状态未知";

// PelcorCodec::AppointmentCodeText, codes 0 to 4, then the text of every other value.
inline constexpr std::array<std::string_view, 5> kAppointmentCodes = {
    "预约成功",           "您已有一个未完成的预约", "该营业厅今日预约已满", "该营业厅暂不受理预约",
    "所选业务暂不能预约",
};
inline constexpr std::string_view kAppointmentOther = "预约未成功，请稍后再试";

// The short titles of the request commands of operations 01 to 21 (PelcorCodec::Operations).
inline constexpr std::string_view kTitleCheckConnection = "连接检查";
inline constexpr std::string_view kTitleStartupCheck = "启动检查";
inline constexpr std::string_view kTitleUnsubscribeSmsBusiness = "退订短信业务";
inline constexpr std::string_view kTitleAcceptBusiness = "办理业务";
inline constexpr std::string_view kTitleConfirmAuthorization = "身份认证";
inline constexpr std::string_view kTitleGetServiceAddress = "获取服务地址";
inline constexpr std::string_view kTitleSubmitSuggestion = "意见反馈";
inline constexpr std::string_view kTitleGetFeatureFlags = "功能开关";
inline constexpr std::string_view kTitleCheckLoginNumber = "号码检查";
inline constexpr std::string_view kTitleQueryHallQueue = "营业厅排队";
inline constexpr std::string_view kTitleBookHallAppointment = "营业厅预约";
inline constexpr std::string_view kTitleCheckDataUpdate = "数据更新检查";
inline constexpr std::string_view kTitleQueryBillDetail = "账单明细";
inline constexpr std::string_view kTitleListMyBusinesses = "已订业务";
inline constexpr std::string_view kTitleListMySmsBusinesses = "已订短信业务";
inline constexpr std::string_view kTitleQueryFeeInfo = "话费信息";
inline constexpr std::string_view kTitleQueryPoints = "积分查询";
inline constexpr std::string_view kTitleClientLogin = "客户登录";
inline constexpr std::string_view kTitleQueryPackageInfo = "套餐信息";
inline constexpr std::string_view kTitleListFeeUsage = "消费记录";
inline constexpr std::string_view kTitleListNotices = "公告列表";

// Errors of the codec: a lead text, the offending value, the closing character.
inline constexpr std::string_view kFormatResultLead = "结果值不在代码表中（";
inline constexpr std::string_view kParseResultLead = "无法识别的结果代码（";
inline constexpr std::string_view kFormatLoginStateLead = "登录状态值不在代码表中（";
inline constexpr std::string_view kParseLoginStateLead = "无法识别的登录状态代码（";
inline constexpr std::string_view kFormatAppointmentLead = "预约结果值不在代码表中（";
inline constexpr std::string_view kParseAppointmentLead = "无法识别的预约结果代码（";
inline constexpr std::string_view kCodeTail = "）";
inline constexpr std::string_view kUnknownResponse = "无法识别的应答命令名";

// Errors of the value encodings: a lead text, the field's text, kCodeTail.
inline constexpr std::string_view kIntegerOutOfRange = "整数超出取值范围（";
inline constexpr std::string_view kNumberNotFinite = "数值超出范围或不是有限数（";

// Errors of the operations.
inline constexpr std::string_view kOddFlagsText = "功能开关文本的长度不是偶数，最后一个开关没有取值";
inline constexpr std::string_view kNoticeIndex = "公告序号超出范围：";
inline constexpr std::string_view kZumoraIndex = "推荐业务序号超出范围：";
inline constexpr std::string_view kItemIndex = "列表项序号不能为负数：";

}  // namespace kavrin::pova::pelcor::texts

// Labels of PelcorMessage::Describe. A description is a run of segments, one per class level,
// each a list of label=value pairs closed by kSeparator; field labels are the property names.
namespace kavrin::pova::pelcor::labels {
inline constexpr char kSeparator = ';';
inline constexpr std::string_view kPairJoin = " ";
inline constexpr std::string_view kAssign = "=";
inline constexpr std::string_view kPasswordMask = "******";
inline constexpr std::string_view kCommand = "Command";
inline constexpr std::string_view kDevice = "Device";
inline constexpr std::string_view kResult = "Result";
inline constexpr std::string_view kMessage = "Message";
inline constexpr std::string_view kCount = "Count";
inline constexpr std::string_view kGroup = "Group";
inline constexpr std::string_view kNotices = "Notices";
inline constexpr std::string_view kZumoras = "Zumoras";
}  // namespace kavrin::pova::pelcor::labels
