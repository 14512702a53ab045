#pragma once

#include <string_view>

// Fixed texts of the business catalogue, search, ranking, detail and subscription.
namespace application::business_texts {

inline constexpr std::string_view kBusinessSearchTitle = "业务搜索";
inline constexpr std::string_view kBusinessRankingTitle = "业务排行榜";
inline constexpr std::string_view kBusinessListTitle = "业务大厅";

// The reuse identifier the catalogue's lists share; the category and ranking lists append the
// selected segment.
inline constexpr std::string_view kCellId = "BIZC";
// Where the catalogue menu's icons are.
inline constexpr std::string_view kMenuIconFolder = "images/menu/";
// The picture of a business that has none of its own (and of a ranked code the catalogue lacks).
inline constexpr std::string_view kDefaultPicture = "images/category_detail/vas.png";

// Console and diary lines.
inline constexpr std::string_view kFilterFailed = "业务目录筛选失败：";
inline constexpr std::string_view kSearchFailed = "业务搜索失败：";
inline constexpr std::string_view kBrandChanged = "品牌切换";
inline constexpr std::string_view kBrandClicked = "品牌点击";
inline constexpr std::string_view kSearchUnloaded = "业务搜索页面已释放";
inline constexpr std::string_view kRankingUnloaded = "业务排行榜页面已释放";
inline constexpr std::string_view kUnknownAction = "无法识别的业务操作：";
inline constexpr std::string_view kNoOptions = "业务操作缺少参数说明：";
inline constexpr std::string_view kBadCondition = "参数条件无法识别：";
inline constexpr std::string_view kAcceptFailed = "业务办理请求失败：";

// Ranking rows: rank, separator, name.
inline constexpr std::string_view kRankSeparator = ". ";

// Detail screens.
inline constexpr std::string_view kDetailTitle = "业务详情";
// A business that is only offered in the halls: never subscribed from the client.
inline constexpr std::string_view kHallOnlyCode = "PL1000HALL1";
// Where an SMS command goes when its business names no number.
inline constexpr std::string_view kDefaultSmsNumber = "10658000";

// Accept (online).
inline constexpr std::string_view kAcceptTitle = "业务办理";
inline constexpr std::string_view kFailureTitle = "办理失败";
inline constexpr std::string_view kOkButton = "确定";
inline constexpr std::string_view kGrantedAfter = "办理成功，业务即时生效。";
inline constexpr std::string_view kPendingBefore = "您的";
inline constexpr std::string_view kPendingAfter = "办理申请已受理，将于下月生效。";
inline constexpr std::string_view kRefusedAfter = "办理失败，请稍后再试或到营业厅办理。";

// Channel choice.
inline constexpr std::string_view kChannelTitle = "选择办理方式";
inline constexpr std::string_view kOnlineChannel = "网上办理";
inline constexpr std::string_view kSmsChannel = "短信办理";
inline constexpr std::string_view kOnlineButton = "在线办";
inline constexpr std::string_view kSmsButton = "短信办";
inline constexpr std::string_view kChannelButtonPicture = "images/ui/channel_button.png";
inline constexpr std::string_view kGreeting = "尊敬的";
inline constexpr std::string_view kNobody = "客户，";
inline constexpr std::string_view kNumberSeparator = "，";
inline constexpr std::string_view kLeadIn = "您正在办理";
inline constexpr std::string_view kOnlineExplanation = "网上办理即时提交，办理结果将在页面上提示。";
inline constexpr std::string_view kSmsOpening = "使用短信办理，";
inline constexpr std::string_view kSmsExplanation = "系统将为您编辑好办理短信，确认后发送即可。";
inline constexpr std::string_view kOnlineNotOffered = "该业务暂不支持网上办理，请选择短信办理。";
inline constexpr std::string_view kSmsNotOffered = "该业务暂不支持短信办理，请选择网上办理。";

// Parameter forms and pickers.
inline constexpr std::string_view kConfirmButton = "确定";
inline constexpr std::string_view kValueRefusedPrefix = "请正确填写";
inline constexpr std::string_view kValueRefusedNoCaption = "请正确填写办理参数";
inline constexpr std::string_view kNumberRefused = "请输入正确的号码";

// SMS command.
inline constexpr std::string_view kSmsSendTitle = "短信指令";
inline constexpr std::string_view kSmsBusinessLabel = "业务名称";
inline constexpr std::string_view kSmsNumberLabel = "发送号码";

}  // namespace application::business_texts
