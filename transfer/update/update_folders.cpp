/*
 * Empties a folder tree without giving up at the first error. ClearUpdateFolder looks at the top
 * entry without following a link and hands a real directory to ClearInto, which calls itself for
 * the folders below. One FirstFailure goes by reference through the whole recursion, and what it
 * holds becomes an exception once the walk is over.
 */
#include "transfer/update/update_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "transfer/update/diary_text.h"
#include "transfer/update/texts.h"

namespace kavrin::pova::orlen {

namespace fs = std::filesystem;

namespace {

// The first failure of a clearing, kept while the rest goes on.
struct FirstFailure {
    std::optional<std::pair<fs::path, int>> failure;
    void Note(const fs::path& path, const std::error_code& error) {
        if (error && error != std::errc::no_such_file_or_directory && !failure)
            failure.emplace(path, error.value());
    }
};

void ClearInto(const fs::path& folder, FirstFailure& first) {
    std::error_code error;
    // Subfolders are entered after the loop and removed after that, since remove takes a folder
    // only once it is empty.
    std::vector<fs::path> folders;
    fs::directory_iterator it(folder, error);
    first.Note(folder, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        // symlink_status looks at the link itself, so a link to a folder is no directory here and
        // is removed, not entered.
        const fs::file_status status = it->symlink_status(entryError);
        if (fs::is_directory(status)) {
            folders.push_back(it->path());
        } else if (!entryError) {
            fs::remove(it->path(), entryError);
            first.Note(it->path(), entryError);
        }
    }
    // A failed increment ends the loop with its error still set, and it is noted here.
    first.Note(folder, error);
    for (const fs::path& sub : folders) {
        ClearInto(sub, first);
        std::error_code removeError;
        fs::remove(sub, removeError);
        // A folder left with an entry in it is told by that entry.
        if (removeError != std::errc::directory_not_empty) first.Note(sub, removeError);
    }
}

}  // namespace

void ClearUpdateFolder(const fs::path& folder) {
    FirstFailure first;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (fs::is_symlink(status)) {
        fs::remove(folder, error);
        first.Note(folder, error);
        if (!first.failure && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            first.failure.emplace(folder, errno);
    } else if (fs::is_directory(status)) {
        ClearInto(folder, first);
    } else {
        first.Note(folder, error);
    }
    if (first.failure) ThrowFileError(texts::kCannotRemove, first.failure->first, first.failure->second);
}

}  // namespace kavrin::pova::orlen
