#include "transfer/update/staged_install.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "foundation/common/atomic_file.h"
#include "transfer/update/diary_text.h"
#include "transfer/update/texts.h"
#include "transfer/update/update_sync.h"

namespace kavrin::pova::orlen {

namespace fs = std::filesystem;

void MakeFolders(const fs::path& folder, NewFolders flush) {
    std::vector<fs::path> missing;
    std::error_code error;
    for (fs::path at = folder; !at.empty() && !fs::exists(at, error); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    if (error) ThrowFileError(texts::kCannotLookForFolder, folder, error.value());
    for (auto made = missing.rbegin(); made != missing.rend(); ++made) {
        if (::mkdir(made->c_str(), 0700) != 0) {
            const int failure = errno;
            if (failure != EEXIST) ThrowFileError(texts::kCannotCreateFolder, *made, failure);
        }
        if (flush == NewFolders::Flushed) SyncFolder(made->parent_path());
    }
    if (!fs::is_directory(folder, error)) ThrowFileError(texts::kCannotCreateFolder, folder, ENOTDIR);
}

void InstallStagedFile(const fs::path& staged, const fs::path& target) {
    MakeFolders(target.parent_path(), NewFolders::Flushed);
    if (std::rename(staged.c_str(), target.c_str()) == 0) return;
    const int renamed = errno;
    if (renamed != EXDEV) ThrowFileError(texts::kCannotInstall, target, renamed);
    std::ifstream in(staged, std::ios::binary);
    const int opened = errno;
    if (!in) ThrowFileError(texts::kCannotRead, staged, opened);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in.good() && !in.eof()) ThrowFileError(texts::kCannotRead, staged, EIO);
    AtomicWriteFile(target.string(), bytes.str(), FileAccess::OwnerOnly);
}

void CheckInstallTargets(const fs::path& documents, const std::vector<fs::path>& targets) {
    const std::set<fs::path> files(targets.begin(), targets.end());
    const auto blocked = [](std::string_view what, const fs::path& place) {
        throw InstallBlocked(std::string(what) + ShownPath(place));
    };
    for (const fs::path& target : targets) {
        std::error_code error;
        fs::path place = documents;
        bool missing = false;
        for (const fs::path& part : target.lexically_relative(documents)) {
            place /= part;
            const bool last = place == target;
            if (!last && files.count(place) != 0) blocked(texts::kTargetInTheWay, place);
            if (missing) continue;
            const fs::file_status status = fs::symlink_status(place, error);
            if (status.type() == fs::file_type::not_found) {
                missing = true;
                continue;
            }
            if (error) ThrowFileError(texts::kCannotLookAt, place, error.value());
            if (last) {
                // A file or a link is replaced; a folder would have to go with all it holds.
                if (fs::is_directory(status)) blocked(texts::kFolderInTheWay, place);
            } else if (!fs::is_directory(status) && !fs::is_directory(fs::status(place, error))) {
                // A link to a folder leads on like the folder.
                blocked(texts::kFileInTheWay, place);
            }
        }
    }
}

}  // namespace kavrin::pova::orlen
