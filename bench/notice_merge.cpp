// The notice merge of every return to the home menu, for a list of 100,000 notices beside one
// of 10,000 (a third of each read, a third new, a third listed for the first time).
// Goal: linear time, so the large list merges at least 0.4 times as many ids a second as the
// small one (its larger tables miss the caches more); a merge that looks each id up in the
// lists themselves falls below a tenth.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "appdata/notice_store.h"
#include "screens/widgets/notice_store_sync.h"

namespace {

namespace orlen = kavrin::pova::orlen;

void MergeNotices(benchmark::State& state, int listedCount) {
    std::vector<std::string> listed, read, fresh;
    for (int i = 0; i < listedCount; ++i) {
        std::string id = "N";
        id += std::to_string(i);
        if (i % 3 == 0) read.push_back(id);
        if (i % 3 == 1) fresh.push_back(id);
        listed.push_back(std::move(id));
    }
    for (auto _ : state) {
        state.PauseTiming();
        orlen::NoticeStore store;
        store.SetReadIds(read);
        store.SetNewIds(fresh);
        state.ResumeTiming();
        application::MergeNoticeIds(listed, store);
        benchmark::DoNotOptimize(store.NewIds().data());
    }
    state.SetItemsProcessed(state.iterations() * listedCount);
}

void BM_MergeHundredThousandNotices(benchmark::State& state) {
    MergeNotices(state, 100'000);
}
BENCHMARK(BM_MergeHundredThousandNotices)->Unit(benchmark::kMillisecond);

void BM_MergeTenThousandNotices(benchmark::State& state) {
    MergeNotices(state, 10'000);
}
BENCHMARK(BM_MergeTenThousandNotices)->Unit(benchmark::kMillisecond);

}  // namespace
