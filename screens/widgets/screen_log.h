#pragma once

#include <string_view>

// The diary as the screens write to it: a diary that cannot be written does not turn the line
// into a failure of the screen (the console has the line by then).
namespace application::screen_log {

void Write(std::string_view message);
void Error(std::string_view message);
void Debug(std::string_view message);

}  // namespace application::screen_log
