// Table-file reader and editor on arbitrary bytes: every failure must be one of the library's
// exceptions, never a crash, a sanitizer report or a hang.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "foundation/tablefile/kavrin_table_file.h"

namespace {

const std::string& ScratchPath() {
    static const std::string path = [] {
        char name[] = "/tmp/tablefile_fuzz_XXXXXX";
        int fd = ::mkstemp(name);
        if (fd >= 0) ::close(fd);
        return std::string(name);
    }();
    return path;
}

bool WriteScratch(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(ScratchPath().c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

template <class Action>
void Try(Action action) {
    try {
        action();
    } catch (const std::exception&) {
        // A refused operation is a fine outcome; only a crash is a finding.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!WriteScratch(data, size)) return 0;
    using kavrin::data::KavrinTableFile;
    KavrinTableFile table;
    try {
        table.Open(ScratchPath());
    } catch (const std::exception&) {
        return 0;
    }
    const int count = table.RecordCount();
    const int shown = count < 32 ? count : 32;
    for (int n = 1; n <= shown; ++n) {
        Try([&] { table.GoTo(n); });
        for (int c = 0; c < table.FieldCount(); ++c) {
            Try([&] { (void)table.GetText(c); });
            Try([&] { (void)table.GetInt(c); });
            Try([&] { (void)table.GetNumber(c); });
            Try([&] { (void)table.GetLogical(c); });
            Try([&] { (void)table.GetDate(c); });
            Try([&] { (void)table.GetChar(c); });
        }
    }
    // Edits walk every record; keep them to small tables so that a huge count over zero-length
    // records is not mistaken for a hang.
    if (count >= 0 && count <= 256) {
        Try([&] {
            table.GoTo(1);
            table.Update();
        });
        Try([&] {
            table.GoTo(1);
            table.Insert();
        });
        Try([&] { table.Append(); });
        Try([&] {
            table.GoTo(1);
            table.Delete();
        });
        Try([&] { table.Pack(); });
        Try([&] { table.Close(); });
        Try([&] {
            table.Open(ScratchPath());
            if (table.RecordCount() > 0) table.GoTo(table.RecordCount());
        });
    }
    Try([&] { table.Close(); });
    return 0;
}
