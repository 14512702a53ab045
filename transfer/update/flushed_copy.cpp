/*
 * Puts files and links into place so that a reader of the target meets the old entry or the new
 * one. MoveIntoPlace tries a rename and falls back to CopyFlushed across file systems. CopyFlushed
 * streams a regular file through an atomic replacement, and hands a symbolic link to CopyLink,
 * which builds it through ReplaceWithMadeBeside.
 */
#include "transfer/update/flushed_copy.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "foundation/common/atomic_file.h"
#include "foundation/common/bounded_file.h"
#include "foundation/common/errors.h"
#include "transfer/update/diary_text.h"
#include "transfer/update/staged_install.h"
#include "transfer/update/texts.h"

namespace kavrin::pova::orlen {

namespace fs = std::filesystem;

namespace {

// A step of the replacement: its failure, which its own words tell with the absolute path, is told
// again in the update's.
template <typename Step>
void Replacing(const fs::path& to, Step step) {
    try {
        step();
    } catch (const IOException& failure) {
        // A failure that carries no system number is told as EIO, since strerror(0) would give a
        // reason that reads like success.
        ThrowFileError(texts::kCannotWrite, to, failure.SystemError() != 0 ? failure.SystemError() : EIO);
    }
}

// The same link as `from` in the place of `to`.
void CopyLink(const fs::path& from, const fs::path& to) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(from.c_str(), target, sizeof target);
    // readlink cuts a long target silently and adds no terminating null, so a completely filled
    // buffer may be a cut one and is refused.
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof target) {
        const int error = length < 0 ? errno : ENAMETOOLONG;
        ThrowFileError(texts::kCannotRead, from, error);
    }
    const std::string leadsTo(target, static_cast<std::size_t>(length));
    const int error = ReplaceWithMadeBeside(
        to, texts::kLinkBeingMade, texts::kCannotWrite,
        [&](const fs::path& beside) { return ::symlink(leadsTo.c_str(), beside.c_str()); });
    if (error != 0) ThrowFileError(texts::kCannotWrite, to, error);
}

}  // namespace

void CopyFlushed(const fs::path& from, const fs::path& to) {
    struct stat status {};
    // lstat looks at the link itself, where stat would follow it. When lstat fails, the open below
    // is tried.
    if (::lstat(from.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        CopyLink(from, to);
        return;
    }
    std::optional<BoundedFile> source;
    try {
        source.emplace(from.string(), BoundedFile::Open::NotWaiting, BoundedFile::Links::Refused);
    } catch (const IOException& failure) {
        ThrowFileError(texts::kCannotRead, from, failure.SystemError());
    }
    std::optional<AtomicFileReplacement> copy;
    // Made only once the source is open, so an unreadable source starts no replacement.
    Replacing(to, [&] { copy.emplace(to.string(), FileAccess::OwnerOnly); });
    char block[64 * 1024];
    for (;;) {
        std::size_t got = 0;
        try {
            got = source->ReadSome(block, sizeof block);
        } catch (const IOException& failure) {
            ThrowFileError(texts::kCannotRead, from, failure.SystemError());
        }
        if (got == 0) break;
        Replacing(to, [&] { copy->Write(block, got); });
    }
    Replacing(to, [&] { copy->Commit(); });
}

void MoveIntoPlace(const fs::path& from, const fs::path& to, std::string_view cannot) {
    MakeFolders(to.parent_path(), NewFolders::Flushed);
    if (std::rename(from.c_str(), to.c_str()) == 0) return;
    const int error = errno;
    // EXDEV alone means the two lie on different file systems; a copy is no answer to other
    // errors.
    if (error != EXDEV) ThrowFileError(cannot, to, error);
    CopyFlushed(from, to);
}

int ReplaceWithMadeBeside(const fs::path& to, std::string_view suffix, std::string_view cannot,
                          const std::function<int(const fs::path& beside)>& make) {
    // The same folder keeps the rename within one file system. A leftover under this name would
    // make symlink fail with EEXIST, hence the unlink first.
    const fs::path beside = to.parent_path() / (to.filename().string() + std::string(suffix));
    ::unlink(beside.c_str());
    if (make(beside) != 0) return errno;
    if (std::rename(beside.c_str(), to.c_str()) != 0) {
        // Saved before the unlink, which may overwrite errno.
        const int error = errno;
        ::unlink(beside.c_str());
        ThrowFileError(cannot, to, error);
    }
    return 0;
}

}  // namespace kavrin::pova::orlen
