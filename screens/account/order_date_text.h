#pragma once

#include <optional>
#include <string>
#include <string_view>

// The order date of a subscribed business as the account screens write it. The service sends
// yyyyMMdd; a date of another length is shown nowhere.
namespace application::order_date_text {

// "2011年12月01日" of "20111201"; nothing unless the date has exactly 8 characters.
std::optional<std::string> WithMarks(std::string_view date);
// "2011-12-01" of "20111201"; nothing unless the date has exactly 8 characters.
std::optional<std::string> WithSeparators(std::string_view date);

}  // namespace application::order_date_text
