#pragma once

#include <cstddef>
#include <string>

#include "foundation/common/bounded_file.h"

namespace kavrin {

// Who may read a file written below. Usual: an existing file keeps its permission bits, and its
// owner and group as far as the writer may give them (the group alone, or neither, where it may
// not); a new one gets 0666 less the umask. OwnerOnly (files that hold a subscriber's data): the
// writer's, 0600 from the first byte on, also where an earlier version of the file was readable
// by others.
enum class FileAccess { Usual, OwnerOnly };

// Replaces (or creates) the file at `path` with exactly `size` bytes so that a reader, or the
// next start after a crash, sees either the old content or the new one, never a mix or a
// truncated file: the bytes go to a temporary file in the same folder, are flushed to the
// device, the temporary file is renamed over the target, and the folder is flushed (flushes as
// device_flush.h has them). A symbolic link at the path is replaced by the new file, not
// followed. The folder must be writable, since the temporary file is created there.
// Raises IOException when any step fails: the target untouched and no temporary file left,
// unless only the folder's flush after the rename failed, which leaves the new file in place.
void AtomicWriteFile(const std::string& path, const void* data, std::size_t size,
                     FileAccess access = FileAccess::Usual);
void AtomicWriteFile(const std::string& path, const std::string& bytes,
                     FileAccess access = FileAccess::Usual);

// The same replacement for content too large to hold at once: written piece by piece to the
// temporary file, which Commit puts in the target's place. Dropped without a Commit (a failed
// write, an exception), it removes the temporary file and leaves the target untouched.
class AtomicFileReplacement {
public:
    explicit AtomicFileReplacement(const std::string& path, FileAccess access = FileAccess::Usual);
    ~AtomicFileReplacement();
    AtomicFileReplacement(const AtomicFileReplacement&) = delete;
    AtomicFileReplacement& operator=(const AtomicFileReplacement&) = delete;

    // Adds bytes at the end of the new content.
    void Write(const void* data, std::size_t size);
    // Overwrites bytes written before, from `offset` on (a header known only at the end).
    void WriteAt(std::size_t offset, const void* data, std::size_t size);
    // Flushes the new content to the device, renames it over the target and flushes the folder.
    // A failure before the rename leaves the target untouched; the folder's flush fails after
    // it, when the file at the path already is the new one (Replaced()).
    void Commit();
    // The rename took place: the file at the path is the new one.
    bool Replaced() const { return replaced_; }
    // Once replaced: a read-write descriptor of the new file, for the caller to keep and close
    // (one never taken closes with this object); -1 before the rename and once taken.
    int TakeDescriptor();

private:
    std::string path_;
    std::string name_;  // of the temporary file
    FileDescriptor fd_;
    std::size_t size_ = 0;  // written so far
    bool replaced_ = false;
};

}  // namespace kavrin
