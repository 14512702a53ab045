#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

    // None when nothing is at the path; a symbolic link is itself, never its target.
    // kavrin::IOException when the path cannot be looked at.
    static std::optional<FileIdentity> Of(const std::filesystem::path& path);
};

// What a run has fetched into the staging folder and is about to install: the data stamp the
// files stand for, their paths relative to the staging folder in install order, which file each
// one is, and where on the server it came from. It is written in one step once every file is in
// and on the device, and from then on the run counts as installed: a start after a crash, or the
// next run, finishes the install from it, and where a file is lost the next run fetches them all
// again. Without it, whatever the staging folder holds is a download that never ended. It lies
// beside the staging folder, where no fetched file can take its name.
struct UpdateRecord {
    std::string stamp;
    std::vector<std::string> files;
    // The identity of each staged file, in the order of `files`; none for a file that is to be
    // fetched again, for which nothing staged stands. Empty in a record of the first form, which
    // had none: a file gone from the staging folder then counts as installed when something is in
    // its place.
    std::vector<std::optional<FileIdentity>> identities{};
    // The path each file was fetched from, as the server named it, in the order of `files`; empty
    // in a record of an earlier form.
    std::vector<std::string> serverPaths{};
    // A record of the second form: its identities hold the inode alone, since the device number
    // it kept beside it is not to be trusted after a reboot.
    bool inodesOnly = false;

    // Whether `found`, what is now at the staging or the installed place of file `index`, is the
    // file that was staged for it. In a record of the first form any file is.
    bool IsRecordedFile(std::size_t index, const std::optional<FileIdentity>& found) const;

    // Replaces the record in one step, flushed to the device, its owner's alone; in the first
    // form when it has neither identities nor server paths. kavrin::ArgumentException when it has
    // some, but not one of each for each file, or only inodes; kavrin::IOException when it cannot
    // be written, and the record then stays as it was.
    void Write(const std::filesystem::path& documents) const;
    // None when there is no record, or the file is not one that Write, now or in an earlier form,
    // made. kavrin::IOException when it cannot be looked at or read: a record may be there.
    static std::optional<UpdateRecord> Read(const std::filesystem::path& documents);
    // Removes the record and flushes its folder. kavrin::IOException when a record is there and
    // cannot be removed, or the removal cannot be flushed.
    static void Remove(const std::filesystem::path& documents);
};

}  // namespace kavrin::pova::orlen
