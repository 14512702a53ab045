#pragma once

#include <string_view>

// Fixed texts of the shell: the home menu, and the login and logout screens.
namespace application::shell_texts {

// The home tab's title, also the back button of the screens opened from the home menu.
inline constexpr std::string_view kHomeTitle = "首页";

// The home menu's cells: identifier prefix and the separator of section and row; the badge
// colour of new notices; the subscriber row's texts for nobody logged in and for a subscriber
// of another area.
inline constexpr std::string_view kMenuCellId = "Menu";
inline constexpr std::string_view kMenuCellSeparator = "-";
inline constexpr std::string_view kNotLoggedIn = "点击此处登录";
inline constexpr std::string_view kOtherAreaNumber = "外地用户登录";

// The login screen's entrance (a layer transition type and subtype).
inline constexpr std::string_view kLoginTransitionType = "moveIn";
inline constexpr std::string_view kLoginTransitionSubtype = "fromTop";

// The button of the alert that tells a failure to open a screen.
inline constexpr std::string_view kOpenFailedButton = "我知道了";

// The new-version alert, and the download page it opens.
inline constexpr std::string_view kNewVersionTitle = "发现新版本";
inline constexpr std::string_view kNewVersionMessage = "有新版本可以下载了，现在就去下载吗？";
inline constexpr std::string_view kNewVersionLater = "以后";
inline constexpr std::string_view kNewVersionDownload = "下载";

// The login screen: title, bar buttons, rows, placeholders, the footer and its agreement.
inline constexpr std::string_view kClientLoginTitle = "用户登录";
inline constexpr std::string_view kCloseButton = "关闭";
inline constexpr std::string_view kSubmitButton = "登录";
inline constexpr std::string_view kLoginCellId = "Cell";
inline constexpr std::string_view kLoginCellSeparator = "-";
inline constexpr std::string_view kAreaRow = "所属地区：";
inline constexpr std::string_view kNumberRow = "手机号码";
inline constexpr std::string_view kNumberPlaceholder = "请输入手机号码";
inline constexpr std::string_view kPasswordRow = "登录密码";
inline constexpr std::string_view kPasswordPlaceholder = "请输入登录密码";
inline constexpr std::string_view kLoginModeRow = "登录方式";
inline constexpr std::string_view kLoginOption = "记住登录";
inline constexpr std::string_view kGetPassword = "获取密码";
inline constexpr std::string_view kCloseTransitionType = "reveal";
inline constexpr std::string_view kCloseTransitionSubtype = "fromBottom";
inline constexpr std::string_view kAgreementTitle = "服务协议";
inline constexpr std::string_view kAgreementOpening = "欢迎使用";
inline constexpr std::string_view kAgreementBody =
    "。选择记住登录后，本机将保存您的手机号码，在有效期内打开客户端无需再次登录；"
    "密码不会保存在本机。请勿在他人的设备上使用此功能。如果手机遗失，请及时拨打客服热线挂失。";
inline constexpr std::string_view kAgreementDecline = "拒绝";
inline constexpr std::string_view kAgreementAccept = "同意";
inline constexpr std::string_view kAgreementInType = "moveIn";
inline constexpr std::string_view kAgreementInSubtype = "fromTop";
inline constexpr std::string_view kAgreementOutType = "reveal";
inline constexpr std::string_view kAgreementOutSubtype = "fromBottom";

// The login screen's alerts.
inline constexpr std::string_view kFailureTitle = "失败";
inline constexpr std::string_view kBadNumber = "请输入正确的手机号码";
inline constexpr std::string_view kEmptyPassword = "请输入密码";
inline constexpr std::string_view kWrongPassword = "密码不正确，请核对后重新输入。";
inline constexpr std::string_view kUnknownNumber = "该号码不是本网用户。";
inline constexpr std::string_view kLoginFailed = "登录失败，请稍后再试。";
inline constexpr std::string_view kOtherArea = "该号码不属于所选地区，请重新选择号码所属的地区。";
inline constexpr std::string_view kPasswordSentTitle = "成功";
inline constexpr std::string_view kPasswordSent = "随机密码已通过短信发送到您的手机。";
inline constexpr std::string_view kPasswordNotSent = "获取随机密码失败：";

// The login-mode alert's cell identifier.
inline constexpr std::string_view kLoginModeCellId = "Mode";

// The home-area picker.
inline constexpr std::string_view kAreaPickerTitle = "选择归属地";
inline constexpr std::string_view kSaveButton = "保存";

// The authorisation confirmation.
inline constexpr std::string_view kPopedomTitle = "身份验证";
inline constexpr std::string_view kPopedomCellId = "Auth";
inline constexpr std::string_view kPopedomNumberRow = "手机号码";
inline constexpr std::string_view kPopedomRefused = "身份验证未通过，请重试。";
inline constexpr std::string_view kPopedomTrace = "popedom confirmed";

// The logout screen.
inline constexpr std::string_view kLogoutTitle = "注销登录";
inline constexpr std::string_view kLogoutCellId = "Info";
inline constexpr std::string_view kLogoutButton = "注销";
inline constexpr std::string_view kLogoutNumberRow = "当前用户";
inline constexpr std::string_view kLogoutOptionRow = "记住登录";
inline constexpr std::string_view kOptionOn = "是";
inline constexpr std::string_view kOptionOff = "否";

}  // namespace application::shell_texts
