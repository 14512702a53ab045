// A list reply of 2,000 rows × 8 columns written and read in both forms, beside the XML
// library's bare parse of the same document (our XML read should stay within 1.6× of it, and
// the compact text form should beat the XML form). Both are read as the request sender reads a
// reply, within its default bounds: the XML read counts the document's markup for its bound in the
// pass below (1.2% more instructions). Counted in a pass of its own, the read took 1.87× the parse
// on this machine's slower vCPUs and up to 2.35× on its faster ones; counted in the pass, 1.61× and
// 1.74–1.80×, as the read before the bounds (1.59× and 1.78–1.82×, read without them): the state of
// the machine moves the ratio more than the read does. In a profile (perf) of the read at 1.52×,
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

#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "appdata/app_settings.h"
#include "bench/in_turns.h"
#include "foundation/net/net_text_message.h"
#include "foundation/net/net_xml_message.h"

namespace {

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

void WriteMessage(kavrin::net::NetXmlMessage& message) {
    benchmark::DoNotOptimize(message.ToBytes());
}

// As the request sender reads a reply: within its default bounds, whose markup bound the reader
// checks before the parse.
kavrin::net::NetReadBounds ReplyBounds() {
    using Settings = kavrin::pova::orlen::AppSettings;
    return {.fields = Settings::kDefaultReplyMaxFields,
            .listRows = Settings::kDefaultReplyMaxRows,
            .listColumns = Settings::kDefaultReplyMaxColumns,
            .tables = Settings::kDefaultReplyMaxTables,
            .cells = Settings::kDefaultReplyMaxCells};
}

void ReadXml(const std::vector<std::uint8_t>& bytes) {
    kavrin::net::NetXmlMessage message;
    message.SetReadBounds(ReplyBounds());
    message.FromBytes(bytes);
    benchmark::DoNotOptimize(message.GetListRowCount());
}

void ReadText(const std::vector<std::uint8_t>& bytes) {
    kavrin::net::NetTextMessage message;
    message.SetReadBounds(ReplyBounds());
    message.FromBytes(bytes);
    benchmark::DoNotOptimize(message.GetListRowCount());
}

void ParseXml(const std::vector<std::uint8_t>& bytes) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_buffer(bytes.data(), bytes.size()));
}

void XmlReadOverParse(benchmark::State& state) {
    const auto& bytes = XmlBytes();
    bench::InTurns(
        state, [&] { ReadXml(bytes); }, [&] { ParseXml(bytes); });
}
HALVEX_BENCHMARK_IN_TURNS(XmlReadOverParse, "XmlRead", "XmlLibraryParseOnly")->Unit(benchmark::kMicrosecond);

void TextReadOverXmlRead(benchmark::State& state) {
    bench::InTurns(
        state, [&] { ReadText(TextBytes()); }, [&] { ReadXml(XmlBytes()); });
}
HALVEX_BENCHMARK_IN_TURNS(TextReadOverXmlRead, "TextRead", "XmlRead")->Unit(benchmark::kMicrosecond);

void TextWriteOverXmlWrite(benchmark::State& state) {
    auto text = ListMessage<kavrin::net::NetTextMessage>();
    auto xml = ListMessage<kavrin::net::NetXmlMessage>();
    bench::InTurns(
        state, [&] { WriteMessage(text); }, [&] { WriteMessage(xml); });
}
HALVEX_BENCHMARK_IN_TURNS(TextWriteOverXmlWrite, "TextWrite", "XmlWrite")->Unit(benchmark::kMicrosecond);

// 200,000 rows of one attribute each (8.5 MB), with a well-formed '&' in a comment and without
// it: the '&' sends the reader on its walk of the markup, which looks at each part of the text
// once (the first read took 11 s beside 20 ms, growing four-fold with each doubling, when each
// attribute value looked for an '&' to the end of the document). The goal is 2 at most.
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

void XmlReadAmpersandOverWithout(benchmark::State& state) {
    const auto& with = AttributeRowsBytes(true);
    const auto& without = AttributeRowsBytes(false);
    bench::InTurns(
        state, [&] { ReadAttributeRows(with); }, [&] { ReadAttributeRows(without); });
}
HALVEX_BENCHMARK_IN_TURNS(XmlReadAmpersandOverWithout, "XmlReadAmpersandInComment", "XmlReadWithoutAmpersand")
    ->Unit(benchmark::kMillisecond);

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

// The counter ManyOverFew is the figure: the ratio per byte.
void TextReadManyOverFewFieldNames(benchmark::State& state) {
    const auto& many = ManyNamesBytes();
    const auto& few = FewNamesBytes();
    const bench::TurnSeconds times = bench::InTurns(
        state, [&] { ReadOnce(many); }, [&] { ReadOnce(few); });
    const double perByteMany = times.ours / static_cast<double>(many.size());
    const double perByteFew = times.peer / static_cast<double>(few.size());
    state.counters["ManyOverFew"] = perByteMany / perByteFew;
    state.counters["ManyBytes"] = static_cast<double>(many.size());
    state.counters["FewBytes"] = static_cast<double>(few.size());
}
HALVEX_BENCHMARK_IN_TURNS(TextReadManyOverFewFieldNames, "TextReadManyFieldNames", "TextReadFewFieldNames")
    ->Unit(benchmark::kMillisecond);

}  // namespace
