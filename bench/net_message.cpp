// A list reply of 2,000 rows × 8 columns written and read in both forms, beside the XML
// library's bare parse of the same document (our XML read should stay within 1.5× of it, and
// the compact text form should beat the XML form). In a profile (perf) of the read at 1.52×,
// the parse is 58% of it; the check that the document is well-formed UTF-8 with only XML
// characters, which the library does not make, is 8%, the library's node accessors (calls it
// does not inline) 9% and measuring each value (strlen) 7%: 0.4× of the parse before a value
// is copied into the table. The other checks of well-formedness the library leaves out
// (references, repeated attributes, the top level) cost one more pass over the text for '&' and
// a quote before white space, 2% of the read in instructions (valgrind --tool=callgrind); asking
// the library for the attributes of every element instead costs a call per cell, 14% of the read.
// And a compact reply of 100,000 distinct field names (under 1 MB) beside one of the same size
// with ten: the counter ManyOverFew is the time per byte of the first over the second. Each
// field costs a column, so it stays well above 1, but names are found through an index: the
// goal is below 1,000 (a lookup by scan makes the first read quadratic, seconds long and a
// ratio in the hundreds of thousands).

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "foundation/net/net_text_message.h"
#include "foundation/net/net_xml_message.h"

namespace {

// Keep freed memory in the process. Otherwise the allocator hands each document's pages back to
// the system and the next iteration pays for faulting them in again, a cost that varies wildly
// between machines and sandboxes and drowns the parsing work being compared.
const bool kHeapKept = [] {
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    return true;
}();

constexpr int kRows = 2000;
const char* const kColumns[] = {"code", "name", "address", "phone", "longitude", "latitude", "state", "note"};

template <typename Message>
Message ListMessage() {
    Message message;
    message.SetField("command", "HallList");
    message.SetField("result", "0");
    message.SetField("message", "");
    for (const char* column : kColumns) message.AddListColumn(column);
    for (int r = 1; r <= kRows; ++r) {
        const std::string n = std::to_string(r);
        message.SetListValue(r, 0, "H" + n);
        message.SetListValue(r, 1, "东城第" + n + "营业厅");
        message.SetListValue(r, 2, "示例市东城区长街" + n + "号");
        message.SetListValue(r, 3, "0755-" + std::to_string(80000000 + r));
        message.SetListValue(r, 4, "114." + std::to_string(100000 + r));
        message.SetListValue(r, 5, "22." + std::to_string(500000 + r));
        message.SetListValue(r, 6, r % 3 == 0 ? "1" : "0");
        message.SetListValue(r, 7, r % 5 == 0 ? "周末照常营业" : "");
    }
    return message;
}

const std::vector<std::uint8_t>& XmlBytes() {
    static const std::vector<std::uint8_t> bytes = ListMessage<kavrin::net::NetXmlMessage>().ToBytes();
    return bytes;
}

const std::vector<std::uint8_t>& TextBytes() {
    static const std::vector<std::uint8_t> bytes = ListMessage<kavrin::net::NetTextMessage>().ToBytes();
    return bytes;
}

void XmlWrite(benchmark::State& state) {
    auto message = ListMessage<kavrin::net::NetXmlMessage>();
    for (auto _ : state) benchmark::DoNotOptimize(message.ToBytes());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * XmlBytes().size()));
}

void XmlRead(benchmark::State& state) {
    const auto& bytes = XmlBytes();
    for (auto _ : state) {
        kavrin::net::NetXmlMessage message;
        message.FromBytes(bytes);
        benchmark::DoNotOptimize(message.GetListRowCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void XmlLibraryParseOnly(benchmark::State& state) {
    const auto& bytes = XmlBytes();
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(bytes.data(), bytes.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The two reads above, taken in turns within one run so that both meet the same load on the
// machine; the counter ReadOverParse is the figure to hold at 1.5 or below.
void XmlReadOverParse(benchmark::State& state) {
    const auto& bytes = XmlBytes();
    using Clock = std::chrono::steady_clock;
    Clock::duration parse{}, read{};
    for (auto _ : state) {
        auto start = Clock::now();
        {
            pugi::xml_document document;
            benchmark::DoNotOptimize(document.load_buffer(bytes.data(), bytes.size()));
        }
        auto middle = Clock::now();
        {
            kavrin::net::NetXmlMessage message;
            message.FromBytes(bytes);
            benchmark::DoNotOptimize(message.GetListRowCount());
        }
        auto end = Clock::now();
        parse += middle - start;
        read += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
    }
    state.counters["ReadOverParse"] =
        std::chrono::duration<double>(read).count() / std::chrono::duration<double>(parse).count();
}

// 100,000 fields named n0 .. n99999, and ten fields whose values make up the same size.
constexpr int kManyFields = 100000;

const std::vector<std::uint8_t>& ManyNamesBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        kavrin::net::NetTextMessage message;
        for (int i = 0; i < kManyFields; ++i) {
            std::string name = "n";
            name += std::to_string(i);
            message.AddField(name, "v");
        }
        return message.ToBytes();
    }();
    return bytes;
}

const std::vector<std::uint8_t>& FewNamesBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        const std::size_t target = ManyNamesBytes().size();
        std::size_t fill = 0;
        std::vector<std::uint8_t> result;
        for (int round = 0; round < 3; ++round) {
            kavrin::net::NetTextMessage message;
            for (int i = 0; i < 10; ++i) {
                std::string name = "f";
                name += std::to_string(i);
                message.AddField(name, std::string(fill, 'v'));
            }
            result = message.ToBytes();
            fill += (target - std::min(target, result.size())) / 10;
        }
        return result;
    }();
    return bytes;
}

void ReadOnce(const std::vector<std::uint8_t>& bytes) {
    kavrin::net::NetTextMessage message;
    message.FromBytes(bytes);
    benchmark::DoNotOptimize(message.GetTable(0).ColumnCount());
}

void TextReadManyFieldNames(benchmark::State& state) {
    const auto& bytes = ManyNamesBytes();
    for (auto _ : state) ReadOnce(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void TextReadFewFieldNames(benchmark::State& state) {
    const auto& bytes = FewNamesBytes();
    for (auto _ : state) ReadOnce(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The two reads above in turns, per byte; the counter ManyOverFew is the figure.
void TextReadManyOverFewFieldNames(benchmark::State& state) {
    const auto& many = ManyNamesBytes();
    const auto& few = FewNamesBytes();
    using Clock = std::chrono::steady_clock;
    Clock::duration manyTime{}, fewTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        ReadOnce(few);
        const auto middle = Clock::now();
        ReadOnce(many);
        const auto end = Clock::now();
        fewTime += middle - start;
        manyTime += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
    }
    const double perByteMany =
        std::chrono::duration<double>(manyTime).count() / static_cast<double>(many.size());
    const double perByteFew =
        std::chrono::duration<double>(fewTime).count() / static_cast<double>(few.size());
    state.counters["ManyOverFew"] = perByteMany / perByteFew;
    state.counters["ManyBytes"] = static_cast<double>(many.size());
    state.counters["FewBytes"] = static_cast<double>(few.size());
}

void TextWrite(benchmark::State& state) {
    auto message = ListMessage<kavrin::net::NetTextMessage>();
    for (auto _ : state) benchmark::DoNotOptimize(message.ToBytes());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TextBytes().size()));
}

void TextRead(benchmark::State& state) {
    const auto& bytes = TextBytes();
    for (auto _ : state) {
        kavrin::net::NetTextMessage message;
        message.FromBytes(bytes);
        benchmark::DoNotOptimize(message.GetListRowCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

}  // namespace

// With --benchmark_repetitions, the fastest run is the figure least disturbed by other load on
// the machine.
double Fastest(const std::vector<double>& runs) {
    return *std::min_element(runs.begin(), runs.end());
}

BENCHMARK(XmlLibraryParseOnly)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(XmlRead)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(XmlReadOverParse)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->ComputeStatistics("min", Fastest);
BENCHMARK(XmlWrite)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(TextRead)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(TextReadManyFieldNames)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(TextReadFewFieldNames)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(TextReadManyOverFewFieldNames)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->ComputeStatistics("min", Fastest);
BENCHMARK(TextWrite)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
