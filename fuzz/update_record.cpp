// The update record's reader and the undo folder's place list on arbitrary bytes. The same bytes
// are the record and the place list in turn. A record is read or refused as UnusableRecord; one
// that is written back (every one of the current form) reads again as the same record. A place
// list names no place outside the data folder. Any other exception, a crash, a sanitizer report or
// a hang is a finding.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "foundation/common/errors.h"
#include "platform/base/folders.h"
#include "transfer/update/texts.h"
#include "transfer/update/undo_folder.h"
#include "transfer/update/update_paths.h"
#include "transfer/update/update_record.h"

namespace {

namespace fs = std::filesystem;
using kavrin::pova::orlen::UndoFolder;
using kavrin::pova::orlen::UnusableRecord;
using kavrin::pova::orlen::UpdatePaths;
using kavrin::pova::orlen::UpdateRecord;

// A home of its own, in memory where the machine has it (the record's write flushes), removed
// when the run ends.
const fs::path& Documents() {
    static const fs::path documents = [] {
        static std::string home =
            (fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/record_fuzz_XXXXXX");
        if (::mkdtemp(home.data()) == nullptr) std::abort();
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(home, ignored);
        });
        platform::Folders::SetHome(home);
        const fs::path folder = platform::Folders::Documents();
        fs::create_directories(folder / "data");
        fs::create_directories(UpdatePaths::UndoFolder(folder));
        return folder;
    }();
    return documents;
}

void WriteBytes(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file.flush()) std::abort();
}

[[noreturn]] void Finding(const char* what) {
    std::fprintf(stderr, "record fuzz: %s\n", what);
    std::abort();
}

std::optional<UpdateRecord> ReadOrRefuse(const fs::path& documents) {
    try {
        return UpdateRecord::Read(documents);
    } catch (const UnusableRecord&) {
        return std::nullopt;
    }
}

bool SameRecord(const UpdateRecord& a, const UpdateRecord& b) {
    return a.stamp == b.stamp && a.files == b.files && a.form == b.form;
}

// Writes a record read back; false for one of a form no longer written. A record of the current
// form that was read is always written.
bool WrittenBack(const UpdateRecord& record, const fs::path& documents) {
    try {
        record.Write(documents);
        return true;
    } catch (const kavrin::ArgumentException&) {
        if (record.form == &kavrin::pova::orlen::CurrentRecordForm())
            Finding("a record of the current form was read but cannot be written");
        return false;
    }
}

bool IsInDataFolder(const fs::path& documents, const fs::path& place) {
    const fs::path inside =
        place.lexically_normal().lexically_relative((documents / "data").lexically_normal());
    return !inside.empty() && inside != "." && *inside.begin() != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& documents = Documents();

    WriteBytes(UpdatePaths::RecordFile(documents), data, size);
    const std::optional<UpdateRecord> record = ReadOrRefuse(documents);
    if (record && WrittenBack(*record, documents)) {
        const std::optional<UpdateRecord> again = ReadOrRefuse(documents);
        if (!again || !SameRecord(*record, *again)) Finding("a record read and written back reads otherwise");
    }

    const fs::path list =
        UpdatePaths::UndoFolder(documents) / std::string(kavrin::pova::orlen::texts::kUndoPlaces);
    WriteBytes(list, data, size);
    for (const fs::path& place : UndoFolder::NamedPlaces(documents)) {
        if (!IsInDataFolder(documents, place))
            Finding("the place list names a place outside the data folder");
    }
    return 0;
}
