// What a reply that the request sender refuses for its size or shape costs in memory. 16 MiB
// of tiny list rows (3.3 million rows of `|a|b` in the compact text form, 420,000 rows in the
// XML form), or of distinct fields (1.6 million lines `kN=v` in the compact text form, as many
// bytes as the compact rows), each sent through ServiceRequestPacket::Send to a loopback service
// with the default bounds. The figure is the peak of the heap during an exchange above what it
// held before (every operator new and every allocation of the XML library, the loopback
// service's copy of the reply included), the worst of ten exchanges, as the counter peak_MiB;
// reply_MiB is the reply's size.
//
// Under the bounds the compact replies' peaks are those of the transport, not of the decoders:
// the service's copy of the reply, the HTTP client's buffer as it doubles and the request
// sender's copy of the body. Where their threads meet decides the worst of a run, about 47 or
// about 62 MiB, for either compact reply alike, whatever the number of exchanges. The Decode
// rows read the same bytes with the same bounds and no transport: what the decoders alone hold.
// Beside the row and field-line replies they read the shapes of a reply that passes the row and
// field bounds within the byte bound: a list header of 16.7 million unnamed columns after the
// fields of the bill detail or of the notice list, one of 1.9 million named columns, 9,999 rows
// of 1,600 empty cells, 10,000 rows of the 1,676 that 16 MiB holds, a million columns in 15
// rows; in XML a list of 700,000 columns, a million empty tables, 10,000 rows of 236 empty cell
// elements. Before the bounds on columns, tables and cells they held 225 to 1,152 MiB. The most
// the cell bound lets a compact list hold is rows of three empty cells up to it (the row bound
// lies a row further); an XML row reply one row past the row bound has little enough markup
// to be parsed: what the XML library's document costs for a reply the bounds let it read. And a
// reply read whole: one cell of 41,900 times `x<b a='' c=''/>` (629 KB), whose texts between the
// elements and first attributes the markup bound does not count, though each is a node of the
// library: 9.05 MiB, the shape of the most the bounds leave to the library (8.3 MiB of nodes at
// the 41,937 items of markup the default bounds allow, beside the reply's text). And 16 MiB of
// `x<?a?>`, in a list cell and after the root: before the markup bound counted processing
// instructions, each text between them was a node, and the cell was read at 193 MiB, the text
// after the root refused only after the parse at 187 MiB; both are refused before it now.
// Goal: the peak follows what the bounds allow, not what was received (before the bounds held
// in the decoders, the compact row reply took over 500 MiB, the field-line reply 560 MiB, the
// XML row reply's decoder 96 MiB); the decoders' own peak for every other shape no more than for
// the row reply (bench/pairs.txt). End to end the compact replies meet the same transport, and
// which of them is higher in a run is chance.
//
// And replies read whole in an encoding other than UTF-8, 16 MiB of characters of three UTF-8
// bytes each: declared windows-1252 (one byte each), UTF-16 (named by its byte-order mark) and
// GB18030 (two bytes each). Their decode alone (DecodeToUtf8) gives its time, its peak and the
// text's size. Goal: the decoded text, the reply and the 8.3 MiB the markup bound leaves the XML
// library beside the text (72.3 MiB for windows-1252, 48.3 MiB for the others). While the decode
// held a UTF-16 copy of the whole text and a text grown by doubling, they took 128, 80 and 80 MiB;
// read through a window, measured first and then written, 48.1, 24.1 and 24.1 MiB.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "appdata/app_settings.h"
#include "appdata/loopback_service.h"
#include "appdata/service_request_packet.h"
#include "foundation/net/strict_decoder.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/base/temp_folder.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "protocol/pelcor_message.h"
#include "protocol/pelcor_requests.h"

namespace {

std::atomic<std::size_t> heldBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* Counted(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) return nullptr;
    const std::size_t held = heldBytes += malloc_usable_size(block);
    std::size_t peak = peakBytes.load(std::memory_order_relaxed);
    while (held > peak && !peakBytes.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
    }
    return block;
}

void Uncounted(void* block) {
    if (block == nullptr) return;
    heldBytes -= malloc_usable_size(block);
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* block = Counted(size)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Counted(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Counted(size);
}
void operator delete(void* block) noexcept {
    Uncounted(block);
}
void operator delete[](void* block) noexcept {
    Uncounted(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Uncounted(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Uncounted(block);
}

namespace {

using kavrin::pova::orlen::AppSettings;
using kavrin::pova::orlen::ServiceRequestPacket;
using kavrin::pova::orlen::testing::LoopbackService;
using kavrin::pova::orlen::testing::ServiceStep;

constexpr std::size_t kReplyBytes = 16 * 1024 * 1024;
constexpr int kExchanges = 10;

std::string CompactReply() {
    std::string reply = "command=ListMyBusinessesReply\nresult=000\nmessage=\n|bizCode|bizName\n";
    while (reply.size() + 5 <= kReplyBytes) reply += "|a|b\n";
    return reply;
}

std::string FieldLineReply() {
    std::string reply = "command=ListMyBusinessesReply\nresult=000\nmessage=\n";
    std::string line;
    for (std::size_t n = 1;; ++n) {
        line.assign(1, 'k').append(std::to_string(n)).append("=v\n");
        if (reply.size() + line.size() > kReplyBytes) break;
        reply += line;
    }
    return reply;
}

std::string XmlReply() {
    std::string reply =
        "<message><tables>"
        "<table><columns><column name=\"command\"/><column name=\"result\"/></columns>"
        "<rows><row><cell>ListMyBusinessesReply</cell><cell>000</cell></row></rows></table>"
        "<table><columns><column name=\"bizCode\"/><column name=\"bizName\"/></columns><rows>";
    const std::string row = "<row><cell>a</cell><cell>b</cell></row>";
    const std::string end = "</rows></table></tables></message>";
    while (reply.size() + row.size() + end.size() <= kReplyBytes) reply += row;
    return reply + end;
}

// The shapes of a reply that passes the row and the field bound, each within the byte bound.
constexpr std::string_view kListHead = "command=ListMyBusinessesReply\nresult=000\nmessage=\n";

// A head of fields, then '|' up to the byte bound: a list header of 16.7 million unnamed columns.
std::string Bars(std::string_view head) {
    std::string reply(head);
    reply.resize(kReplyBytes, '|');
    return reply;
}

std::string BillDetailOfBars() {
    return Bars("result=000\ncommand=QueryBillDetailReply\nmessage=\ntotal=86.50\n");
}

std::string NoticeListOfBars() {
    return Bars("result=000\ncommand=ListNoticesReply\nmessage=\n");
}

// A list header of 1.9 million named columns.
std::string NamedColumns() {
    std::string reply(kListHead);
    std::string column;
    for (std::size_t n = 1;; ++n) {
        column.assign("|c").append(std::to_string(n));
        if (reply.size() + column.size() + 1 > kReplyBytes) break;
        reply += column;
    }
    return reply + "\n";
}

// A list of `rows` rows of `columns` empty cells each, under its header of unnamed columns.
std::string EmptyCells(std::size_t rows, std::size_t columns) {
    std::string line(columns, '|');
    line += '\n';
    std::string reply(kListHead);
    for (std::size_t row = 0; row <= rows; ++row) reply += line;
    return reply;
}

std::string RowsOf1600EmptyCells() {
    return EmptyCells(9'999, 1'600);
}

// As many empty cells as 16 MiB holds in 10,000 rows: 1,676 each.
std::string RowsAsWideAsTheBytesAllow() {
    const std::size_t rows = 10'000;
    return EmptyCells(rows, (kReplyBytes - kListHead.size()) / (rows + 1) - 1);
}

std::string MillionColumnsFifteenRows() {
    return EmptyCells(15, 1'000'000);
}

// The worst list the cell bound leaves to a compact reply: rows of three empty cells, as many
// as the byte bound holds, which the cell bound refuses at the row bound.
std::string RowsOfThreeEmptyCells() {
    std::string reply(kListHead);
    while (reply.size() + 4 <= kReplyBytes) reply += "|||\n";
    return reply;
}

std::string XmlMessageOf(std::string_view tables) {
    std::string reply =
        "<message><tables>"
        "<table><columns><column name=\"command\"/><column name=\"result\"/></columns>"
        "<rows><row><cell>ListMyBusinessesReply</cell><cell>000</cell></row></rows></table>";
    reply += tables;
    return reply + "</tables></message>";
}

std::string XmlListOfColumns() {
    std::string table = "<table><columns>";
    for (int n = 1; n <= 700'000; ++n)
        table.append("<column name=\"c").append(std::to_string(n)).append("\"/>");
    return XmlMessageOf(table + "</columns><rows/></table>");
}

std::string XmlEmptyTables() {
    std::string tables;
    for (int n = 0; n < 1'000'000; ++n) tables += "<table></table>";
    return XmlMessageOf(tables);
}

// An XML row reply one row past the row bound: little enough markup to be parsed and read up to
// that row.
std::string XmlRowPastTheBound() {
    std::string table =
        "<table><columns><column name=\"bizCode\"/><column name=\"bizName\"/></columns><rows>";
    for (std::size_t r = 0; r <= AppSettings::kDefaultReplyMaxRows; ++r)
        table += "<row><cell>a</cell><cell>b</cell></row>";
    return XmlMessageOf(table + "</rows></table>");
}

// A reply the bounds let through whole: one cell of 41,900 times `x<b a='' c=''/>` (629 KB). The
// markup bound counts each element and its attribute after another, but neither the text after
// it nor its first attribute, which are nodes of the XML library too: the most the bound leaves it
// to build.
std::string XmlTextsAndFirstAttributesInACell() {
    std::string cell;
    for (int n = 0; n < 41'900; ++n) cell += "x<b a='' c=''/>";
    return XmlMessageOf("<table><columns><column name=\"bizCode\"/></columns><rows><row><cell>" + cell +
                        "</cell></row></rows></table>");
}

// 2,796,153 times `x<?a?>` (16 MiB with the message around them): each processing instruction
// ends the text before it, and every text after the first of an element is a node of the XML
// library. The markup bound counts each instruction, so both are refused before the parse.
std::string XmlInstructions() {
    std::string instructions;
    for (int n = 0; n < 2'796'153; ++n) instructions += "x<?a?>";
    return instructions;
}

// In one list cell.
std::string XmlInstructionsInACell() {
    return XmlMessageOf("<table><columns><column name=\"bizCode\"/></columns><rows><row><cell>" +
                        XmlInstructions() + "</cell></row></rows></table>");
}

std::string XmlInstructionsAfterTheRoot() {
    return XmlMessageOf("") + XmlInstructions();
}

std::string XmlCellElements() {
    constexpr int kColumns = 236;
    std::string table = "<table><columns>";
    for (int c = 0; c < kColumns; ++c) table += "<column name=\"\"/>";
    table += "</columns><rows>";
    std::string row = "<row>";
    for (int c = 0; c < kColumns; ++c) row += "<cell/>";
    row += "</row>";
    for (int r = 0; r < 10'000; ++r) table += row;
    return XmlMessageOf(table + "</rows></table>");
}

// 16 MiB replies in a declared encoding, or one its byte-order mark names, whose text is a
// comment of characters of three UTF-8 bytes each before a message: windows-1252's 0x80 (the
// euro sign, one byte each), UTF-16's and GB18030's 中 (two bytes each). The text is a comment so
// that the figure is the decode's and the parse's alone, not a table's copy of a value.

std::string Windows1252Reply() {
    std::string reply = "<?xml version=\"1.0\" encoding=\"windows-1252\"?><!--";
    const std::string message = "-->" + XmlMessageOf("");
    reply.resize(kReplyBytes - message.size(), '\x80');
    return reply + message;
}

std::string Gb18030Reply() {
    std::string reply = "<?xml version=\"1.0\" encoding=\"GB18030\"?><!--";
    const std::string message = "-->" + XmlMessageOf("");
    while (reply.size() + 2 + message.size() <= kReplyBytes) reply += "\xD6\xD0";
    return reply + message;
}

// UTF-16LE with its byte-order mark.
std::string Utf16Reply() {
    std::string units = "\xFF\xFE";
    const auto append = [&units](std::string_view ascii) {
        for (char c : ascii) units.append(1, c).append(1, '\0');
    };
    append("<?xml version=\"1.0\" encoding=\"UTF-16\"?><!--");
    const std::string message = "-->" + XmlMessageOf("");
    while (units.size() + 2 * (1 + message.size()) <= kReplyBytes) units += "\x2D\x4E";
    append(message);
    return units;
}

struct World {
    World() {
        pugi::set_memory_management_functions(&Counted, &Uncounted);
        platform::SetConsoleSink([](std::string_view) {});
        platform::Folders::SetHome(home.Path());
        platform::Device::Set({"bench-device", "Halvex OS", "1.0", "bench"});
        AppSettings::Instance().SetServiceUrl(service.Url("/svc"));
    }
    platform::TempFolder home;
    platform::ScopedMainRunLoop loop;
    LoopbackService service;
};

World& TheWorld() {
    static World world;
    return world;
}

void PeakOfARefusedReply(benchmark::State& state, std::string (*make)()) {
    auto& world = TheWorld();
    const std::string reply = make();
    world.service.Script("/svc", {ServiceStep::Reply(reply)});
    std::size_t worst = 0;
    for (auto _ : state) {
        const std::size_t before = heldBytes;
        peakBytes = before;
        kavrin::pova::pelcor::PelcorMyBusinessListRequest request;
        if (ServiceRequestPacket::Send(request) != nullptr) state.SkipWithError("the reply was taken");
        world.loop.Loop().RunUntilIdle();
        platform::AlertView::Reset();
        worst = std::max(worst, peakBytes - before);
    }
    state.counters["peak_MiB"] = static_cast<double>(worst) / (1024.0 * 1024.0);
    state.counters["reply_MiB"] = static_cast<double>(reply.size()) / (1024.0 * 1024.0);
}

// The decoder's share alone: the reply's bytes read with the request sender's default bounds,
// the peak of the heap during the read above what it held before. The reply is refused unless
// `read`, and then read whole.
void PeakOfADecode(benchmark::State& state, std::string (*make)(), bool read) {
    TheWorld();  // the XML library's allocations counted too
    const std::string reply = make();
    if (reply.size() > kReplyBytes) state.SkipWithError("the reply is over the byte bound");
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size());
    std::size_t worst = 0;
    for (auto _ : state) {
        const std::size_t before = heldBytes;
        peakBytes = before;
        {
            kavrin::pova::pelcor::PelcorResponse decoded;
            decoded.SetReadBounds(AppSettings::Instance().ReplyBounds());
            try {
                decoded.FromBytes(bytes);
                if (!read) state.SkipWithError("the reply was read");
            } catch (const std::exception&) {
                if (read) state.SkipWithError("the reply was refused");
            }
        }
        worst = std::max(worst, peakBytes - before);
    }
    state.counters["peak_MiB"] = static_cast<double>(worst) / (1024.0 * 1024.0);
    state.counters["reply_MiB"] = static_cast<double>(reply.size()) / (1024.0 * 1024.0);
}

// Each shape beside the row reply of its form (bench/pairs.txt).
struct DecodeRow {
    const char* name;
    std::string (*make)();
    bool read = false;
};
constexpr DecodeRow kDecodeRows[] = {
    {"DecodeOfACompactReply", &CompactReply},
    {"DecodeOfAFieldLineReply", &FieldLineReply},
    {"DecodeOfAnXmlReply", &XmlReply},
    {"DecodeOfABillDetailOfBars", &BillDetailOfBars},
    {"DecodeOfANoticeListOfBars", &NoticeListOfBars},
    {"DecodeOfNamedColumns", &NamedColumns},
    {"DecodeOfRowsOf1600EmptyCells", &RowsOf1600EmptyCells},
    {"DecodeOfRowsAsWideAsTheBytesAllow", &RowsAsWideAsTheBytesAllow},
    {"DecodeOfAMillionColumnsFifteenRows", &MillionColumnsFifteenRows},
    {"DecodeOfAnXmlListOfColumns", &XmlListOfColumns},
    {"DecodeOfXmlEmptyTables", &XmlEmptyTables},
    {"DecodeOfXmlCellElements", &XmlCellElements},
    {"DecodeOfRowsOfThreeEmptyCells", &RowsOfThreeEmptyCells},
    {"DecodeOfAnXmlRowPastTheBound", &XmlRowPastTheBound},
    {"DecodeOfXmlTextsAndFirstAttributesInACell", &XmlTextsAndFirstAttributesInACell, true},
    {"DecodeOfXmlInstructionsInACell", &XmlInstructionsInACell},
    {"DecodeOfXmlInstructionsAfterTheRoot", &XmlInstructionsAfterTheRoot},
    {"DecodeOfAWindows1252Reply", &Windows1252Reply, true},
    {"DecodeOfAUtf16Reply", &Utf16Reply, true},
    {"DecodeOfAGb18030Reply", &Gb18030Reply, true},
};

[[maybe_unused]] const bool kDecodeRowsRegistered = [] {
    for (const DecodeRow& row : kDecodeRows) {
        benchmark::RegisterBenchmark(
            row.name,
            [make = row.make, read = row.read](benchmark::State& state) { PeakOfADecode(state, make, read); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    return true;
}();

// The declared encoding's decode alone (StrictDecoder::ToUtf8) of the replies above: its time,
// its peak of the heap and the size of the text it gives.
void DecodeToUtf8(benchmark::State& state, std::string_view encoding, std::string (*make)()) {
    TheWorld();
    const std::string reply = make();
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size());
    std::optional<kavrin::net::detail::StrictDecoder> decoder =
        kavrin::net::detail::StrictDecoder::Open(encoding);
    if (!decoder) return state.SkipWithError("no such encoding");
    std::size_t worst = 0;
    std::size_t text = 0;
    for (auto _ : state) {
        const std::size_t before = heldBytes;
        peakBytes = before;
        {
            const kavrin::net::detail::StrictDecoder::Result result = decoder->ToUtf8(bytes);
            if (result.invalidAt) state.SkipWithError("the reply was refused");
            text = result.text.size();
        }
        worst = std::max(worst, peakBytes - before);
    }
    state.counters["peak_MiB"] = static_cast<double>(worst) / (1024.0 * 1024.0);
    state.counters["text_MiB"] = static_cast<double>(text) / (1024.0 * 1024.0);
    state.counters["reply_MiB"] = static_cast<double>(reply.size()) / (1024.0 * 1024.0);
}
BENCHMARK_CAPTURE(DecodeToUtf8, Windows1252, "windows-1252", &Windows1252Reply)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeToUtf8, Utf16, "UTF-16LE", &Utf16Reply)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeToUtf8, Gb18030, "GB18030", &Gb18030Reply)->Unit(benchmark::kMillisecond);

void RefusedCompactReply(benchmark::State& state) {
    PeakOfARefusedReply(state, &CompactReply);
}
BENCHMARK(RefusedCompactReply)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kExchanges);

void RefusedFieldLineReply(benchmark::State& state) {
    PeakOfARefusedReply(state, &FieldLineReply);
}
BENCHMARK(RefusedFieldLineReply)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kExchanges);

void RefusedXmlReply(benchmark::State& state) {
    PeakOfARefusedReply(state, &XmlReply);
}
BENCHMARK(RefusedXmlReply)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kExchanges);

}  // namespace
