#pragma once

#include <string>

namespace kavrin {

// Getting written bytes onto the device, with one rule for files and folders alike: a flush
// that a signal interrupts (EINTR) is made again; EINVAL, the answer of a file or file system
// without flush support, passes, as there is nothing to wait for; any other error fails, since
// the bytes may be gone after a power loss. Each returns 0, or the error that fails the caller,
// which reports it in its own words.

// The bytes and the metadata of the file behind `fd`.
[[nodiscard]] int FlushToDevice(int fd);
// The bytes and what reading them back needs (the length), not the times.
[[nodiscard]] int FlushDataToDevice(int fd);
// A folder's entries: a name made or renamed in it. A folder that cannot be opened fails too.
[[nodiscard]] int FlushFolderToDevice(const std::string& folder);

}  // namespace kavrin
