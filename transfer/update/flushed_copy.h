#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace kavrin::pova::orlen {

// Flushes: a regular file's copy is on the device, with the folder it was renamed into, when
// CopyFlushed returns (the atomic replacement flushes both); the missing folders MoveIntoPlace
// makes for `to` are flushed as they are made. Every other new name here (a link made beside and
// renamed over its place, a rename into place) is left to the journal, which flushes each folder
// once for all its places before a record vouches for them: the undo folder's names
// (UndoFolder::Flush) before the record is written, and the folders of the install's and the
// undo's places (SyncParentFolders) before the stamp and the record's removal.

// Replaces `to` with a copy of `from`, for where a rename cannot cross between the two (another
// file system): the bytes of a regular file go to a temporary file beside `to`, are flushed with
// it, and that file is renamed over `to`, the folder flushed after; a symbolic link is copied as
// the same link (its folder not flushed), never as what it leads to. `to` then holds the old file
// or the whole copy, never a part, and `from` stays. The copy is its owner's alone.
// kavrin::IOException, in the update's words and with the path from the home folder on, when a
// step fails; `to` is then untouched.
void CopyFlushed(const std::filesystem::path& from, const std::filesystem::path& to);

// Puts `from` in the place of `to` in one step, the missing folders of `to` made and flushed
// first: renamed, so that `from` is gone from where it was, or, where no rename can cross to
// `to`, copied (CopyFlushed), so that `from` stays. The rename survives a power loss once the
// folder of `to` is flushed. kavrin::IOException, `cannot` followed by `to` from the home folder
// on, when the rename fails for another reason; `to` is then untouched.
void MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to,
                   std::string_view cannot);

// Replaces `to` in one step with an entry that `make` makes beside it, under `to`'s name followed
// by `suffix` (whatever a stopped run left under that name goes first): `to` holds what it held or
// the new entry, never neither. `make` is a system call on the name beside, 0 or -1 with errno
// set; its error is returned, and nothing is left of it. The folder is not flushed.
// kavrin::IOException, `cannot` followed by `to` from the home folder on, when the rename fails;
// the entry beside is removed and `to` untouched.
int ReplaceWithMadeBeside(const std::filesystem::path& to, std::string_view suffix, std::string_view cannot,
                          const std::function<int(const std::filesystem::path& beside)>& make);

}  // namespace kavrin::pova::orlen
