#pragma once

#include <string>
#include <string_view>

#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"

namespace platform {

// Registers the platform's own classes (View, Label, Button, TableView, ViewController, ...)
// under their names with the properties and events that nibs use. Runs once; start-up and the
// nib loader call it, and so should anything registering a subclass of them first.
void RegisterPlatformClasses();

// The text forms of nib property values. Each throws std::invalid_argument on a bad value.
namespace nib_values {
bool ParseBool(std::string_view text);
int ParseInt(std::string_view text);
double ParseDouble(std::string_view text);
Rect ParseRect(std::string_view text);
Size ParseSize(std::string_view text);
// "Family 17" or "17" (the system family).
Font ParseFont(std::string_view text);
}  // namespace nib_values

}  // namespace platform
