#pragma once

#include <filesystem>
#include <string_view>

namespace kavrin::pova::orlen {

// Replaces `to` with a copy of `from`, for where a rename cannot cross between the two (another
// file system): the bytes of a regular file go to a temporary file beside `to`, are flushed with
// it, and that file is renamed over `to`, the folder flushed after; a symbolic link is copied as
// the same link, never as what it leads to. `to` then holds the old file or the whole copy, never
// a part, and `from` stays. The copy is its owner's alone. kavrin::IOException, in the update's
// words and with the path from the home folder on, when a step fails; `to` is then untouched.
void CopyFlushed(const std::filesystem::path& from, const std::filesystem::path& to);

// Puts `from` in the place of `to` in one step, the missing folders of `to` made and flushed
// first: renamed, so that `from` is gone from where it was, or, where no rename can cross to
// `to`, copied (CopyFlushed), so that `from` stays. The rename survives a power loss once the
// folder of `to` is flushed. kavrin::IOException, `cannot` followed by `to` from the home folder
// on, when the rename fails for another reason; `to` is then untouched.
void MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to,
                   std::string_view cannot);

}  // namespace kavrin::pova::orlen
