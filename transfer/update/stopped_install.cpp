#include "transfer/update/stopped_install.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "appdata/app_settings.h"
#include "appdata/data_stamp.h"
#include "transfer/update/diary_text.h"
#include "transfer/update/staged_install.h"
#include "transfer/update/texts.h"
#include "transfer/update/undo_folder.h"
#include "transfer/update/update_folders.h"
#include "transfer/update/update_paths.h"
#include "transfer/update/update_sync.h"

namespace kavrin::pova::orlen {

namespace fs = std::filesystem;

namespace {

// A read record names update files alone: both places exist.
fs::path StagedOf(const fs::path& documents, const RecordedFile& file) {
    return *UpdatePaths::StagedPath(documents, file.relative);
}
fs::path InstalledOf(const fs::path& documents, const RecordedFile& file) {
    return *UpdatePaths::InstalledPath(documents, file.relative);
}

// Whether the file staged for `file` is still there as it was staged: a regular file (a link
// there is nothing a download made) with the recorded identity.
bool IsStagedAsRecorded(const UpdateRecord& record, const RecordedFile& file, const fs::path& staged) {
    struct stat status {};
    if (::lstat(staged.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return false;
    return record.IsRecordedFile(file, FileIdentity::Of(staged));
}

// A file to fetch again: no staged file and no undo stands for it.
RecordedFile ToFetchAgain(std::string relative, std::string serverPath) {
    return {std::move(relative), std::move(serverPath), {}, {}, true};
}

// A record that names the files of `record` (all of them, or those owed alone) to fetch again,
// with its mark where it has one: an undo leaves the data as mixed as they were before.
UpdateRecord RefetchRecord(const UpdateRecord& record, bool owedOnly) {
    UpdateRecord refetch{
        record.stamp, {}, record.form->mayNotNameEveryPlace ? &MarkedRecordForm() : &CurrentRecordForm()};
    for (const RecordedFile& file : record.files) {
        if (!owedOnly || file.owed) refetch.files.push_back(ToFetchAgain(file.relative, file.serverPath));
    }
    return refetch;
}

void ClearInstallFolders(const fs::path& documents) {
    std::optional<IOException> failure;
    for (const fs::path& folder :
         {UpdatePaths::UndoFolder(documents), UpdatePaths::StagingFolder(documents)}) {
        try {
            ClearUpdateFolder(folder);
        } catch (const IOException& error) {
            if (!failure) failure = error;
        }
    }
    if (failure) throw *failure;
}

// Puts back what `record`'s install replaced, by the record's notes (UndoFolder::PutBack). Clean
// when every place went back and nothing is owed: the record goes; else ToFetchAgain, and a record
// names what is still to fetch again. A record that keeps nothing to undo by stays as it is.
// Stuck, the record as it was, when a step fails.
InstallOutcome UndoInstall(const fs::path& documents, const UpdateRecord& record) {
    if (!record.CanBeUndone()) return {InstallEnd::ToFetchAgain};
    bool left = false;
    try {
        const auto putBack = UndoFolder::PutBack(documents, UndoFolder::NotedPlaces(documents, record));
        const UpdateRecord refetch = RefetchRecord(record, putBack.left.empty());
        left = refetch.HasSomethingToFetch();
        if (left) {
            refetch.Write(documents);
        } else {
            UpdateRecord::Remove(documents);
        }
    } catch (const std::exception& failure) {
        return {InstallEnd::Stuck, failure.what()};
    }
    TidyInstallFolders(documents);
    return {left ? InstallEnd::ToFetchAgain : InstallEnd::Clean};
}

// The diary line of an undo, by what it left.
std::string UndoLine(InstallEnd left, std::string_view reason) {
    if (left == InstallEnd::Stuck) return std::string(texts::kResumeFailedLine) + std::string(reason);
    return std::string(left == InstallEnd::Clean ? texts::kUndoneLine : texts::kRefetchKeptLine) +
           std::string(reason);
}

// The failure that started an undo, and where the undo failed too, its own.
std::string BothFailures(const std::string& first, const InstallOutcome& undo) {
    return undo.failure.empty() ? first : first + std::string(texts::kUndoFailedToo) + undo.failure;
}

// The install up to its record: the staged files flushed and their identities taken into
// `record`, every place looked at, the undo folder emptied, what each place holds kept there with
// the list of the places, all of it flushed, then the record written. Nothing has moved yet. The
// failure, where a step fails: no record was written.
std::optional<std::string> BeginInstall(const fs::path& documents, UpdateRecord& record,
                                        const std::vector<StagedMove>& moves) {
    std::vector<fs::path> staged;
    std::vector<fs::path> targets;
    for (const auto& [from, to] : moves) {
        staged.push_back(from);
        targets.push_back(to);
    }
    try {
        SyncBelow(UpdatePaths::StagingFolder(documents), staged, EntryBytes::FlushFiles);
        for (std::size_t index = 0; index < staged.size(); ++index) {
            record.files[index].identity = FileIdentity::Of(staged[index]);
            if (!record.files[index].identity)
                throw IOException(std::string(texts::kStagedFileLost) + ShownPath(staged[index]));
        }
        // Nothing moves where a place cannot take its file.
        CheckInstallTargets(documents, targets);
        // What the install replaces is kept, and on the device, before the record vouches for it;
        // nothing of an earlier install may stand beside it.
        UndoFolder::Clear(documents);
        for (std::size_t index = 0; index < targets.size(); ++index)
            record.files[index].before = UndoFolder::Keep(documents, targets[index]);
        UndoFolder::ListPlaces(documents, targets);
        UndoFolder::Flush(documents, targets);
        record.Write(documents);
    } catch (const std::exception& error) {
        return error.what();
    }
    return std::nullopt;
}

// The install from its record on: the files moved in and their folders flushed; once they all
// are, the data stamp, the record's removal and the clearing, each told in the diary where it
// fails, for the install is done. A move that fails undoes the install.
InstallOutcome CompleteInstall(const fs::path& documents, const UpdateRecord& record,
                               const std::vector<StagedMove>& moves) {
    std::vector<fs::path> places;
    try {
        for (const auto& [staged, installed] : moves) {
            InstallStagedFile(staged, installed);
            Diary(std::string(texts::kInstalledLine) + ShownPath(staged));
            places.push_back(installed);
        }
        // The new names, once per folder, after the last move and before the stamp and the
        // record's removal vouch for them.
        SyncParentFolders(places);
    } catch (const std::exception& failure) {
        const InstallOutcome undo = UndoInstall(documents, record);
        return {undo.end, BothFailures(failure.what(), undo)};
    }
    StampData(record.stamp);
    try {
        UpdateRecord::Remove(documents);
    } catch (const std::exception& failure) {
        // The next start finds every file in its place and the stamp saved, and only clears.
        Diary(std::string(texts::kRecordNotRemovedLine) + failure.what());
        return {InstallEnd::Done};
    }
    TidyInstallFolders(documents);
    return {InstallEnd::Done};
}

// A place a file left in the staging folder is fetched for: its path there, as a server path.
std::vector<RecordedFile> StagedNames(const fs::path& documents) {
    std::vector<RecordedFile> names;
    const fs::path staging = UpdatePaths::StagingFolder(documents);
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(staging, error))) return names;
    for (fs::recursive_directory_iterator it(staging, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        if (it->symlink_status(entryError).type() != fs::file_type::regular) continue;
        const std::string relative = it->path().lexically_relative(staging).string();
        if (UpdatePaths::RelativePath(relative) == relative &&
            UpdatePaths::InstalledPath(documents, relative))
            names.push_back(ToFetchAgain(relative, "/" + relative));
    }
    if (error) ThrowFileError(texts::kCannotLookAt, staging, error.value());
    return names;
}

// A record that cannot be read: the undo folder alone undoes the install where it accounts for
// every place. Else whatever is left names the places the install can have touched (its staged
// files, kept files, marks and place list): a record to fetch each again takes the unreadable
// one's place. Where no whole place list is left, that may not be every place: the record is
// marked, so that the run that fetches it fetches every group, and the data stamp goes back to
// its default, so that the next check offers every group; the reset is saved before the
// unreadable record goes, else it stays for the next start to reset again (Stuck). Nothing
// stays mixed for good.
InstallEnd SettleUnreadable(const fs::path& documents, const std::string& reason) {
    try {
        if (const auto listed = UndoFolder::ListedPlaces(documents)) {
            const auto putBack = UndoFolder::PutBack(documents, *listed);
            UpdateRecord::Remove(documents);
            TidyInstallFolders(documents);
            // Never "by what was kept" where nothing was.
            Diary(std::string(putBack.restored.empty() ? texts::kUnusableRecordUndoneLine
                                                       : texts::kUnusableRecordLine) +
                  reason);
            return InstallEnd::Clean;
        }
        UpdateRecord refetch{AppSettings::Instance().DataUpdateTime(), StagedNames(documents)};
        for (const fs::path& place : UndoFolder::NamedPlaces(documents)) {
            const bool named =
                std::any_of(refetch.files.begin(), refetch.files.end(), [&](const RecordedFile& file) {
                    return UpdatePaths::InstalledPath(documents, file.relative) == place;
                });
            const std::string relative = place.lexically_relative(documents).string();
            if (!named) refetch.files.push_back(ToFetchAgain(relative, "/" + relative));
        }
        std::string_view line = texts::kUnusableRecordRefetchLine;
        if (!UndoFolder::ListsEveryPlace(documents)) {
            if (!ResetDataStamp()) {
                Diary(std::string(texts::kResumeFailedLine) + reason);
                return InstallEnd::Stuck;
            }
            refetch.stamp = AppSettings::Instance().DataUpdateTime();
            refetch.form = &MarkedRecordForm();
            line = refetch.files.empty() ? texts::kUnusableRecordResetLine : texts::kUnusableRecordMarkedLine;
        }
        refetch.Write(documents);
        TidyInstallFolders(documents);
        Diary(std::string(line) + reason);
        return InstallEnd::ToFetchAgain;
    } catch (const std::exception& failure) {
        Diary(std::string(texts::kResumeFailedLine) + reason + std::string(texts::kUndoFailedToo) +
              failure.what());
        return InstallEnd::Stuck;
    }
}

// Every file of the install in its place and the stamp saved: only the record's removal was lost.
bool OnlyItsRemovalLost(const FoundInstall& found) {
    return found.kind == StoppedInstall::Finish && found.moves.empty() &&
           AppSettings::Instance().DataUpdateTime() == found.record->stamp;
}

}  // namespace

void TidyInstallFolders(const fs::path& documents) {
    try {
        ClearInstallFolders(documents);
    } catch (const std::exception& failure) {
        Diary(std::string(texts::kFoldersNotClearedLine) + failure.what());
    }
}

FoundInstall FindStoppedInstall(const fs::path& documents) {
    FoundInstall found;
    try {
        found.record = UpdateRecord::Read(documents);
    } catch (const UnusableRecord& unusable) {
        found.kind = StoppedInstall::Unreadable;
        found.reason = unusable.what();
        return found;
    }
    if (!found.record) return found;
    const UpdateRecord& record = *found.record;
    // A marked record that names no file is to fetch every group: there is nothing to finish.
    if (record.files.empty()) {
        found.kind = StoppedInstall::CannotFinish;
        found.reason = texts::kMayNotNameEveryPlace;
        return found;
    }
    // Every file is looked at before the first one moves: an install that cannot be finished
    // leaves the data as they are for the undo, and one that cannot be looked at is a failure.
    std::optional<fs::path> lost;
    std::vector<fs::path> targets;
    for (const RecordedFile& file : record.files) {
        const fs::path staged = StagedOf(documents, file);
        const fs::path installed = InstalledOf(documents, file);
        if (IsStagedAsRecorded(record, file, staged)) {
            found.moves.emplace_back(staged, installed);
            targets.push_back(installed);
            continue;
        }
        // Not in the staging folder: installed by a run that stopped, when the file in its place
        // is the staged one. Anything else lost it.
        if (!record.IsRecordedFile(file, FileIdentity::Of(installed)) && !lost) lost = staged;
    }
    if (!lost) {
        try {
            CheckInstallTargets(documents, targets);
            found.kind = StoppedInstall::Finish;
            return found;
        } catch (const InstallBlocked& blocked) {
            found.reason = blocked.what();
        }
    } else {
        found.reason = std::string(texts::kStagedFileLost) + ShownPath(*lost);
    }
    found.moves.clear();
    found.kind = StoppedInstall::CannotFinish;
    return found;
}

InstallEnd SettleStoppedInstall(const fs::path& documents, const FoundInstall& found) {
    switch (found.kind) {
        case StoppedInstall::None:
            TidyInstallFolders(documents);
            return InstallEnd::Clean;
        case StoppedInstall::Finish: {
            if (OnlyItsRemovalLost(found)) {
                UpdateRecord::Remove(documents);
                TidyInstallFolders(documents);
                return InstallEnd::Done;
            }
            Diary(std::string(texts::kResumeLine) + found.record->stamp);
            const InstallOutcome outcome = CompleteInstall(documents, *found.record, found.moves);
            if (outcome.end != InstallEnd::Done) Diary(UndoLine(outcome.end, outcome.failure));
            return outcome.end;
        }
        case StoppedInstall::Unreadable:
            return SettleUnreadable(documents, found.reason);
        case StoppedInstall::CannotFinish: {
            const InstallOutcome undo = UndoInstall(documents, *found.record);
            Diary(UndoLine(undo.end, BothFailures(found.reason, undo)));
            return undo.end;
        }
    }
    return InstallEnd::Clean;
}

InstallOutcome InstallStagedFiles(const fs::path& documents, UpdateRecord record,
                                  const std::vector<StagedMove>& moves) {
    if (const auto refused = BeginInstall(documents, record, moves)) {
        // No record vouches for what was kept or staged: a record that stands names files to
        // fetch again alone.
        TidyInstallFolders(documents);
        return {InstallEnd::Clean, *refused, false};
    }
    return CompleteInstall(documents, record, moves);
}

bool DataMayBeMixed(const fs::path& documents) {
    try {
        const FoundInstall found = FindStoppedInstall(documents);
        return found.kind != StoppedInstall::None && !OnlyItsRemovalLost(found);
    } catch (const std::exception&) {
        // A record may be there.
        return true;
    }
}

}  // namespace kavrin::pova::orlen
