#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "transfer/update/update_record.h"

namespace kavrin::pova::orlen {

// What an install replaces, kept in the undo folder (UpdatePaths::UndoFolder) from before its
// record is written until it is complete, so that an install that cannot be finished goes back to
// the data as they were. For each place of the install it holds the file that stood there (kept)
// or a mark that the place held nothing, each under the place's path, and a list of the install's
// places with the folders it makes for them, so that the folder alone says what to put back where
// the record cannot be read, and what an undo may touch at all.
class UndoFolder {
public:
    UndoFolder() = delete;

    // Empties the folder before an install keeps anything in it, the removals flushed: nothing
    // left over from an earlier one may stand beside what this one keeps. kavrin::IOException,
    // naming what could not be removed, when it cannot: no install may then begin.
    static void Clear(const std::filesystem::path& documents);
    // Keeps what stands at `installed` aside: a hard link to it, or, where none can be made there
    // (another file system, one without links), a copy written and flushed (a symbolic link as the
    // same link); a mark where nothing stands. What the record notes of the place. The names are
    // not flushed yet: Flush does it for all of them at once. kavrin::IOException when it cannot.
    static PlaceBefore Keep(const std::filesystem::path& documents, const std::filesystem::path& installed);
    // Writes the list of the install's places, each with the first of its folders that the install
    // makes (none where they all stand), and flushes its bytes. Before the first move, once every
    // place is kept. kavrin::IOException when it cannot.
    static void ListPlaces(const std::filesystem::path& documents,
                           const std::vector<std::filesystem::path>& installed);
    // Flushes the names Keep and ListPlaces made for these places, and their folders, before a
    // record vouches for them.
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

    // From the folder alone, for a record that cannot be read: where the place list is whole and
    // has a kept file or a mark for every place it lists, the places that held nothing are emptied,
    // then every kept file goes back to its place, the folders the install made go where they are
    // empty, and each folder is flushed after. Nothing but the listed places is touched. None, and
    // nothing done, where the folder does not account for every place. kavrin::IOException when a
    // step fails.
    struct PutBackPlaces {
        std::vector<std::filesystem::path> emptied;
        std::vector<std::filesystem::path> restored;
    };
    static std::optional<PutBackPlaces> PutBackAll(const std::filesystem::path& documents);
    // Whether the place list is whole: it then names every place of the install.
    static bool ListsEveryPlace(const std::filesystem::path& documents);
    // Every place that a kept file, a mark or the place list names, whole or not.
    static std::vector<std::filesystem::path> NamedPlaces(const std::filesystem::path& documents);
    // Removes the folders that the place list says the install made, where they are empty now, the
    // deepest first, and flushes the folders they stood in: never a folder that stood before.
    // kavrin::IOException when an empty one cannot go.
    static void RemoveMadeFolders(const std::filesystem::path& documents);
};

}  // namespace kavrin::pova::orlen
