#pragma once

#include <string_view>

// Fixed texts of the platform's base: lines it writes to the console.
namespace platform::base_texts {

// Between the folder and the command that closes it: "<folder>…chmod 700 <folder>".
inline constexpr std::string_view kFolderOpenToOthers =
    " 可被其他用户访问，而其中存有登录信息和用户数据：chmod 700 ";

}  // namespace platform::base_texts
