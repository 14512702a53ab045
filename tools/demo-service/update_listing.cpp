/*
 * Builds the list of changed files for an update-check reply from a folder tree on disk.
 * ListUpdates collects the visible folders directly under the root as groups, sorts them, and has
 * FilesOf walk each one; what the walk returns goes straight into the reply. Failures on a single
 * entry drop that entry, and failures of a whole walk end it quietly, so the caller gets a shorter
 * list and no error.
 */
#include "tools/demo-service/update_listing.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/common/date_time.h"
#include "foundation/common/kavrin_format.h"
#include "protocol/pelcor_list_responses.h"

namespace halvex::demo {

namespace fs = std::filesystem;

namespace {

bool Hidden(const fs::path& path) {
    return path.filename().string().starts_with('.');
}

std::string StampOf(fs::file_time_type modified) {
    auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(modified));
    return kavrin::KavrinFormat::TimeStampText(kavrin::DateTime::FromTimePoint(system));
}

struct File {
    std::string path;
    std::int32_t size;
};

std::vector<File> FilesOf(const fs::path& group, std::string_view dataStamp, bool listAll) {
    std::vector<File> files;
    std::error_code error;
    fs::recursive_directory_iterator walk(group, fs::directory_options::skip_permission_denied, error);
    // A file that vanishes or changes meanwhile is skipped; the rest of the walk goes on.
    for (fs::recursive_directory_iterator end; !error && walk != end; walk.increment(error)) {
        const fs::directory_entry& entry = *walk;
        std::error_code entryError;
        // The test looks at an entry's own name only, so a hidden folder must not be entered:
        // otherwise ".cache/a.txt" would be listed through its visible file name.
        if (Hidden(entry.path())) {
            if (entry.is_directory(entryError)) walk.disable_recursion_pending();
            continue;
        }
        // Links are tested first because is_regular_file follows them and would accept a link to a
        // file.
        if (entry.is_symlink(entryError) || !entry.is_regular_file(entryError)) continue;
        const std::uintmax_t size = entry.file_size(entryError);
        if (entryError || size > static_cast<std::uintmax_t>(std::numeric_limits<std::int32_t>::max()))
            continue;
        const auto modified = entry.last_write_time(entryError);
        // Stamps are compared as text, and a file whose stamp equals the caller's counts as
        // already known.
        if (entryError || (!listAll && StampOf(modified) <= dataStamp)) continue;
        const fs::path inGroup = fs::relative(entry.path(), group, entryError);
        if (entryError || inGroup.empty()) continue;
        // For group "maps" and the file "a/b.txt" in it this gives "/maps/a/b.txt"; generic_string
        // puts '/' between the parts on every platform.
        files.push_back({"/" + group.filename().string() + "/" + inGroup.generic_string(),
                         static_cast<std::int32_t>(size)});
    }
    // A directory walk has no defined order, so sorting makes the reply repeatable.
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.path < b.path; });
    return files;
}

}  // namespace

void ListUpdates(const fs::path& ftpRoot, std::string_view dataStamp,
                 kavrin::pova::pelcor::PelcorUpdateCheckResponse& reply) {
    std::error_code error;
    if (ftpRoot.empty() || !fs::is_directory(ftpRoot, error)) return;
    std::vector<fs::path> groups;
    for (fs::directory_iterator it(ftpRoot, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        if (!Hidden(it->path()) && !it->is_symlink(entryError) && it->is_directory(entryError))
            groups.push_back(it->path());
    }
    std::sort(groups.begin(), groups.end());
    const bool listAll = !kavrin::KavrinFormat::IsTimeStamp(dataStamp);
    for (const fs::path& group : groups) {
        for (File& file : FilesOf(group, dataStamp, listAll))
            reply.AddFile(std::move(file.path), file.size, group.filename().string());
    }
}

}  // namespace halvex::demo
