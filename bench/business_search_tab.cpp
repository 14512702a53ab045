// A typed character in the search tab with a catalogue of 10,000 businesses: the screen builds
// the entries of the text, installs them and lays out the rows that show (their cells, texts and
// pictures), beside the data layer's catalogue search of the same text alone, in turns
// (bench/in_turns.h).
// Goal: the screen adds at most 1.5x to the bare search, and a character updates the rows within
// 2 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/application_classes.h"
#include "appdata/business_catalog.h"
#include "appdata/business_search.h"
#include "appdata/catalog_texts.h"
#include "bench/catalog_files.h"
#include "bench/in_turns.h"
#include "foundation/net/net_xml_message.h"
#include "platform/base/folders.h"
#include "platform/base/temp_folder.h"
#include "screens/business/business_search.h"

namespace {

namespace orlen = kavrin::pova::orlen;

constexpr int kBusinesses = 10000;
// What the subscriber has typed so far, one more character each step.
const char* const kTyped[] = {"音", "音乐", "音乐业", "音乐业务", "音乐业务1", "音乐业务12"};

struct Bundle {
    platform::TempFolder home;
    platform::TempFolder bundle;
    platform::ScopedFolders folders{home.Path(), bundle.Path()};
    std::shared_ptr<application::BusinessSearch> screen;

    Bundle() {
        std::filesystem::create_directories(bundle.Path() / "data");
        std::filesystem::copy(HALVEX_BENCH_NIBS, bundle.Path() / "nibs");
        bench::WriteBusinessFile((bundle.Path() / "data/business.xml").string(), kBusinesses);
        application::RegisterApplicationClasses();
        orlen::BusinessCatalog::Instance();
        screen = std::make_shared<application::BusinessSearch>();
        screen->GetView();
        screen->tableView->SetFrame({0, 0, 320, 367});
    }
};

Bundle& TheBundle() {
    static Bundle bundle;
    return bundle;
}

void TypingOverSearch(benchmark::State& state) {
    auto& screen = *TheBundle().screen;
    std::size_t typed = 0;
    std::size_t searched = 0;
    std::size_t rows = 0;
    bench::InTurns(
        state,
        [&] {
            screen.searchBar->ReceiveTypedText(kTyped[typed++ % std::size(kTyped)]);
            rows = screen.tableView->VisibleCells().size();
            benchmark::DoNotOptimize(rows);
        },
        [&] {
            auto entries =
                orlen::BusinessSearchIndex::Instance().BuildEntries(kTyped[searched++ % std::size(kTyped)]);
            benchmark::DoNotOptimize(entries);
        });
    state.counters["rows_shown"] = static_cast<double>(rows);
}
HALVEX_BENCHMARK_IN_TURNS(TypingOverSearch, "BM_SearchTabTyping", "BM_CatalogueSearch")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
