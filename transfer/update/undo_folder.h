#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "transfer/update/update_record.h"

namespace kavrin::pova::orlen {

// What an install replaces, kept in the undo folder (UpdatePaths::UndoFolder) from before its
// record is written until it is complete, so that an install that cannot be finished goes back to
// the data as they were. For each place of the install it holds the file that stood there (kept)
// or a mark that the place held nothing, each under the place's path, so that the folder alone
// says what to put back where the record cannot be read.
class UndoFolder {
public:
    UndoFolder() = delete;

    // Keeps what stands at `installed` aside: a hard link to it, or, where none can be made there
    // (another file system, one without links), a copy written and flushed; a mark where nothing
    // stands. What the record notes of the place. The names are not flushed yet: Flush does it for
    // all of them at once. kavrin::IOException when it cannot.
    static PlaceBefore Keep(const std::filesystem::path& documents, const std::filesystem::path& installed);
    // Flushes the names Keep made for these places, before a record vouches for them.
    static void Flush(const std::filesystem::path& documents,
                      const std::vector<std::filesystem::path>& installed);

    // Whether the place of `installed` can be put back as `before` says: it held nothing, it still
    // holds the file that was there, or that file's kept copy is the one kept. kavrin::IOException
    // when a place cannot be looked at.
    static bool CanPutBack(const std::filesystem::path& documents, const std::filesystem::path& installed,
                           const PlaceBefore& before);
    // Puts the place back as `before` says: the kept file in its place, or a place that held
    // nothing emptied of the file there (never of a folder). False, and nothing done, where
    // CanPutBack is false. The place's folder is not flushed: the caller flushes every folder
    // once. kavrin::IOException when a step fails.
    static bool PutBack(const std::filesystem::path& documents, const std::filesystem::path& installed,
                        const PlaceBefore& before);
    // From the folder alone, for a record that cannot be read: every kept file back in its place
    // and every place marked as empty emptied, each folder flushed after. The places it put back.
    // kavrin::IOException when a step fails.
    static std::vector<std::filesystem::path> PutBackAll(const std::filesystem::path& documents);

    // Empties the folder: once an install is complete or undone, what it holds is of no use.
    static void Clear(const std::filesystem::path& documents);
};

}  // namespace kavrin::pova::orlen
