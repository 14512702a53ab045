// The business catalogue of 10,000 businesses and the hall catalogue of 2,000 halls, generated
// into a temporary bundle:
//   - a cold load of the business catalogue beside a bare parse of the same file with pugixml
//     (goal: within 2× of the bare parse);
//   - a keyword search beside a bare loop that only tests the keyword against every name, the
//     floor (goal: within 2× of it);
//   - the nearby-hall list for a position.
// Most of the load is the message reader it goes through (BM_MessageRead), which reads the file
// straight into its buffer and parses it there: 1.58× the bare parse in instructions (callgrind),
// the whole load 1.95× (1.84× and 1.86× before the checks of well-formedness the reader makes
// beside the parse, and after their first round). The catalogue's own share on top is 0.37× of
// the parse:
// copying the nine columns into each item's texts, 0.21× (name and description allocate
// theirs), allocating the items, 0.05×, and walking the rows into them, 0.09×; the index by code
// is left to the first lookup.
// In time, both in turns (bench/in_turns.h), the load is 1.9× the bare parse on a quiet machine
// (1.92× to 1.94× over three runs, load about 2 on eight cores), but 2.2× with the machine loaded
// about 20 (1.9× again at about 33, where the parse slows down more): the passes that walk what
// the parse left in memory cost more than their instructions, and more so beside other work. In a profile
// (perf) the walk of the tree that copies each cell into the message's table takes 0.62× of the
// parse (0.38× in instructions), the catalogue's items 0.44×, the parse in place with the
// reader's options 0.80×, the check of the text 0.19× and reading the file 0.11×.
// The search looks for the keyword once in the catalogue's folded names, SMS commands and
// descriptions laid end to end, sixteen positions at a time: three times the bytes the floor
// reads, in 0.8× of its time.
// And the business catalogue of a file at the byte bound of the data files (16 MiB, 48,170
// businesses of the same columns, about 480,000 items of markup), in a bundle of its own: its cold
// load beside a bare parse of it, the longest a business file that is read holds the main thread
// (no goal of its own; 1.9× to 2.2× the parse, 27 to 46 ms); and a file far past the bound
// (314,594,573 bytes, sparse, the size a download once installed), refused by its size before any
// of it is read, beside the load at the bound (goal: under 1% of it; 50 µs).

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "appdata/app_settings.h"
#include "appdata/business_catalog.h"
#include "appdata/business_search.h"
#include "appdata/catalog_singleton.h"
#include "appdata/catalog_texts.h"
#include "appdata/hall_catalog.h"
#include "bench/catalog_files.h"
#include "bench/in_turns.h"
#include "foundation/common/errors.h"
#include "foundation/net/net_xml_message.h"
#include "platform/base/folders.h"
#include "platform/base/temp_folder.h"
#include "uitoolkit/file_path_helper.h"

namespace {

using namespace kavrin::pova::orlen;

constexpr int kBusinesses = 10000;
constexpr int kHalls = 2000;
constexpr const char* kKeyword = "音乐业务12";

struct Bundle {
    platform::TempFolder home;
    platform::TempFolder bundle;
    platform::ScopedFolders folders{home.Path(), bundle.Path()};

    Bundle() {
        std::filesystem::create_directories(bundle.Path() / "data");
        bench::WriteBusinessFile(BusinessFile(), kBusinesses);

        bench::WriteHallFile((bundle.Path() / std::string(catalog_texts::files::kHalls)).string(), kHalls);
    }

    std::string BusinessFile() const { return (bundle.Path() / "data/business.xml").string(); }
};

Bundle& TheBundle() {
    static Bundle bundle;
    return bundle;
}

// A bundle of one business file, written by `write`, with the folders pointing at it while the
// value Use() gives lives.
struct BusinessBundle {
    platform::TempFolder home;
    platform::TempFolder bundle;

    explicit BusinessBundle(void (*write)(const std::string& path)) {
        std::filesystem::create_directories(bundle.Path() / "data");
        write(BusinessFile());
    }
    std::string BusinessFile() const { return (bundle.Path() / "data/business.xml").string(); }
    platform::ScopedFolders Use() const { return {home.Path(), bundle.Path()}; }
};

// As many businesses as the byte bound of the data files holds.
void WriteBusinessFileAtTheBound(const std::string& path) {
    const std::uintmax_t bound = AppSettings::kDefaultDataFileMaxBytes;
    int count = 40'000;
    for (;;) {
        bench::WriteBusinessFile(path, count);
        const std::uintmax_t size = std::filesystem::file_size(path);
        const std::uintmax_t perBusiness = size / static_cast<std::uintmax_t>(count) + 1;
        if (size <= bound && bound - size < 2 * perBusiness) return;
        const auto room = static_cast<std::intmax_t>(bound) - static_cast<std::intmax_t>(size);
        count += static_cast<int>(room / static_cast<std::intmax_t>(perBusiness)) - (size > bound ? 1 : 0);
    }
}

// A file of the size a download once installed as the business data, sparse.
void WriteBusinessFilePastTheBound(const std::string& path) {
    std::ofstream(path).flush();
    std::filesystem::resize_file(path, 314'594'573);
}

const BusinessBundle& BundleAtTheBound() {
    static const BusinessBundle bundle(&WriteBusinessFileAtTheBound);
    return bundle;
}

const BusinessBundle& BundlePastTheBound() {
    static const BusinessBundle bundle(&WriteBusinessFilePastTheBound);
    return bundle;
}

// Drops the business catalogue, whichever file it was read from.
void DropBusinesses() {
    if (const auto catalog = CatalogSlot<BusinessCatalog>()) catalog->Reset();
}

// A cold load of the business catalogue from the bundle's file: dropping the previous catalogue
// is no part of it.
void ColdLoad(bench::TurnTimer& timer) {
    timer.PauseTiming();
    DropBusinesses();
    timer.ResumeTiming();
    benchmark::DoNotOptimize(BusinessCatalog::Instance()->Count());
}

void ParseBare(const std::string& path) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_file(path.c_str()));
}

void ColdLoadOverBareParse(benchmark::State& state) {
    const std::string path = TheBundle().BusinessFile();
    bench::InTurns(
        state,
        [](bench::TurnTimer& timer) {
            // Dropping the previous catalogue is no part of loading the next one.
            timer.PauseTiming();
            BusinessCatalog::Instance()->Reset();
            timer.ResumeTiming();
            benchmark::DoNotOptimize(BusinessCatalog::Instance()->Count());
        },
        [&] { ParseBare(path); });
}
HALVEX_BENCHMARK_IN_TURNS(ColdLoadOverBareParse, "BM_BusinessColdLoad", "BM_BareParse")
    ->Unit(benchmark::kMillisecond);

void ColdLoadAtTheBoundOverBareParse(benchmark::State& state) {
    const BusinessBundle& atTheBound = BundleAtTheBound();
    const platform::ScopedFolders folders = atTheBound.Use();
    const std::string path = atTheBound.BusinessFile();
    bench::InTurns(state, ColdLoad, [&] { ParseBare(path); });
    DropBusinesses();
    state.counters["businesses"] = static_cast<double>(BusinessCatalog::Instance()->Count());
    state.counters["file_MiB"] = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    DropBusinesses();
}
HALVEX_BENCHMARK_IN_TURNS(ColdLoadAtTheBoundOverBareParse, "BM_BusinessColdLoadAtTheBound",
                          "BM_BareParseAtTheBound")
    ->Unit(benchmark::kMillisecond);

void PastTheBoundOverLoadAtTheBound(benchmark::State& state) {
    const BusinessBundle& atTheBound = BundleAtTheBound();
    const BusinessBundle& pastTheBound = BundlePastTheBound();
    bench::InTurns(
        state,
        [&](bench::TurnTimer& timer) {
            timer.PauseTiming();
            const platform::ScopedFolders folders = pastTheBound.Use();
            DropBusinesses();
            timer.ResumeTiming();
            try {
                BusinessCatalog::Instance();
                state.SkipWithError("the file past the bound was read");
            } catch (const kavrin::IOException&) {
            }
        },
        [&](bench::TurnTimer& timer) {
            timer.PauseTiming();
            const platform::ScopedFolders folders = atTheBound.Use();
            timer.ResumeTiming();
            ColdLoad(timer);
        });
    DropBusinesses();
}
HALVEX_BENCHMARK_IN_TURNS(PastTheBoundOverLoadAtTheBound, "BM_BusinessFilePastTheBound",
                          "BM_BusinessColdLoadAtTheBound")
    ->Unit(benchmark::kMillisecond);

// The message reader alone, for the share of the load that is the catalogue's own.
void BM_MessageRead(benchmark::State& state) {
    const std::string path = TheBundle().BusinessFile();
    for (auto _ : state) {
        kavrin::net::NetXmlMessage message;
        message.FromFile(path);
        benchmark::DoNotOptimize(message.GetListRowCount());
    }
}
BENCHMARK(BM_MessageRead)->Unit(benchmark::kMillisecond);

void KeywordSearchOverFloor(benchmark::State& state) {
    TheBundle();
    std::vector<std::string> names;
    for (const auto& item : BusinessCatalog::Instance()->Items()) names.push_back(item->Name());
    const std::string keyword = kKeyword;
    std::size_t found = 0;
    std::size_t floorFound = 0;
    bench::InTurns(
        state,
        [&] {
            SearchEntryList entries = BusinessSearchIndex::Instance().BuildEntries(kKeyword);
            found = static_cast<std::size_t>(entries.Count());
            benchmark::DoNotOptimize(entries);
        },
        [&] {
            floorFound = 0;
            for (const std::string& name : names) floorFound += name.find(keyword) != std::string::npos;
            benchmark::DoNotOptimize(floorFound);
        });
    state.counters["found"] = static_cast<double>(found);
    state.counters["floor_found"] = static_cast<double>(floorFound);
}
HALVEX_BENCHMARK_IN_TURNS(KeywordSearchOverFloor, "BM_KeywordSearch", "BM_SearchFloor")
    ->Unit(benchmark::kMicrosecond);

void BM_NearbyHalls(benchmark::State& state) {
    TheBundle();
    HallCatalog::Instance();
    for (auto _ : state) {
        NearbyHallList list = NearbyHallList::Build(23.13, 113.37, 5);
        benchmark::DoNotOptimize(list.Count());
    }
}
BENCHMARK(BM_NearbyHalls)->Unit(benchmark::kMicrosecond);

}  // namespace
