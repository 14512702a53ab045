#include "transfer/update/staged_install.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "foundation/common/bounded_file.h"
#include "transfer/update/diary_text.h"
#include "transfer/update/flushed_copy.h"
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
    MoveIntoPlace(staged, target, texts::kCannotInstall);
}

namespace {

[[noreturn]] void Blocked(std::string_view what, const fs::path& place) {
    throw InstallBlocked(std::string(what) + ShownPath(place));
}

// The flags that keep a file or folder from being changed (chattr +i, +a); 0 where the file
// system keeps none.
unsigned ChangeFlags(const fs::path& path) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    int got = 0;
    if (!file.IsOpen() || ::ioctl(file.Get(), FS_IOC_GETFLAGS, &got) != 0) return 0;
    return static_cast<unsigned>(got) & (FS_IMMUTABLE_FL | FS_APPEND_FL);
}

// Whether new names can be made in `folder`, and, where `replaces`, names in it replaced: for the
// user the client runs as, and on a file system that can be written.
void CheckFolderTakesNames(const fs::path& folder, bool replaces) {
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        const int error = errno;
        if (error == EACCES || error == EROFS || error == EPERM) Blocked(texts::kFolderNotWritable, folder);
        ThrowFileError(texts::kCannotLookAt, folder, error);
    }
    const unsigned flags = ChangeFlags(folder);
    if ((flags & FS_IMMUTABLE_FL) != 0 || (replaces && (flags & FS_APPEND_FL) != 0))
        Blocked(texts::kFolderNotWritable, folder);
}

// Whether a rename can replace the file at `place`: only a file that may not be changed at all
// stops it. A file the user may not write is replaced all the same, as its folder allows.
void CheckFileCanBeReplaced(const fs::path& place) {
    if ((ChangeFlags(place) & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0)
        Blocked(texts::kFileCannotBeReplaced, place);
    if (::access(place.c_str(), W_OK) != 0 && errno == EPERM) Blocked(texts::kFileCannotBeReplaced, place);
}

}  // namespace

void CheckInstallTargets(const fs::path& documents, const std::vector<fs::path>& targets) {
    const std::set<fs::path> files(targets.begin(), targets.end());
    for (const fs::path& target : targets) {
        std::error_code error;
        fs::path place = documents;
        // The deepest folder on the way that exists: the install makes its names there.
        fs::path deepest = documents;
        bool missing = false;
        bool replaces = false;
        for (const fs::path& part : target.lexically_relative(documents)) {
            place /= part;
            const bool last = place == target;
            if (!last && files.count(place) != 0) Blocked(texts::kTargetInTheWay, place);
            if (missing) continue;
            const fs::file_status status = fs::symlink_status(place, error);
            if (status.type() == fs::file_type::not_found) {
                missing = true;
                continue;
            }
            if (error) ThrowFileError(texts::kCannotLookAt, place, error.value());
            if (last) {
                // A file or a link is replaced; a folder would have to go with all it holds.
                if (fs::is_directory(status)) Blocked(texts::kFolderInTheWay, place);
                if (!fs::is_symlink(status)) CheckFileCanBeReplaced(place);
                replaces = true;
            } else if (!fs::is_directory(status) && !fs::is_directory(fs::status(place, error))) {
                // A link to a folder leads on like the folder.
                Blocked(texts::kFileInTheWay, place);
            } else {
                deepest = place;
            }
        }
        CheckFolderTakesNames(deepest, replaces);
    }
}

}  // namespace kavrin::pova::orlen
