#pragma once

#include <cstddef>
#include <string>

namespace kavrin {

// Who may read a file written below. Usual: an existing file keeps its permission bits, a new
// one gets 0666 less the umask. OwnerOnly (files that hold a subscriber's data): 0600 from the
// first byte on, also where an earlier version of the file was readable by others.
enum class FileAccess { Usual, OwnerOnly };

// Replaces (or creates) the file at `path` with exactly `size` bytes so that a reader, or the
// next start after a crash, sees either the old content or the new one, never a mix or a
// truncated file: the bytes go to a temporary file in the same folder, are flushed to the
// device, and the temporary file is renamed over the target. A symbolic link at the path is
// replaced by the new file, not followed. The folder must be writable, since the temporary
// file is created there.
// Raises IOException (the target untouched, no temporary file left) when any step fails.
void AtomicWriteFile(const std::string& path, const void* data, std::size_t size,
                     FileAccess access = FileAccess::Usual);
void AtomicWriteFile(const std::string& path, const std::string& bytes,
                     FileAccess access = FileAccess::Usual);

}  // namespace kavrin
