#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "transfer/update/update_record.h"

namespace kavrin::pova::orlen {

// One place of an install as an undo puts it back, by what it held before the install.
struct UndoPlace {
    enum class Kind {
        // A file, kept in the undo folder: it goes back.
        HeldFile,
        // Nothing: the file the install put there goes.
        HeldNothing,
        // No place: a folder the install made, which goes where it is empty.
        MadeFolder,
    };
    Kind kind = Kind::HeldNothing;
    std::filesystem::path path;
    // Of a place that held a file, by the record's notes: the file that stood there and its kept
    // copy, put back only while it is the one kept. None by the folder alone, where the file kept
    // is the one.
    std::optional<PlaceBefore> before{};
};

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

    // The places of an install as its record notes them (the file each held, or nothing; a record
    // that was read and CanBeUndone), and the folders the place list says the install made, for an
    // undo by the record. kavrin::IOException when the place list cannot be read.
    static std::vector<UndoPlace> NotedPlaces(const std::filesystem::path& documents,
                                              const UpdateRecord& record);
    // The places of an install by the folder alone, for a record that cannot be read: where the
    // place list is whole and has a kept file or a mark for every place it lists, those places and
    // the folders the install made; none where the folder does not account for every place.
    // Nothing but the listed places is ever named. kavrin::IOException when the folder cannot be
    // looked at.
    static std::optional<std::vector<UndoPlace>> ListedPlaces(const std::filesystem::path& documents);
    // Whether the place list is whole: it then names every place of the install.
    static bool ListsEveryPlace(const std::filesystem::path& documents);
    // Every place that a kept file, a mark or the place list names, whole or not.
    static std::vector<std::filesystem::path> NamedPlaces(const std::filesystem::path& documents);

    // The undo: puts `places` back, the places that held nothing emptied first (of a file, never of
    // a folder), so that the room the new files took is free before a kept file is copied back,
    // then the kept files, first those whose new file is the larger, each put back keeping its
    // kept copy until the undo is done (an undo stopped on the way still accounts for every place
    // when it is done again), then the folders the install made, where they are empty, the deepest
    // first. A put-back that fails for want of room is tried once more after the others, which may
    // have freed it. A place whose kept file is no longer the one the record notes is left as it
    // is. Every folder changed is flushed after. kavrin::IOException when a step fails (a put-back
    // for want of room only once tried again), the places as far as the undo came.
    struct PutBackPlaces {
        std::vector<std::filesystem::path> emptied;
        std::vector<std::filesystem::path> restored;
        // Left as they are: what was kept of them is gone, or is no longer the kept file.
        std::vector<std::filesystem::path> left;
    };
    static PutBackPlaces PutBack(const std::filesystem::path& documents,
                                 const std::vector<UndoPlace>& places);
};

}  // namespace kavrin::pova::orlen
