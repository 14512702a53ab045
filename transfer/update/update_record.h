#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kavrin::pova::orlen {

// Which file a path names: its device and inode. A rename keeps them, so a staged file that is
// gone from the staging folder was installed exactly when its target is that same file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;

    // None when nothing is at the path; a symbolic link is itself, never its target.
    // kavrin::IOException when the path cannot be looked at.
    static std::optional<FileIdentity> Of(const std::filesystem::path& path);
};

// What a run has fetched into the staging folder and is about to install: the data stamp the
// files stand for, their paths relative to the staging folder in install order, and which file
// each one is. It is written in one step once every file is in and on the device, and from then
// on the run counts as installed: a start after a crash, or the next run, finishes the install
// from it. Without it, whatever the staging folder holds is a download that never ended. It lies
// beside the staging folder, where no fetched file can take its name.
struct UpdateRecord {
    std::string stamp;
    std::vector<std::string> files;
    // The identity of each staged file, in the order of `files`; empty in a record of the earlier
    // format, which had none: a file gone from the staging folder then counts as installed when
    // something is in its place.
    std::vector<FileIdentity> identities{};

    // Replaces the record in one step, flushed to the device, its owner's alone; in the earlier
    // format when it has no identities. kavrin::ArgumentException when it has some, but not one
    // for each file; kavrin::IOException when it cannot be written, and the record then stays as
    // it was.
    void Write(const std::filesystem::path& documents) const;
    // None when there is no record, or the file is not one that Write made. kavrin::IOException
    // when it cannot be looked at or read: a record may be there.
    static std::optional<UpdateRecord> Read(const std::filesystem::path& documents);
    // Removes the record and flushes its folder. kavrin::IOException when a record is there and
    // cannot be removed, or the removal cannot be flushed.
    static void Remove(const std::filesystem::path& documents);
};

}  // namespace kavrin::pova::orlen
