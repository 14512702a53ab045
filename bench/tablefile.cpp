// Reads every field of every record of a 100,000-record table, with our reader and with
// shapelib's C library on the same file, in turns (bench/in_turns.h). Goal: ours at least twice
// as fast (its time at most half of shapelib's).
#include <benchmark/benchmark.h>
#include <shapefil.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "bench/in_turns.h"
#include "foundation/common/date_time.h"
#include "foundation/tablefile/kavrin_data_entry.h"
#include "foundation/tablefile/kavrin_table_file.h"

namespace {

using kavrin::DateTime;
using kavrin::data::KavrinDataEntry;
using kavrin::data::KavrinTableFile;

constexpr int kRecords = 100'000;

// NAME C(20), AREA C(8), QTY N(8), PRICE N(10,2), WHEN D(8), OK L(1): 56 bytes a record.
const std::string& TablePath() {
    static const std::string path = [] {
        std::string file = (std::filesystem::temp_directory_path() / "halvex_tablefile_bench.dbf").string();
        KavrinDataEntry entry(file, 6);
        entry.AddField("NAME", 'C', 20);
        entry.AddField("AREA", 'C', 8);
        entry.AddField("QTY", 'N', 8);
        entry.AddField("PRICE", 'N', 10, 2);
        entry.AddField("WHEN", 'D');
        entry.AddField("OK", 'L');
        entry.CreateFile();
        KavrinTableFile table;
        table.Open(file);
        for (int i = 0; i < kRecords; ++i) {
            table.SetText(0, i % 3 == 0 ? "营业厅 " + std::to_string(i) : "hall number " + std::to_string(i));
            std::string area = "A";
            area += std::to_string(i % 997);
            table.SetText(1, area);
            table.SetInt(2, i * 7 - 300'000);
            table.SetNumber(3, i * 0.25);
            table.SetDate(4, DateTime(2000 + i % 20, 1 + i % 12, 1 + i % 28));
            table.SetLogical(5, i % 2 == 0);
            table.Append();
        }
        table.Close();
        return file;
    }();
    // The 5.6 MB table goes when the run ends.
    static const struct Remove {
        ~Remove() {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    } remove;
    return path;
}

void ReadAllWithOurReader(const std::string& path) {
    KavrinTableFile table;
    table.SetReadOnly(true);
    table.Open(path);
    long long sum = 0;
    for (int n = 1; n <= table.RecordCount(); ++n) {
        table.GoTo(n);
        sum += static_cast<long long>(table.GetText(0).size());
        sum += static_cast<long long>(table.GetText(1).size());
        sum += table.GetInt(2);
        sum += static_cast<long long>(table.GetNumber(3));
        sum += table.GetDate(4).Day();
        sum += table.GetLogical(5) ? 1 : 0;
    }
    benchmark::DoNotOptimize(sum);
}

void ReadAllWithShapelib(benchmark::State& state, const std::string& path) {
    DBFHandle dbf = DBFOpen(path.c_str(), "rb");
    if (dbf == nullptr) {
        state.SkipWithError("shapelib could not open the table");
        return;
    }
    long long sum = 0;
    const int count = DBFGetRecordCount(dbf);
    for (int r = 0; r < count; ++r) {
        sum += static_cast<long long>(std::string(DBFReadStringAttribute(dbf, r, 0)).size());
        sum += static_cast<long long>(std::string(DBFReadStringAttribute(dbf, r, 1)).size());
        sum += DBFReadIntegerAttribute(dbf, r, 2);
        sum += static_cast<long long>(DBFReadDoubleAttribute(dbf, r, 3));
        // shapelib hands a date out as its eight digits; the day is read from them.
        const char* date = DBFReadStringAttribute(dbf, r, 4);
        if (std::strlen(date) == 8) sum += (date[6] - '0') * 10 + (date[7] - '0');
        sum += DBFReadLogicalAttribute(dbf, r, 5)[0] == 'T' ? 1 : 0;
    }
    DBFClose(dbf);
    benchmark::DoNotOptimize(sum);
}

void ReadAllInTurns(benchmark::State& state) {
    const std::string& path = TablePath();
    bench::InTurns(
        state, [&] { ReadAllWithOurReader(path); }, [&] { ReadAllWithShapelib(state, path); });
}
HALVEX_BENCHMARK_IN_TURNS(ReadAllInTurns, "BM_TableFileReadAll", "BM_ShapelibReadAll")
    ->Unit(benchmark::kMillisecond);

}  // namespace
