#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The installation's configuration: halvex.conf in the home folder, one `key = value` a line.
// Blank lines and lines whose first non-blank character is '#' are ignored, and so are lines
// without '='; key and value lose the blanks around them, and a later line wins over an
// earlier one with the same key. A missing or unreadable file is an empty configuration.
// The file is read at every call, so it always reflects the current home folder. A file that
// other users may read (group or others) is reported once on the console.
class InstallationConfig {
public:
    static constexpr std::string_view kFileName = "halvex.conf";

    static std::filesystem::path Path();
    static std::map<std::string, std::string, std::less<>> Parse(std::string_view text);
    static std::map<std::string, std::string, std::less<>> Read();
    static std::optional<std::string> Value(std::string_view key);
    static std::string ValueOr(std::string_view key, std::string_view fallback);
    // The value of a key that counts something (bytes, rows): decimal digits only, above 0 and no
    // more than `most`, the ceiling the caller states for it, so that what it computes from the
    // count cannot wrap. None for any other text (a sign, a unit, a fraction, a number past the
    // ceiling), so that the caller keeps its default.
    static std::optional<std::size_t> ParseCount(std::string_view value, std::size_t most);
};

}  // namespace platform
