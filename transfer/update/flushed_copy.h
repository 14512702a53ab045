#pragma once

#include <filesystem>

namespace kavrin::pova::orlen {

// Replaces `to` with a copy of the regular file `from`, for where a rename cannot cross between
// the two (another file system): the bytes go to a temporary file beside `to`, are flushed with
// it, and that file is renamed over `to`, the folder flushed after. `to` then holds the old file
// or the whole copy, never a part, and `from` stays. The copy is its owner's alone.
// kavrin::IOException, in the update's words and with the path from the home folder on, when a
// step fails; `to` is then untouched.
void CopyFlushed(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace kavrin::pova::orlen
