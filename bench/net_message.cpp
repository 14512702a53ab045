// A list reply of 2,000 rows × 8 columns written and read in both forms, beside the XML
// library's bare parse of the same document (our XML read should stay within 1.6× of it, and
// the compact text form should beat the XML form). In a profile (perf) of the read at 1.52×,
// the parse is 58% of it; the check that the document is well-formed UTF-8 with only XML
// characters, which the library does not make, is 8%, the library's node accessors (calls it
// does not inline) 9% and measuring each value (strlen) 7%: 0.4× of the parse before a value
// is copied into the table. The other checks of well-formedness the library leaves out
// (references, names, attribute values, repeated attributes, comments, declarations, the top
// level) cost one more pass over the text, 64 bytes at a time, for what only a walk of the markup
// settles, which this document does not need: 8% of the read in instructions (valgrind
// --tool=callgrind, which takes the AVX2 path; the read 1.46× the parse, 1.39× with the pass of
// the round before, which found '&' and quotes before white space alone), and 35 µs of about 600
// with AVX-512 (43 with AVX2; 20 the pass before). Asking the library for the names and attributes
// of every element instead costs calls per cell: 14% of the read for the attributes alone.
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

// The seconds `first` and `second` took over the run, taken in turns in each iteration so that
// both meet the same load on the machine; an iteration's manual time is that of `second`.
struct TimesInTurns {
    double first = 0;
    double second = 0;
};

template <typename First, typename Second>
TimesInTurns TimeInTurns(benchmark::State& state, First first, Second second) {
    using Clock = std::chrono::steady_clock;
    Clock::duration firstTime{}, secondTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        first();
        const auto middle = Clock::now();
        second();
        const auto end = Clock::now();
        firstTime += middle - start;
        secondTime += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
    }
    return {std::chrono::duration<double>(firstTime).count(),
            std::chrono::duration<double>(secondTime).count()};
}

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
// machine; the counter ReadOverParse is the figure to hold at 1.6 or below.
void XmlReadOverParse(benchmark::State& state) {
    const auto& bytes = XmlBytes();
    const TimesInTurns times = TimeInTurns(
        state,
        [&] {
            pugi::xml_document document;
            benchmark::DoNotOptimize(document.load_buffer(bytes.data(), bytes.size()));
        },
        [&] {
            kavrin::net::NetXmlMessage message;
            message.FromBytes(bytes);
            benchmark::DoNotOptimize(message.GetListRowCount());
        });
    state.counters["ReadOverParse"] = times.second / times.first;
}

// 200,000 rows of one attribute each (8.5 MB), with a well-formed '&' in a comment and without
// it: the '&' sends the reader on its walk of the markup, which looks at each part of the text
// once (the first read took 11 s beside 20 ms, growing four-fold with each doubling, when each
// attribute value looked for an '&' to the end of the document). The goal is 2 at most; the
// counter WithOverWithout is the same ratio from reads in turns.
constexpr int kAttributeRows = 200000;

std::string AttributeRowsText(bool withAmpersand) {
    std::string text = "<message>";
    if (withAmpersand) text += "<!-- Q&A -->";
    text += "<tables><table name=\"t\"><columns><column name=\"a\"/></columns><rows>";
    for (int i = 1; i <= kAttributeRows; ++i) {
        text += "<row position=\"";
        text += std::to_string(i);
        text += "\"><cell>v</cell></row>";
    }
    text += "</rows></table></tables></message>";
    return text;
}

const std::vector<std::uint8_t>& AttributeRowsBytes(bool withAmpersand) {
    static const std::vector<std::uint8_t> with = [] {
        const std::string text = AttributeRowsText(true);
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }();
    static const std::vector<std::uint8_t> without = [] {
        const std::string text = AttributeRowsText(false);
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }();
    return withAmpersand ? with : without;
}

void ReadAttributeRows(const std::vector<std::uint8_t>& bytes) {
    kavrin::net::NetXmlMessage message;
    message.FromBytes(bytes);
    benchmark::DoNotOptimize(message.GetTable(0).RowCount());
}

// A first read outside the figure: the first one of a document this large pays for the pages
// the library's nodes take, which the figure would otherwise hold when it has one iteration only.
void XmlReadAmpersandInComment(benchmark::State& state) {
    const auto& bytes = AttributeRowsBytes(true);
    ReadAttributeRows(bytes);
    for (auto _ : state) ReadAttributeRows(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void XmlReadWithoutAmpersand(benchmark::State& state) {
    const auto& bytes = AttributeRowsBytes(false);
    ReadAttributeRows(bytes);
    for (auto _ : state) ReadAttributeRows(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The two reads above in turns; the counter WithOverWithout is the figure.
void XmlReadAmpersandOverWithout(benchmark::State& state) {
    const auto& with = AttributeRowsBytes(true);
    const auto& without = AttributeRowsBytes(false);
    const TimesInTurns times = TimeInTurns(
        state, [&] { ReadAttributeRows(without); }, [&] { ReadAttributeRows(with); });
    state.counters["WithOverWithout"] = times.second / times.first;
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
    const TimesInTurns times = TimeInTurns(
        state, [&] { ReadOnce(few); }, [&] { ReadOnce(many); });
    const double perByteMany = times.second / static_cast<double>(many.size());
    const double perByteFew = times.first / static_cast<double>(few.size());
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
BENCHMARK(XmlReadAmpersandInComment)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(XmlReadWithoutAmpersand)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(XmlReadAmpersandOverWithout)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->ComputeStatistics("min", Fastest);
BENCHMARK(TextRead)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(TextReadManyFieldNames)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(TextReadFewFieldNames)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(TextReadManyOverFewFieldNames)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->ComputeStatistics("min", Fastest);
BENCHMARK(TextWrite)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
