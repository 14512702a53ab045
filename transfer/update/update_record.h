#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/common/errors.h"
#include "transfer/update/record_form.h"

namespace kavrin::pova::orlen {

// Which file a path names, by what survives the reboot after a power loss: its inode, size and
// modification time. A rename keeps them all, so a staged file that is gone from the staging
// folder was installed exactly when its target is that same file. The device number is no part
// of it: it can change across a reboot (device-mapper minors, disk enumeration, subvolumes).
struct FileIdentity {
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    // Nanoseconds since the epoch.
    std::int64_t modified = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;

    // None when nothing, or a folder, is at the path: no file of an update is ever a folder. A
    // symbolic link is itself, never its target. kavrin::IOException when the path cannot be
    // looked at.
    static std::optional<FileIdentity> Of(const std::filesystem::path& path);
};

// What stood in a file's place before the install moved the file there: the file and its copy in
// the undo folder (the same file, where it could be linked there), or, with neither, nothing.
struct PlaceBefore {
    std::optional<FileIdentity> old{};
    std::optional<FileIdentity> kept{};

    bool WasEmpty() const { return !old; }
    friend bool operator==(const PlaceBefore&, const PlaceBefore&) = default;
};

// One file of a record.
struct RecordedFile {
    // Its path relative to the staging folder.
    std::string relative;
    // The path it is fetched from, as the server named it; empty in a record of the first two
    // forms, which did not keep it.
    std::string serverPath{};
    // The staged file; none for a file that is to be fetched again, for which nothing staged
    // stands, and in a record of the first form.
    std::optional<FileIdentity> identity{};
    // What an undo puts back in its place: with every staged file of the current form, and none
    // for a file to fetch again or in a record of the forms before the undo.
    std::optional<PlaceBefore> before{};
    // Owed by an earlier install that could be neither finished nor undone: once this install is
    // undone, the file is still to be fetched again.
    bool owed = false;

    friend bool operator==(const RecordedFile&, const RecordedFile&) = default;
};

// A record file that no run can take for its install: cut short, none of the forms, naming no
// file or a path that is no update file, or larger than any record the client writes.
class UnusableRecord : public FormatException {
public:
    using FormatException::FormatException;
};

// What a run has fetched into the staging folder and is about to install: the data stamp the
// files stand for, the files in install order, and what stood in each one's place. It is written
// in one step once every file is in and on the device and what the install replaces is kept
// aside, and from then on the install is finished, or undone, by whoever meets it first: the run
// itself, or the next start after a crash. A record whose files are neither at hand nor to be put
// back names what the next run fetches again. Without it, whatever the staging folder holds is a
// download that never ended. It lies beside the staging folder, where no fetched file can take its
// name.
struct UpdateRecord {
    std::string stamp;
    std::vector<RecordedFile> files;
    // The form it was read in; a record is written in the current one alone.
    const RecordForm* form = &CurrentRecordForm();

    // Whether `found`, what is now at the staging or the installed place of `file`, is the file
    // that was staged for it.
    bool IsRecordedFile(const RecordedFile& file, const std::optional<FileIdentity>& found) const;
    // Every file says what stood in its place: the install can be undone from the record.
    bool CanBeUndone() const;
    // Whether it still says something for a run to fetch: a file, or the mark that what it names
    // may not be every place (RecordForm::mayNotNameEveryPlace), which fetches every group.
    bool HasSomethingToFetch() const;

    // The most files a record holds: a run's own and those of an earlier run it fetches again.
    // However large the reply's bound on its rows, the most a size can hold.
    static std::size_t MaxFiles();

    // Replaces the record in one step, flushed to the device, its owner's alone, in the current
    // form or the marked one: its end and its count of files tell a whole record from a cut one.
    // kavrin::ArgumentException for a record that names no file (unless it is marked), more than
    // MaxFiles, is of an earlier form, a file without its server path, a staged file without what its place
    // held (or a file to fetch again with it), or a path longer than any staged one; kavrin::IOException when
    // it cannot be written, and the record then stays as it was.
    void Write(const std::filesystem::path& documents) const;
    // None when there is no record. UnusableRecord when the file is no record that Write, now or
    // in an earlier form, made whole, or names no file (unless it is marked) or a path that is no
    // update file of
    // `documents`; its head and its size are looked at before the rest is read, and no entry
    // may be longer than a path: a record that no client of its form could have written is
    // refused as soon as that shows. Of the files that
    // install to one place, the last alone is read: the install moves it over the others.
    // kavrin::IOException when it cannot be looked at or read: a record may be there. A record of
    // an earlier form had no end: one cut between two of its files still reads as a shorter one.
    static std::optional<UpdateRecord> Read(const std::filesystem::path& documents);
    // Removes the record and flushes its folder. kavrin::IOException when a record is there and
    // cannot be removed, or the removal cannot be flushed.
    static void Remove(const std::filesystem::path& documents);
};

}  // namespace kavrin::pova::orlen
