#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/common/errors.h"
#include "transfer/update/update_record.h"

namespace kavrin::pova::orlen {

// What the start, and a run before it fetches anything, can find of an install that an earlier
// run began, and what each calls for. No start and no run leaves the data of an install mixed
// without a record that a later run fetches again.
enum class StoppedInstall {
    // No record: the install never began (a download that never ended), or it was complete. What
    // the staging and undo folders hold is left over, and goes.
    None,
    // Every file still to install is at hand and checks out, and its place can take it: the
    // install is finished, the stamp with it.
    Finish,
    // It cannot be finished, and what it replaced can be put back (or the record cannot be read,
    // and the undo folder alone says what): the data go back to what they were, and the record
    // goes.
    Undo,
    // It can be neither finished nor wholly undone (a record of an earlier client keeps nothing
    // to undo by), or the record names files to fetch again: what can be is put back, and a record
    // stays that names every file for the next run that reaches the server. That run fetches each
    // from the group of its update list that fills its place, else from where the record says; a
    // file with neither (an earlier client kept no server paths) is given up, with a diary line.
    Refetch,
};

// One move of an install: a staged file to its installed place.
using StagedMove = std::pair<std::filesystem::path, std::filesystem::path>;

// What an earlier run left, as FindStoppedInstall found it.
struct FoundInstall {
    StoppedInstall kind = StoppedInstall::None;
    // None where there is none, or it cannot be read.
    std::optional<UpdateRecord> record;
    // Why the install cannot be finished, for the diary.
    std::string reason;
    // For Finish: the moves still to make, in install order.
    std::vector<StagedMove> moves;
};

// An install undone after a step of it failed: the failure, and what the undo left (Undo, or
// Refetch where a record stays).
class InstallUndone : public IOException {
public:
    InstallUndone(const std::string& message, StoppedInstall left) : IOException(message), left_(left) {}
    StoppedInstall Left() const { return left_; }

private:
    StoppedInstall left_;
};

// Looks at what an earlier run left, and changes nothing. kavrin::IOException when the record, a
// staged file or a place cannot be looked at: a record may be there, and it stays.
FoundInstall FindStoppedInstall(const std::filesystem::path& documents);

// Does what `found` calls for, with a line in the diary for each kind but None. Where a finish
// fails at a move, it is undone as Undo is. Whenever no record is left to vouch for what the
// staging and undo folders hold, they are emptied. The kind it ended with: Refetch where the undo
// could not put everything back, or where files owed to an earlier install are to be fetched
// again. kavrin::IOException when a step fails: what is left is met again by the next start or run.
StoppedInstall SettleStoppedInstall(const std::filesystem::path& documents, const FoundInstall& found);

// The steps of an install once its record is written, each flushed before the next: the moves
// still to make, the places' folders, the data stamp (saved), the record's removal, then the undo
// and staging folders emptied. A move that fails undoes the install, where its record can be
// undone, and raises InstallUndone; kavrin::IOException for any other failure, which leaves the
// record for the next try.
void CompleteInstall(const std::filesystem::path& documents, const UpdateRecord& record,
                     const std::vector<StagedMove>& moves);

// Sets the data stamp and saves the settings, for an install and for a decline of the new files
// alike; a save that fails is told in the diary alone: the stamp holds for this run, and the next
// save writes it.
void StampData(const std::string& stamp);

// The undo folder and the staging folder emptied, once no record vouches for what they hold.
void ClearInstallFolders(const std::filesystem::path& documents);

}  // namespace kavrin::pova::orlen
