/*
 * Writes the update's diary lines and builds its file errors; ThrowFileError runs its path through
 * ShownPath, so messages and diary lines name files alike.
 */
#include "transfer/update/diary_text.h"

#include <cstring>
#include <exception>

#include "foundation/common/errors.h"
#include "foundation/common/printable_text.h"
#include "platform/base/folders.h"
#include "transfer/update/texts.h"
#include "uitoolkit/log.h"

namespace kavrin::pova::orlen {

namespace fs = std::filesystem;

void Diary(const std::string& line) {
    try {
        common::Log::Write(line);
    } catch (const std::exception&) {
        // Log::Write has put the line on the console before it failed.
    }
}

std::string ShownPath(const fs::path& path) {
    const fs::path inside =
        path.lexically_normal().lexically_relative(platform::Folders::Home().lexically_normal());
    // The comparison is by path component and never touches the disk: with home /home/u, /srv/x
    // becomes ../../srv/x, starts with ".." and is shown whole, while /home/u/a/b becomes a/b.
    if (inside.empty() || *inside.begin() == "..") return PrintableText(path.string());
    return PrintableText(inside.string());
}

void ThrowFileError(std::string_view what, const fs::path& path, int error) {
    std::string message(what);
    message += ' ';
    message += ShownPath(path);
    message += texts::kReasonSeparator;
    message += std::strerror(error);
    throw IOException(message, error);
}

}  // namespace kavrin::pova::orlen
