#include "transfer/update/stopped_install.h"

#include <sys/stat.h>

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "appdata/app_settings.h"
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

// A record that names the files of `record` (all of them, or those owed alone) to fetch again: no
// staged file and no undo stands for them.
UpdateRecord RefetchRecord(const UpdateRecord& record, bool owedOnly) {
    UpdateRecord refetch{record.stamp, {}};
    for (const RecordedFile& file : record.files) {
        if (!owedOnly || file.owed) refetch.files.push_back({file.relative, file.serverPath, {}, {}, true});
    }
    return refetch;
}

// Puts back what `record`'s install replaced. Undo when every place went back and nothing is owed:
// the record goes; else Refetch, and a record names what is still to fetch again.
StoppedInstall UndoInstall(const fs::path& documents, const UpdateRecord& record) {
    bool whole = true;
    std::vector<fs::path> places;
    for (const RecordedFile& file : record.files) {
        const fs::path installed = InstalledOf(documents, file);
        if (UndoFolder::PutBack(documents, installed, *file.before)) {
            places.push_back(installed);
        } else {
            whole = false;
        }
    }
    SyncParentFolders(places);
    const UpdateRecord left = RefetchRecord(record, whole);
    if (left.files.empty()) {
        UpdateRecord::Remove(documents);
    } else {
        left.Write(documents);
    }
    ClearInstallFolders(documents);
    return left.files.empty() ? StoppedInstall::Undo : StoppedInstall::Refetch;
}

// The diary line of an undo, by what it left.
std::string UndoLine(StoppedInstall left, std::string_view reason) {
    return std::string(left == StoppedInstall::Undo ? texts::kUndoneLine : texts::kRefetchKeptLine) +
           std::string(reason);
}

}  // namespace

void StampData(const std::string& stamp) {
    AppSettings& settings = AppSettings::Instance();
    settings.SetDataUpdateTime(stamp);
    try {
        settings.Save();
    } catch (const std::exception& error) {
        Diary(std::string(texts::kStampNotSavedLine) + error.what());
    }
}

void ClearInstallFolders(const fs::path& documents) {
    ClearUpdateFolder(UpdatePaths::UndoFolder(documents));
    ClearUpdateFolder(UpdatePaths::StagingFolder(documents));
}

FoundInstall FindStoppedInstall(const fs::path& documents) {
    FoundInstall found;
    try {
        found.record = UpdateRecord::Read(documents);
    } catch (const UnusableRecord& unusable) {
        // The undo folder alone says what to put back.
        found.kind = StoppedInstall::Undo;
        found.reason = unusable.what();
        return found;
    }
    if (!found.record) return found;
    const UpdateRecord& record = *found.record;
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
    if (record.CanBeUndone()) {
        bool whole = true;
        for (const RecordedFile& file : record.files)
            whole = whole && UndoFolder::CanPutBack(documents, InstalledOf(documents, file), *file.before);
        found.kind = whole ? StoppedInstall::Undo : StoppedInstall::Refetch;
    } else {
        found.kind = StoppedInstall::Refetch;
    }
    return found;
}

StoppedInstall SettleStoppedInstall(const fs::path& documents, const FoundInstall& found) {
    switch (found.kind) {
        case StoppedInstall::None:
            ClearInstallFolders(documents);
            return StoppedInstall::None;
        case StoppedInstall::Finish:
            Diary(std::string(texts::kResumeLine) + found.record->stamp);
            try {
                CompleteInstall(documents, *found.record, found.moves);
            } catch (const InstallUndone& undone) {
                Diary(UndoLine(undone.Left(), undone.what()));
                return undone.Left();
            }
            return StoppedInstall::Finish;
        case StoppedInstall::Undo:
            if (!found.record) {
                UndoFolder::PutBackAll(documents);
                UpdateRecord::Remove(documents);
                ClearInstallFolders(documents);
                Diary(std::string(texts::kUnusableRecordLine) + found.reason);
                return StoppedInstall::Undo;
            }
            [[fallthrough]];
        case StoppedInstall::Refetch: {
            // What can go back does; a record of the forms without an undo stays as it is.
            const StoppedInstall left =
                found.record->CanBeUndone() ? UndoInstall(documents, *found.record) : StoppedInstall::Refetch;
            Diary(UndoLine(left, found.reason));
            return left;
        }
    }
    return found.kind;
}

void CompleteInstall(const fs::path& documents, const UpdateRecord& record,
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
        if (!record.CanBeUndone()) throw;
        const StoppedInstall left = UndoInstall(documents, record);
        throw InstallUndone(failure.what(), left);
    }
    StampData(record.stamp);
    UpdateRecord::Remove(documents);
    ClearInstallFolders(documents);
}

}  // namespace kavrin::pova::orlen
