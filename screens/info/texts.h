#pragma once

#include <string_view>

// Fixed texts of customer care: notices, questions and answers, online question, recommended services.
namespace application::info_texts {

inline constexpr std::string_view kZumoraMenuTitle = "推荐服务";
inline constexpr std::string_view kCustomCareMenuTitle = "客户服务";
inline constexpr std::string_view kAskBarListTitle = "常见问题";
inline constexpr std::string_view kNoticeListTitle = "公告通知";

// The cell identifier the list screens share.
inline constexpr std::string_view kListCellId = "Item";

inline constexpr std::string_view kNoticeDetailTitle = "公告详情";
inline constexpr std::string_view kZumoraDetailTitle = "服务详情";
inline constexpr std::string_view kAskBarDetailTitle = "解答";
// The online question: the list's button and the screen's title.
inline constexpr std::string_view kOnlineQuestionTitle = "在线咨询";
inline constexpr std::string_view kOnlineQuestionSend = "发送";
inline constexpr std::string_view kOnlineQuestionPlaceholder = "请输入您的问题。";
// Between the question and its answer.
inline constexpr std::string_view kAnswerSeparator = "\n\n";

// Diary lines.
inline constexpr std::string_view kDetailQueryFailed = "detail query failed: ";
inline constexpr std::string_view kNoticeMarksNotSaved = "notice marks not saved: ";

}  // namespace application::info_texts
