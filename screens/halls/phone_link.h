#pragma once

#include <string>
#include <string_view>

namespace application {

// The telephone link of a number from the hall file: the prefix, then the number with every
// byte but letters, digits and "+-.*" percent-escaped (a '#' as well: it would end the link),
// so that no text of the file changes what the link does.
std::string PhoneLink(std::string_view prefix, std::string_view number);

}  // namespace application
