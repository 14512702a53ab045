// Directory listing parser: 100,000-line Unix and DOS listings, against the floor of only
// splitting the same text into lines, in turns (bench/in_turns.h). Goal: parsing within 6x of
// the floor. Each field is read by a regular expression of its own, and each entry keeps its own
// texts; in a profile (perf) of the Unix parse at 11.5x, the expressions take 37% of the time
// (4.3x of the floor) and allocating, copying and freeing the entries' texts 25% (2.8x): with the
// split itself that is 8x before a date, a size or an entry is read. The DOS parse (9.3x) spends
// 30% in its expressions (2.6x) and 17% on the texts (1.4x); with the split, the five expressions
// and the texts come to 5x, the date, size and the entry's place in the list to the rest.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "bench/in_turns.h"
#include "transfer/ftp/ftp_item_collection.h"
#include "transfer/ftp/ftp_list_parser.h"
#include "transfer/ftp/line_split.h"

namespace {

using kavrin::net::ftp::FtpItemCollection;
using kavrin::net::ftp::FtpListParser;

constexpr int kLines = 100'000;
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A mix of what a large server directory holds: files with times and with years, directories,
// links, names with spaces.
std::string UnixListing() {
    std::string text = "total 123456\r\n";
    char line[256];
    for (int i = 0; i < kLines; ++i) {
        const char* month = kMonths[i % 12];
        const int day = 1 + i % 28;
        switch (i % 5) {
            case 0:
                std::snprintf(line, sizeof line,
                              "drwxr-xr-x   %2d owner    group    %10d %s %2d  %4d dir_%06d\r\n", 2 + i % 7,
                              4096, month, day, 2000 + i % 24, i);
                break;
            case 1:
                std::snprintf(line, sizeof line,
                              "lrwxrwxrwx    1 owner    group    %10d %s %2d %02d:%02d link_%06d -> "
                              "target/file_%06d\r\n",
                              12, month, day, i % 24, i % 60, i, i);
                break;
            case 2:
                std::snprintf(
                    line, sizeof line,
                    "-rw-r--r--    1 owner    Domain Users %10lld %s %2d  %4d report %06d final.pdf\r\n",
                    static_cast<long long>(i) * 104729LL, month, day, 2000 + i % 24, i);
                break;
            default:
                std::snprintf(line, sizeof line,
                              "-rw-r--r--    1 owner    group    %10d %s %2d %02d:%02d data_%06d.xml\r\n",
                              i * 37 % 1000000, month, day, i % 24, i % 60, i);
                break;
        }
        text += line;
    }
    return text;
}

std::string DosListing() {
    std::string text;
    char line[256];
    for (int i = 0; i < kLines; ++i) {
        const int month = 1 + i % 12;
        const int day = 1 + i % 28;
        const int hour = 1 + i % 12;
        if (i % 4 == 0) {
            std::snprintf(line, sizeof line,
                          "%02d-%02d-%02d  %02d:%02d%s       <DIR>          Folder %06d\r\n", month, day,
                          i % 100, hour, i % 60, i % 2 ? "PM" : "AM", i);
        } else {
            std::snprintf(line, sizeof line, "%02d-%02d-%04d  %02d:%02d      %15lld file_%06d.dat\r\n", month,
                          day, 2000 + i % 24, i % 24, i % 60, static_cast<long long>(i) * 7919LL, i);
        }
        text += line;
    }
    return text;
}

const std::string& Listing(bool dos) {
    static const std::string unix = UnixListing();
    static const std::string windows = DosListing();
    return dos ? windows : unix;
}

// The floor: the same walk over the text as the collection makes, without parsing the lines.
void SplitOnly(const std::string& text) {
    std::size_t lines = 0;
    std::size_t bytes = 0;
    kavrin::net::ftp::ForEachLine(text, [&](std::string_view line) {
        benchmark::DoNotOptimize(line.data());
        bytes += line.size();
        ++lines;
    });
    benchmark::DoNotOptimize(bytes);
    benchmark::DoNotOptimize(lines);
}

void ParseOverSplit(benchmark::State& state, bool dos) {
    const std::string& text = Listing(dos);
    FtpListParser parser;
    bench::InTurns(
        state,
        [&] {
            const FtpItemCollection items("/pub", text, parser);
            if (items.Count() < kLines - 1) state.SkipWithError("lines were not recognised");
            benchmark::DoNotOptimize(items.TotalSize());
        },
        [&] { SplitOnly(text); });
}

HALVEX_BENCHMARK_CAPTURE_IN_TURNS(ParseOverSplit, "BM_UnixListingParse", "BM_UnixListingSplitFloor", false)
    ->Unit(benchmark::kMillisecond);
HALVEX_BENCHMARK_CAPTURE_IN_TURNS(ParseOverSplit, "BM_DosListingParse", "BM_DosListingSplitFloor", true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
