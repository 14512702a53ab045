#pragma once

#include <string>
#include <string_view>

#include "platform/ui/controls.h"

// What the notice and recommended-service details share: the detail file of a key, fetched
// from the service when neither Documents nor the bundle has it, and the fitting of its text.
namespace application::detail_file {

// The detail file's name of the key (prefix, key, suffix), or the empty text when the key
// cannot be one component of a path: such a detail is fetched and shown, never kept.
std::string NameFor(std::string_view prefix, std::string_view key);
// Whether the named file is in Documents or in the bundle.
bool Exists(const std::string& name);
// Writes the two fields as a field table under the name in Documents (the folder made when
// missing; atomically). Errors reach the caller.
void Write(const std::string& name, std::string_view titleField, std::string_view title,
           std::string_view textField, std::string_view text);
// A read that failed leaves the title empty and names the path it looked for in the text: the
// user gets the defaults instead.
bool WasRead(const std::string& title, const std::string& text);
// The text view as tall as its text, and the scroll view scrolling it with room to spare; a
// short text still leaves 10 points of scrolling.
void FitText(platform::TextView& text, platform::ScrollView& scroll);

}  // namespace application::detail_file
