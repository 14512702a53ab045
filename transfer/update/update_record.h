#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/common/errors.h"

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

    friend bool operator==(const RecordedFile&, const RecordedFile&) = default;
};

// How much of each staged file a record names.
enum class RecordedIdentities {
    // Inode, size and modification time.
    Whole,
    // The inode alone: the second form kept it beside a device number, which is not to be
    // trusted after a reboot.
    InodesOnly,
    // Nothing: the first form. A file gone from the staging folder then counts as installed when
    // something is in its place.
    None,
};

// A record file that no run can take for its install: cut short, none of the forms, naming a
// path that is no update file, or larger than any record the client writes.
class UnusableRecord : public FormatException {
public:
    using FormatException::FormatException;
};

// What a run has fetched into the staging folder and is about to install: the data stamp the
// files stand for and the files in install order. It is written in one step once every file is
// in and on the device, and from then on the run counts as installed: a start after a crash, or
// the next run, finishes the install from it, and where a file is lost the next run fetches them
// all again. Without it, whatever the staging folder holds is a download that never ended. It
// lies beside the staging folder, where no fetched file can take its name.
struct UpdateRecord {
    std::string stamp;
    std::vector<RecordedFile> files;
    RecordedIdentities identities = RecordedIdentities::Whole;

    // Whether `found`, what is now at the staging or the installed place of `file`, is the file
    // that was staged for it.
    bool IsRecordedFile(const RecordedFile& file, const std::optional<FileIdentity>& found) const;

    // Replaces the record in one step, flushed to the device, its owner's alone, in the current
    // form: its end and its count of files tell a whole record from a cut one.
    // kavrin::ArgumentException for a record that names less than whole identities, or a file
    // without its server path; kavrin::IOException when it cannot be written, and the record then
    // stays as it was.
    void Write(const std::filesystem::path& documents) const;
    // None when there is no record. UnusableRecord when the file is no record that Write, now or
    // in an earlier form, made whole, or names a path that is no update file of `documents`. Of
    // the files that install to one place, the last alone is read: the install moves it over the
    // others. kavrin::IOException when it cannot be looked at or read: a record may be there. A record of
    // an earlier form had no end: one cut between two of its files still reads as a shorter one.
    static std::optional<UpdateRecord> Read(const std::filesystem::path& documents);
    // Removes the record and flushes its folder. kavrin::IOException when a record is there and
    // cannot be removed, or the removal cannot be flushed.
    static void Remove(const std::filesystem::path& documents);
};

}  // namespace kavrin::pova::orlen
