#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/test_files.h"
#include "transfer/update/record_form.h"
#include "transfer/update/undo_folder.h"
#include "transfer/update/update_record.h"

// Records in the forms that earlier clients wrote, byte for byte, for the tests that read them:
// the client itself writes the current form alone.
namespace kavrin::pova::orlen::record_forms {

inline std::filesystem::path RecordFileIn(const std::filesystem::path& documents) {
    return documents / "update-staging.list";
}

// The first form: the stamp and the relative paths.
inline std::string FirstFormRecord(const std::string& stamp, const std::vector<std::string>& files) {
    std::string bytes = std::string(RecordForms()[0].header) + '\0' + stamp + '\0';
    for (const std::string& file : files) bytes += file + '\0';
    return bytes;
}
inline void WriteFirstFormRecord(const std::filesystem::path& documents, const std::string& stamp,
                                 const std::vector<std::string>& files) {
    testsupport::WriteFile(RecordFileIn(documents), FirstFormRecord(stamp, files));
}

// The second form: each path with the device and the inode of its staged file.
inline std::string SecondFormRecord(const std::string& stamp,
                                    const std::vector<std::pair<std::string, FileIdentity>>& files,
                                    std::uint64_t device) {
    std::string bytes = std::string(RecordForms()[1].header) + '\0' + stamp + '\0';
    for (const auto& [file, identity] : files)
        bytes += file + '\0' + std::to_string(device) + ':' + std::to_string(identity.inode) + '\0';
    return bytes;
}

// Each path, its server path and its identity (empty for none), as the third and fourth forms
// give a file.
inline std::string FileEntries(const std::vector<RecordedFile>& files) {
    std::string bytes;
    for (const RecordedFile& file : files) {
        bytes += file.relative + '\0' + file.serverPath + '\0';
        if (file.identity) {
            bytes += std::to_string(file.identity->inode) + ':' + std::to_string(file.identity->size) + ':' +
                     std::to_string(file.identity->modified);
        }
        bytes += '\0';
    }
    return bytes;
}

// The third form: the files with neither a count nor an end.
inline std::string ThirdFormRecord(const std::string& stamp, const std::vector<RecordedFile>& files) {
    return std::string(RecordForms()[2].header) + '\0' + stamp + '\0' + FileEntries(files);
}

// The fourth form: the count, each path, its server path and its identity, then the end; nothing
// of an undo.
inline std::string FourthFormRecord(const std::string& stamp, const std::vector<RecordedFile>& files) {
    return std::string(RecordForms()[3].header) + '\0' + stamp + '\0' + std::to_string(files.size()) + '\0' +
           FileEntries(files) + std::string(RecordEnd()) + '\0';
}

inline void WriteFourthFormRecord(const std::filesystem::path& documents, const UpdateRecord& record) {
    testsupport::WriteFile(RecordFileIn(documents), FourthFormRecord(record.stamp, record.files));
}

// What an install keeps of a place of `documents` (a path from it, "data/a.xml") before it moves
// a file there: a hard link in the undo folder to the file there, or a mark that it held nothing.
inline PlaceBefore KeepAside(const std::filesystem::path& documents, const std::string& place) {
    const std::filesystem::path installed = documents / place;
    const std::filesystem::path undo = documents / "update-undo";
    if (!std::filesystem::exists(std::filesystem::symlink_status(installed))) {
        testsupport::WriteFile(undo / "empty" / place, "");
        return {};
    }
    const std::filesystem::path kept = undo / "kept" / place;
    std::filesystem::create_directories(kept.parent_path());
    std::filesystem::create_hard_link(installed, kept);
    return {FileIdentity::Of(installed), FileIdentity::Of(kept)};
}

// The list of the places an install keeps beside what it kept of them (paths from `documents`).
inline void ListPlaces(const std::filesystem::path& documents, const std::vector<std::string>& places) {
    std::vector<std::filesystem::path> installed;
    for (const std::string& place : places) installed.push_back(documents / place);
    UndoFolder::ListPlaces(documents, installed);
}

// Whether `record` names its files to fetch again alone: nothing staged stands for any of them, and
// nothing says what stood in their places.
inline bool IsToFetchAgain(const UpdateRecord& record) {
    return record.HasSomethingToFetch() &&
           std::all_of(record.files.begin(), record.files.end(),
                       [](const RecordedFile& file) { return !file.identity && !file.before; });
}

}  // namespace kavrin::pova::orlen::record_forms
