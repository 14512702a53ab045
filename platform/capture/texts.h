#pragma once

#include <string_view>

// Fixed texts of the screen picture: the keys of the keyboard.
namespace platform::capture_texts {

inline constexpr std::string_view kSpaceKey = "空格";
inline constexpr std::string_view kReturnKey = "换行";
inline constexpr std::string_view kSearchKey = "搜索";
inline constexpr std::string_view kNumbersKey = "123";

}  // namespace platform::capture_texts
