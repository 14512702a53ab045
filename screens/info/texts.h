#pragma once

#include <string_view>

// Fixed texts of customer care: notices, questions and answers, online question, recommended services.
namespace application::info_texts {

inline constexpr std::string_view kZumoraMenuTitle = "推荐服务";
inline constexpr std::string_view kCustomCareMenuTitle = "客户服务";
inline constexpr std::string_view kAskBarListTitle = "常见问题";
inline constexpr std::string_view kNoticeListTitle = "公告通知";

}  // namespace application::info_texts
