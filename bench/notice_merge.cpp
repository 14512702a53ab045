// The notice merge of every return to the home menu, for a list of 100,000 notices beside one
// of 10,000 (a third of each read, a third new, a third listed for the first time).
// Goal: linear time, so the large list merges at least 0.4 times as many ids a second as the
// small one (its larger tables miss the caches more); a merge that looks each id up in the
// lists themselves falls below a tenth. Both in turns (bench/in_turns.h).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "appdata/notice_store.h"
#include "bench/in_turns.h"
#include "screens/widgets/notice_store_sync.h"

namespace {

namespace orlen = kavrin::pova::orlen;

// `count` notice ids, a third of them read, a third new, a third listed for the first time.
struct NoticeIds {
    explicit NoticeIds(int count) {
        for (int i = 0; i < count; ++i) {
            std::string id = "N";
            id += std::to_string(i);
            if (i % 3 == 0) read.push_back(id);
            if (i % 3 == 1) fresh.push_back(id);
            listed.push_back(std::move(id));
        }
    }
    std::vector<std::string> listed, read, fresh;
};

void Merge(const NoticeIds& ids, bench::TurnTimer& timer) {
    timer.PauseTiming();
    orlen::NoticeStore store;
    store.SetReadIds(ids.read);
    store.SetNewIds(ids.fresh);
    timer.ResumeTiming();
    application::MergeNoticeIds(ids.listed, store);
    benchmark::DoNotOptimize(store.NewIds().data());
}

constexpr int kLarge = 100'000;
constexpr int kSmall = 10'000;

void LargeOverSmall(benchmark::State& state) {
    const NoticeIds large(kLarge);
    const NoticeIds small(kSmall);
    bench::InTurns(
        state, [&](bench::TurnTimer& timer) { Merge(large, timer); },
        [&](bench::TurnTimer& timer) { Merge(small, timer); },
        bench::Rate{"items_per_second", kLarge, kSmall});
}
HALVEX_BENCHMARK_IN_TURNS(LargeOverSmall, "BM_MergeHundredThousandNotices", "BM_MergeTenThousandNotices")
    ->Unit(benchmark::kMillisecond);

}  // namespace
