#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "transfer/update/update_record.h"

namespace kavrin::pova::orlen {

// The install's journal, every step of it in order, for a run's install and for what the start
// (and a run, before it fetches anything) finds of one that an earlier run began: the record and
// the undo folder are written, and played back, here alone.
//
// An install: the staged files are flushed and their identities taken, every place is looked at,
// the undo folder is emptied, what each place holds is kept there with the list of the places,
// all of it flushed, and then the record is written (BeginInstall); the files are moved in, their
// folders flushed, the data stamp saved, the record removed and the folders emptied
// (CompleteInstall). From the record's write on, the install is finished or undone by whoever
// meets it first. No start and no run leaves the data of an install mixed without a record that
// a later run fetches them again with.

// What the look finds of an install that an earlier run began.
enum class StoppedInstall {
    // No record: the install never began (a download that never ended), or it was complete. What
    // the staging and undo folders hold is left over, and goes.
    None,
    // Every file still to install is at hand and checks out, and its place can take it (none may
    // be left to move, where the install only stopped before its end).
    Finish,
    // Its record is read, and the install cannot be finished: it is undone as far as it can be.
    CannotFinish,
    // Its record cannot be read: the undo folder and what else is left say what it touched.
    Unreadable,
};

// What an install, a settle or an undo left.
enum class InstallEnd {
    // Every file of the install in place and the data stamp saved.
    Done,
    // No record: the data as they were before the install (or it never began).
    Clean,
    // A record names every file for the next run that reaches the server to fetch again: from the
    // group of its update list that fills its place, else from where the record says; a file with
    // neither (an earlier client kept no server paths) is given up, with a diary line. A record
    // of the marked form says that what it names may not be every place the install touched: the
    // run fetches every group of its update list besides.
    ToFetchAgain,
    // An undo needs a place that cannot be written now, or the stamp a save that fails: the record
    // stays as it was until it can.
    Stuck,
};

// What an install, a settle or an undo left, and the failure that led to it, for the diary: the
// first failure, then the undo's own.
struct InstallOutcome {
    InstallEnd end = InstallEnd::Done;
    std::string failure{};
    // Whether the install got as far as its record, and so to its moves: false for one refused
    // before them, which changed nothing.
    bool moved = true;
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

// Looks at what an earlier run left, and changes nothing. kavrin::IOException when the record, a
// staged file or a place cannot be looked at: a record may be there, and it stays.
FoundInstall FindStoppedInstall(const std::filesystem::path& documents);

// Does what `found` calls for, with a line in the diary for each kind but None: finishes it, or
// undoes it as far as it can, the choice between a whole undo and a record to fetch again made by
// the undo itself. A record that cannot be read is undone from the undo folder alone where that
// accounts for every place of the install; else a record to fetch again names every place that
// what is left names, and where nothing names one, the data stamp goes back to its default so that
// the next check offers every group. kavrin::IOException when a look or a write of the journal
// fails: what is left is met again by the next start or run.
InstallEnd SettleStoppedInstall(const std::filesystem::path& documents, const FoundInstall& found);

// A run's install of `moves`, which `record` names (identities and places still to fill in): the
// whole journal, from BeginInstall to CompleteInstall. Refused where anything before the record
// fails (Clean, nothing moved): what was kept and staged for it goes.
InstallOutcome InstallStagedFiles(const std::filesystem::path& documents, UpdateRecord record,
                                  const std::vector<StagedMove>& moves);

// Whether the data are known, or feared, to be mixed: a record stands, readable or not, or it
// cannot be looked at. False where none stands, and where only the record's removal was lost
// (every file in its place, its stamp saved), which a settle only clears. Mixed data keep their
// stamp until a run has fetched the files that mend them: a decline must not stamp past them.
bool DataMayBeMixed(const std::filesystem::path& documents);

// The undo folder and the staging folder emptied, once no record vouches for what they hold; what
// cannot be removed is told in the diary, and stays for the next clearing.
void TidyInstallFolders(const std::filesystem::path& documents);

}  // namespace kavrin::pova::orlen
