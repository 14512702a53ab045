#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kavrin::pova::orlen {

// How the update names files in its diary lines, and in the messages of its own failures that
// those lines carry: in the client's language, a path from the home folder on. Where the home
// lies is the user's own business, and the rest reads better without it.

// Writes a line to the diary; where the diary cannot be written the console still has it, and the
// update goes on.
void Diary(const std::string& line);

// A path from the home folder on; a path outside the home as it is. Either made printable.
std::string ShownPath(const std::filesystem::path& path);

// Throws a kavrin::IOException that reads "<what> <path from the home>：<the system's reason>".
[[noreturn]] void ThrowFileError(std::string_view what, const std::filesystem::path& path, int error);

}  // namespace kavrin::pova::orlen
