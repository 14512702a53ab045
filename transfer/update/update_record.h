#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kavrin::pova::orlen {

// What a run has fetched into the staging folder and is about to install: the data stamp the
// files stand for and their paths relative to the staging folder, in install order. It is written
// in one step once every file is in, and from then on the run counts as installed: a start after
// a crash finishes the install from it. Without it, whatever the staging folder holds is a
// download that never ended. It lies beside the staging folder, where no fetched file can take
// its name.
struct UpdateRecord {
    std::string stamp;
    std::vector<std::string> files;

    // kavrin::IOException when it cannot be written; an older record then stays as it was.
    void Write(const std::filesystem::path& documents) const;
    // None when there is no record, or the file is not one that Write made. kavrin::IOException
    // when it cannot be looked at or read: a record may be there.
    static std::optional<UpdateRecord> Read(const std::filesystem::path& documents);
    // kavrin::IOException when a record is there and cannot be removed.
    static void Remove(const std::filesystem::path& documents);
};

}  // namespace kavrin::pova::orlen
