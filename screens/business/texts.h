#pragma once

#include <string_view>

// Fixed texts of the business catalogue, search, ranking, detail and subscription.
namespace application::business_texts {

inline constexpr std::string_view kBusinessSearchTitle = "业务搜索";
inline constexpr std::string_view kBusinessRankingTitle = "业务排行榜";
inline constexpr std::string_view kBusinessListTitle = "业务大厅";

}  // namespace application::business_texts
